/*
 * Turns mouse drags on a chart into changes of its axis ranges. A left-button press shows a rubber
 * band that follows the mouse. On release, a drag of at least kMinimumDrag pixels to the right
 * zooms into the dragged part, converted to values by valueAt. The same distance to the left
 * restores m_full, and anything shorter does nothing. In HorizontalOnly mode a right-button drag
 * slides the x axis on every move. Zooms and restores go through moveTo, which applies the view at
 * once or animates it, and applyView always writes the x axis but writes the y axes only in
 * ZoomBoth mode. m_dragButton holds the one drag in progress, and presses that start no drag go to
 * QChartView.
 */
#include "stats/chartview.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QValueAxis>
#include <QVariantAnimation>

namespace stats {

namespace {
// A drag shorter than this is a click and changes nothing.
constexpr int kMinimumDrag = 4;
}

GestureChartView::GestureChartView(QChart *chart, Gestures gestures, QValueAxis *xAxis,
                                   QList<QValueAxis *> yAxes, QWidget *parent)
    : QChartView(chart, parent), m_gestures(gestures), m_x(xAxis), m_y(std::move(yAxes))
{
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing);
    // Turns off QChartView's own rubber-band zoom so it cannot act on the same drags as the
    // gestures here.
    setRubberBand(QChartView::NoRubberBand);
    // The full view starts as the axes' ranges at construction, so restoring works even before
    // setFullView is called.
    m_full = currentView();
}

ValueView GestureChartView::currentView() const
{
    // Only the first y axis is read, and top is its min, because a ValueView keeps the smaller
    // value in top. With no y axes, both top and bottom are 0.
    const double top = m_y.isEmpty() ? 0 : m_y.first()->min();
    const double bottom = m_y.isEmpty() ? 0 : m_y.first()->max();
    return ValueView(QPointF(m_x->min(), top), QPointF(m_x->max(), bottom));
}

void GestureChartView::setFullView(const ValueView &view)
{
    // Stops a running animation so that neither a later step nor its finished handler overwrites
    // the new full view.
    if (m_animation)
        m_animation->stop();
    m_full = view;
    applyView(view);
}

void GestureChartView::applyView(const ValueView &view)
{
    m_x->setRange(view.left(), view.right());
    if (m_gestures != Gestures::ZoomBoth)
        return; // the vertical axes keep their fixed ranges
    for (QValueAxis *axis : m_y)
        axis->setRange(view.top(), view.bottom());
}

void GestureChartView::moveTo(const ValueView &view)
{
    if (!m_animated) {
        applyView(view);
        return;
    }
    if (!m_animation) {
        // Created on the first animated move and parented to the view. QVariantAnimation
        // interpolates the two QRectF values, and each step is applied as it comes.
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(250);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { applyView(value.toRectF()); });
        // Ends exactly on the target, whatever the steps computed on the way.
        connect(m_animation, &QVariantAnimation::finished, this,
                [this] { applyView(m_animation->endValue().toRectF()); });
    }
    // Stopping first lets a new zoom during an animation start from the axes' in-between ranges,
    // which currentView reads.
    m_animation->stop();
    m_animation->setStartValue(currentView());
    m_animation->setEndValue(view);
    m_animation->start();
}

void GestureChartView::zoomTo(const ValueView &view)
{
    // normalized swaps the edges of a rectangle given with right before left, or bottom before
    // top.
    ValueView target = view.normalized();
    // In HorizontalOnly mode only the x span of the request is used, and the y span stays as it is
    // shown.
    if (m_gestures == Gestures::HorizontalOnly)
        target = ValueView(QPointF(target.left(), currentView().top()), QPointF(target.right(), currentView().bottom()));
    moveTo(target);
}

void GestureChartView::restoreFullView() { moveTo(m_full); }

void GestureChartView::slideBy(double pixels)
{
    const QRectF plot = chart()->plotArea();
    // Before the chart is laid out the plot width can be 0, and dividing by it would give an
    // infinite shift.
    if (plot.width() <= 0)
        return;
    // Values per pixel: an x range of 0 to 100 over 500 pixels gives 0.2. A 50-pixel drag to the
    // right then gives a shift of -10, so the range becomes -10 to 90 and the content follows the
    // mouse.
    const double perPixel = (m_x->max() - m_x->min()) / plot.width();
    const double shift = (m_x->isReverse() ? pixels : -pixels) * perPixel;
    m_x->setRange(m_x->min() + shift, m_x->max() + shift);
}

QRectF GestureChartView::plotAreaInView() const
{
    const QRectF plot = chart()->plotArea();
    // Maps the plot area from chart coordinates through the scene into view coordinates, the
    // coordinates the mouse events use.
    return QRectF(mapFromScene(chart()->mapToScene(plot.topLeft())),
                  mapFromScene(chart()->mapToScene(plot.bottomRight())));
}

QPointF GestureChartView::valueAt(const QPointF &viewPoint) const
{
    const QRectF plot = plotAreaInView();
    // The fraction across the plot: with left 50 and width 200, a point at x 100 gives 0.25, which
    // is 10 on an axis from 0 to 40. Points outside the plot give fractions outside 0 to 1.
    double fx = (viewPoint.x() - plot.left()) / plot.width();
    if (m_x->isReverse())
        fx = 1 - fx;
    const double x = m_x->min() + fx * (m_x->max() - m_x->min());
    if (m_y.isEmpty())
        return QPointF(x, 0);
    const QValueAxis *y = m_y.first();
    // Measured up from the bottom edge, because screen y grows downwards while values grow
    // upwards.
    double fy = (plot.bottom() - viewPoint.y()) / plot.height();
    if (y->isReverse())
        fy = 1 - fy;
    return QPointF(x, y->min() + fy * (y->max() - y->min()));
}

QRect GestureChartView::bandRect(const QPoint &to) const
{
    // normalized keeps the band's size positive when the drag goes left or up.
    QRect band = QRect(m_dragStart, to).normalized();
    if (m_gestures == Gestures::HorizontalOnly) {
        const QRect plot = plotAreaInView().toRect();
        // In HorizontalOnly mode the band always covers the plot's full height, since only x is
        // zoomed.
        band.setTop(plot.top());
        band.setBottom(plot.bottom());
    }
    return band;
}

void GestureChartView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // While one drag is in progress, a press of another button is ignored.
    if (m_dragButton != Qt::NoButton)
        return;
    if (event->button() == Qt::LeftButton) {
        m_dragButton = Qt::LeftButton;
        // Created on the first drag as a child of the viewport, so its geometry uses the same
        // coordinates as the event positions.
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
        m_band->setGeometry(bandRect(at));
        m_band->show();
    } else if (event->button() == Qt::RightButton && m_gestures == Gestures::HorizontalOnly) {
        m_dragButton = Qt::RightButton;
    } else {
        QChartView::mousePressEvent(event);
        return;
    }
    // m_dragStart anchors the band and the zoom; m_lastPoint lets each move slide only by its own
    // distance, so the total shift equals the total drag.
    m_dragStart = at;
    m_lastPoint = at;
    event->accept();
}

void GestureChartView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_dragButton == Qt::LeftButton) {
        m_band->setGeometry(bandRect(at));
    } else if (m_dragButton == Qt::RightButton) {
        slideBy(at.x() - m_lastPoint.x());
    } else {
        QChartView::mouseMoveEvent(event);
        return;
    }
    m_lastPoint = at;
    event->accept();
}

void GestureChartView::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release of the button that started the drag ends it; any other release goes to
    // QChartView.
    if (event->button() != m_dragButton || m_dragButton == Qt::NoButton) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const Qt::MouseButton button = m_dragButton;
    // Cleared before acting, so the next press can start a new drag.
    m_dragButton = Qt::NoButton;
    event->accept();
    if (button == Qt::RightButton) {
        // Slides by the distance left over since the last move event.
        slideBy(at.x() - m_lastPoint.x());
        return;
    }
    m_band->hide();
    // Only the horizontal distance picks the gesture. With kMinimumDrag at 4, a dx of -10
    // restores, 2 does nothing, and 4 or more zooms.
    const int dx = at.x() - m_dragStart.x();
    if (dx <= -kMinimumDrag) {
        restoreFullView();
        return;
    }
    if (dx < kMinimumDrag)
        return;
    // The dragged part of the plot area, in values.
    const QRectF plot = plotAreaInView();
    // Clamps to the plot area so the zoom never reaches past the values shown now.
    auto inside = [&plot](const QPoint &point) {
        return QPointF(qBound(plot.left(), qreal(point.x()), plot.right()),
                       qBound(plot.top(), qreal(point.y()), plot.bottom()));
    };
    QPointF corner1 = inside(m_dragStart);
    QPointF corner2 = inside(at);
    if (m_gestures == Gestures::HorizontalOnly) {
        corner1.setY(plot.top());
        corner2.setY(plot.bottom());
    }
    // Clamping can shrink a drag that started outside the plot. A ZoomBoth drag 100 pixels wide
    // but 2 high is also ignored.
    if (qAbs(corner2.x() - corner1.x()) < kMinimumDrag || qAbs(corner2.y() - corner1.y()) < kMinimumDrag)
        return;
    const QPointF a = valueAt(corner1);
    const QPointF b = valueAt(corner2);
    // Screen y runs opposite to values, so the mins go into top to keep the ValueView rule that
    // top is the smaller value.
    zoomTo(ValueView(QPointF(qMin(a.x(), b.x()), qMin(a.y(), b.y())), QPointF(qMax(a.x(), b.x()), qMax(a.y(), b.y()))));
}

} // namespace stats
