#include "app/page_control.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// Room kept around a control scrolled into view, so that its neighbours show.
const int kFocusMargin = 16;

// Puts a page into a scroll area of its own. The page fills the area when the
// area is large enough, and scrolls in it when the area is smaller than the
// page's least size. Nothing of the scroll area is drawn but its scroll bars:
// the page looks as it does straight on the tab control.
QScrollArea *scrollingPage(QWidget *page)
{
    auto *area = new QScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("Scroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    return area;
}

} // namespace

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    // The page area is placed once the control is shown, and again whenever
    // it changes size.
    m_pageArea = findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_pageArea)
        m_pageArea->installEventFilter(this);
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        connect(application, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *now) { showFocused(now); });
        application->installEventFilter(this);
    }
}

void PageControl::setFullSize(const QSize &size)
{
    m_fullSize = size;
    updatePageSize();
}

int PageControl::addTab(QWidget *page, const QString &caption) { return insertTab(-1, page, caption); }

int PageControl::insertTab(int index, QWidget *page, const QString &caption)
{
    QScrollArea *area = scrollingPage(page);
    if (m_pageSize.isValid())
        page->setMinimumSize(m_pageSize);
    return QTabWidget::insertTab(index, area, caption);
}

QWidget *PageControl::widget(int index) const
{
    auto *area = qobject_cast<QScrollArea *>(QTabWidget::widget(index));
    return area ? area->widget() : nullptr;
}

int PageControl::indexOf(const QWidget *page) const
{
    const QScrollArea *area = scrollAreaOf(page);
    return area ? QTabWidget::indexOf(area) : -1;
}

QWidget *PageControl::currentWidget() const { return widget(currentIndex()); }

void PageControl::setCurrentWidget(QWidget *page)
{
    const int index = indexOf(page);
    if (index >= 0)
        setCurrentIndex(index);
}

QScrollArea *PageControl::scrollAreaOf(const QWidget *page) const
{
    if (!page)
        return nullptr;
    for (int index = 0; index < count(); ++index) {
        auto *area = qobject_cast<QScrollArea *>(QTabWidget::widget(index));
        if (area && area->widget() == page)
            return area;
    }
    return nullptr;
}

bool PageControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pageArea && event->type() == QEvent::Resize)
        updatePageSize();
    // The wheel turned over a drop-down list that the learner is not working
    // with scrolls the page: a list passing under the pointer while the page
    // scrolls must not have its choice changed. Such a list takes the focus
    // by a click or the keyboard only, not by the wheel.
    if (event->type() == QEvent::Polish) {
        auto *list = qobject_cast<QComboBox *>(watched);
        if (list && list->focusPolicy() == Qt::WheelFocus && pageAreaAround(list))
            list->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel) {
        auto *list = qobject_cast<QComboBox *>(watched);
        QScrollArea *area = list && !list->hasFocus() ? pageAreaAround(list) : nullptr;
        if (area && (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible())) {
            QCoreApplication::sendEvent(area->viewport(), event);
            return true;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

void PageControl::updatePageSize()
{
    // The tab bar and the frame take the same room at any size of the control,
    // so the page area at full size follows from the one at the present size.
    if (!m_fullSize.isValid() || !m_pageArea || !m_pageArea->isVisible())
        return;
    const QSize pageSize = m_fullSize - (size() - m_pageArea->size());
    if (pageSize == m_pageSize)
        return;
    m_pageSize = pageSize;
    for (int index = 0; index < count(); ++index) {
        if (QWidget *page = widget(index))
            page->setMinimumSize(m_pageSize);
    }
}

void PageControl::showFocused(QWidget *widget)
{
    // A click already shows what it reached; scrolling under the pointer while
    // its button is down would move the control away before the release.
    if (!widget || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    if (QScrollArea *area = pageAreaAround(widget))
        area->ensureWidgetVisible(widget, kFocusMargin, kFocusMargin);
}

QScrollArea *PageControl::pageAreaAround(const QWidget *widget) const
{
    if (!isAncestorOf(widget))
        return nullptr;
    for (QWidget *holder = widget->parentWidget(); holder && holder != this; holder = holder->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(holder);
        if (area && QTabWidget::indexOf(area) >= 0)
            return area;
    }
    return nullptr;
}
