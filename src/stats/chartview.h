// A chart view with the mouse gestures of the statistics charts: dragging
// with the left button from left to right zooms into the dragged part,
// dragging it from right to left restores the full view, and (where allowed)
// dragging with the right button slides the view sideways.
#pragma once

#include <QChartView>
#include <QRectF>

class QRubberBand;
class QValueAxis;
class QVariantAnimation;

namespace stats {

// Axis ranges: x from left() to right(), y from top() to bottom() as values
// (top() is the smaller value).
using ValueView = QRectF;

class GestureChartView : public QChartView
{
    Q_OBJECT
public:
    enum class Gestures {
        ZoomBoth,          // zoom into a rectangle; no sliding
        HorizontalOnly,    // zoom into a range of x; slide along x
    };

    // yAxes are changed by a zoom only with ZoomBoth.
    GestureChartView(QChart *chart, Gestures gestures, QValueAxis *xAxis, QList<QValueAxis *> yAxes,
                     QWidget *parent);

    // The view restoring returns to; shown at once.
    void setFullView(const ValueView &view);
    ValueView fullView() const { return m_full; }
    ValueView currentView() const;
    // Zooms smoothly instead of at once.
    void setAnimated(bool animated) { m_animated = animated; }

    void zoomTo(const ValueView &view);
    void restoreFullView();
    // Moves the view as if its content were dragged by this many pixels.
    void slideBy(double pixels);
    // The values at a point of the view.
    QPointF valueAt(const QPointF &viewPoint) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyView(const ValueView &view);
    void moveTo(const ValueView &view);
    QRectF plotAreaInView() const;
    QRect bandRect(const QPoint &to) const;

    Gestures m_gestures;
    QValueAxis *m_x;
    QList<QValueAxis *> m_y;
    ValueView m_full;
    bool m_animated = false;
    QVariantAnimation *m_animation = nullptr;
    QRubberBand *m_band = nullptr;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    QPoint m_dragStart;
    QPoint m_lastPoint;
};

} // namespace stats
