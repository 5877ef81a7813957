/*
 * Lays a graphics item over the whole chart that hands its painting to a stored callback. The
 * painter state is saved and restored around the callback, so its pen, font and transforms do not
 * leak into other items.
 */
#include "stats/chartoverlay.h"

#include <QChart>
#include <QPainter>

namespace stats {

ChartOverlay::ChartOverlay(QChart *chart, Painter painter)
    : QGraphicsObject(chart), m_chart(chart), m_painter(std::move(painter))
{
    // The text items from chartparts sit at 101, above this overlay.
    setZValue(100);
    // With no mouse buttons accepted, drags reach the chart's zoom and slide handling.
    setAcceptedMouseButtons(Qt::NoButton);
    connect(chart, &QChart::plotAreaChanged, this, [this] { update(); });
    // The bounding rect follows the chart's size, so its change must be announced first.
    connect(chart, &QGraphicsWidget::geometryChanged, this, [this] { prepareGeometryChange(); });
}

QRectF ChartOverlay::boundingRect() const { return QRectF(QPointF(0, 0), m_chart->size()); }

void ChartOverlay::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    m_painter(painter, m_chart);
    painter->restore();
}

} // namespace stats
