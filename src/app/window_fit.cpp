#include "app/window_fit.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace windowfit {

Fit fitWindow(const QSize &available, const QMargins &frame, qreal dpr, int scrollBar, const QSize &full)
{
    // At a fractional ratio the screen gets every size, margin and position
    // rounded to whole device pixels, each up to half a pixel off; the window
    // keeps that far clear of the edges so that it is never cut by a pixel.
    const bool wholeRatio = dpr > 0 && std::abs(dpr - std::round(dpr)) < 1e-9;
    const int slack = wholeRatio || dpr <= 0 ? 0 : int(std::ceil(1.5 + 0.5 / dpr));
    const QSize room(available.width() - frame.left() - frame.right() - slack,
                     available.height() - frame.top() - frame.bottom() - slack);
    Fit fit;
    fit.verticalBar = room.height() < full.height();
    fit.horizontalBar = room.width() < full.width() + (fit.verticalBar ? scrollBar : 0);
    if (fit.horizontalBar && !fit.verticalBar)
        fit.verticalBar = room.height() < full.height() + scrollBar;
    fit.client = QSize(qMin(room.width(), full.width() + (fit.verticalBar ? scrollBar : 0)),
                       qMin(room.height(), full.height() + (fit.horizontalBar ? scrollBar : 0)))
                     .expandedTo(QSize(1, 1));
    return fit;
}

QPoint placeFrame(const QRect &available, const QRect &frame)
{
    auto along = [](int start, int length, int roomStart, int roomLength) {
        if (length >= roomLength)
            return roomStart;
        return qBound(roomStart, start, roomStart + roomLength - length);
    };
    return {along(frame.left(), frame.width(), available.left(), available.width()),
            along(frame.top(), frame.height(), available.top(), available.height())};
}

namespace {

// What a fit depends on. A fit runs again only when one of them changed, so
// the moves and resizes it makes itself never start another.
struct Inputs
{
    QRect available;
    QMargins frame;
    qreal dpr = 0;
    bool operator==(const Inputs &other) const
    {
        return available == other.available && frame == other.frame && dpr == other.dpr;
    }
};

class ScreenFitter : public QObject
{
public:
    ScreenFitter(QWidget *window, const QSize &full) : QObject(window), m_window(window), m_full(full)
    {
        window->installEventFilter(this);
        fit(true);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            followWindow();
            scheduleFit();
            break;
        // The frame's margins are known once the window manager has framed
        // the window, which it tells with a move or a resize.
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            scheduleFit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void followWindow()
    {
        QWindow *handle = m_window->windowHandle();
        if (!handle || handle == m_handle)
            return;
        m_handle = handle;
        connect(handle, &QWindow::screenChanged, this, &ScreenFitter::scheduleFit);
    }

    void followScreen(QScreen *screen)
    {
        if (screen == m_screen)
            return;
        if (m_screen)
            disconnect(m_screen, nullptr, this, nullptr);
        m_screen = screen;
        connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFitter::scheduleFit);
    }

    // Fits once the event at hand is done with: a window system event that
    // tells of a move or a new screen is still changing the window's geometry
    // while it is handled, and would undo a resize made meanwhile.
    void scheduleFit()
    {
        if (m_fitPending)
            return;
        m_fitPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_fitPending = false;
                fit(false);
            },
            Qt::QueuedConnection);
    }

    void fit(bool first)
    {
        QScreen *screen = m_window->screen();
        if (!screen)
            return;
        followScreen(screen);
        const QWindow *handle = m_window->windowHandle();
        const Inputs inputs{screen->availableGeometry(), handle ? handle->frameMargins() : QMargins(),
                            screen->devicePixelRatio()};
        if (inputs == m_last)
            return;
        m_last = inputs;
        if (m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
            return;

        const int scrollBar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_window);
        const Fit fit = fitWindow(inputs.available.size(), inputs.frame, inputs.dpr, scrollBar, m_full);
        const bool chosen = m_fitted.isValid() && m_window->size() != m_fitted;
        const QSize size = chosen ? m_window->size().boundedTo(fit.client) : fit.client;
        m_fitted = size;
        if (size != m_window->size())
            m_window->resize(size);

        // A window's position is that of its frame.
        QRect frame(m_window->pos(), size.grownBy(inputs.frame));
        if (first)
            frame.moveCenter(inputs.available.center());
        const QPoint place = placeFrame(inputs.available, frame);
        if (place != m_window->pos())
            m_window->move(place);
    }

    QWidget *m_window;
    QSize m_full;
    QPointer<QWindow> m_handle;
    QPointer<QScreen> m_screen;
    Inputs m_last;
    QSize m_fitted;
    bool m_fitPending = false;
};

} // namespace

void fitToScreen(QWidget *window, const QSize &full) { new ScreenFitter(window, full); }

} // namespace windowfit
