/*
 * Builds the shared pieces of the statistics charts: a font, a chart with a fixed plot area, text
 * items, value and day axes, and a ChartOverlay painter that draws rotated date labels. The text
 * items are children of the chart, so they are deleted with it, and they sit at z 101 above the
 * overlay. The date-label painter reads the series points and the axis range each time it paints,
 * so it follows zoom and sliding without being rebuilt.
 */
#include "stats/chartparts.h"

#include "stats/charts.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QValueAxis>
#include <QXYSeries>

namespace stats {

QFont chartFont(int pixels, bool bold)
{
    QFont font;
    // The second family is the fallback for glyphs the first lacks.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QChart *plainChart(const QRectF &plot)
{
    auto *chart = new QChart();
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setPlotAreaBackgroundVisible(false);
    // A chart with a fixed plot area leaves its own background and title
    // unplaced: the view paints the background and the title is a text item.
    chart->setBackgroundVisible(false);
    // A plot area that is set stays fixed, and is not laid out from margins.
    chart->setPlotArea(plot);
    return chart;
}

void addText(QChart *chart, const QString &text, int x, int y, const QFont &font, const QColor &color)
{
    auto *item = new QGraphicsSimpleTextItem(text, chart);
    item->setFont(font);
    item->setBrush(color);
    item->setPos(x, y);
    item->setZValue(101);
}

void addTitle(QChart *chart, double left, double right, const QString &text, const QFont &font)
{
    auto *item = new QGraphicsSimpleTextItem(text, chart);
    item->setFont(font);
    item->setBrush(Qt::black);
    // Example: left 0 and right 252 leave a room of 240. A title 300 wide gets a horizontal scale
    // of 0.8 and is placed at x 6.
    const double room = right - left - 12;
    // This width is measured before the transform.
    const double width = item->boundingRect().width();
    const double squeeze = width > room ? room / width : 1.0;
    item->setTransform(QTransform::fromScale(squeeze, 1.0));
    item->setPos((left + right - width * squeeze) / 2, 2);
    item->setZValue(101);
}

QValueAxis *valueAxis(const QString &name, QPair<double, double> range, double anchor, double step,
                      const QFont &labels)
{
    auto *axis = new QValueAxis();
    axis->setObjectName(name);
    axis->setRange(range.first, range.second);
    // Dynamic ticks put labels at the anchor plus whole steps.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(anchor);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setLabelsFont(labels);
    axis->setMinorGridLineVisible(false);
    return axis;
}

void setTickedRange(const QList<QValueAxis *> &axes, QPair<double, double> range, double step)
{
    // A fixed number of ticks while range and step change; setting one
    // axis's range sets the others' through their series.
    for (QValueAxis *axis : axes)
        axis->setTickType(QValueAxis::TicksFixed);
    for (QValueAxis *axis : axes) {
        axis->setRange(range.first, range.second);
        axis->setTickInterval(step);
    }
    // Dynamic ticks come back only once every axis holds the new range and the new step.
    for (QValueAxis *axis : axes)
        axis->setTickType(QValueAxis::TicksDynamic);
}

QValueAxis *dayAxis(const QString &name)
{
    auto *axis = new QValueAxis();
    axis->setObjectName(name);
    axis->setLabelsVisible(false);
    axis->setLineVisible(false);
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    // Two ticks, since nothing of this axis is drawn.
    axis->setTickCount(2);
    return axis;
}

ChartOverlay::Painter dateLabels(QXYSeries *series, std::shared_ptr<QStringList> labels, QValueAxis *x,
                                 double spacing)
{
    // The label list is shared, so refilling it shows at the next paint. Label i belongs to point
    // i, and any excess in either list is ignored.
    return [series, labels, x, spacing](QPainter *painter, QChart *chart) {
        const QFont font = chartFont(12);
        const QFontMetricsF metrics(font);
        const QRectF plot = chart->plotArea();
        const QList<QPointF> points = series->points();
        QList<double> positions;
        QList<int> indexes;
        for (int i = 0; i < points.size() && i < labels->size(); ++i) {
            // Points outside the x axis range are skipped. The positions stay ascending because
            // the points are sorted by day.
            if (points.at(i).x() < x->min() || points.at(i).x() > x->max())
                continue;
            positions.append(chart->mapToPosition(QPointF(points.at(i).x(), 0), series).x());
            indexes.append(i);
        }
        painter->setFont(font);
        painter->setPen(Qt::black);
        for (int shown : spacedLabels(positions, metrics.height() * spacing)) {
            const QString &text = labels->at(indexes.at(shown));
            painter->save();
            // After the -90° rotation, text runs upward. The x shift centres the glyphs on the
            // point, and the y shift makes the text end 4 px below the plot.
            painter->translate(positions.at(shown) + (metrics.ascent() - metrics.descent()) / 2,
                               plot.bottom() + 4 + metrics.horizontalAdvance(text));
            painter->rotate(-90);
            painter->drawText(QPointF(0, 0), text);
            painter->restore();
        }
    };
}

QPair<double, double> dayRange(const QList<QPointF> &points)
{
    // An empty series still gets a non-empty range.
    if (points.isEmpty())
        return {0, 1};
    // Only the first and last points are read, so the list must be sorted by day.
    return {points.first().x() - 0.5, points.last().x() + 0.5};
}

const QString kGestureHelp = QStringLiteral(
    "（ズーム：左ボタンで拡大したい範囲を左からドラッグ、元に戻す：左ボタンで右からドラッグ、"
    "スライド：右ボタンで左または右にドラッグ）");

} // namespace stats
