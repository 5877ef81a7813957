// Drawing of our own on top of a chart, in chart coordinates: what the chart
// library does not draw itself (a line not clipped to the plot area, date
// labels at the points of a series, bars at day positions with their marks).
#pragma once

#include <QGraphicsObject>
#include <functional>

class QChart;

namespace stats {

class ChartOverlay : public QGraphicsObject
{
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter *painter, QChart *chart)>;

    // Lies over the whole chart; repaints when the plot area moves. Call
    // update() when what it draws has changed.
    ChartOverlay(QChart *chart, Painter painter);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QChart *m_chart;
    Painter m_painter;
};

} // namespace stats
