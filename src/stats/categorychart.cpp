// The correct rate per middle category: one diamond per category at its
// rate, categories 1 to 23 from top to bottom, and the pass line at 70.
#include "app/controls.h"
#include "stats/charts.h"
#include "stats/chartparts.h"
#include "stats/chartview.h"

#include "db/dataset.h"

#include <QChart>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

namespace stats {

QXYSeries *seriesNamed(const QChartView *chart, const QString &name)
{
    for (QAbstractSeries *series : chart->chart()->series()) {
        if (series->objectName() == name)
            return qobject_cast<QXYSeries *>(series);
    }
    return nullptr;
}

QChartView *buildCategoryChart(QWidget *page, db::DataSet *rows)
{
    const QRectF plot(44, 40, 369, 695);
    QChart *chart = plainChart(plot);

    const QPen dashed(kChartGrey, 1, Qt::DashLine);
    const auto xRange = rangeWithFreeSpace(0, 100, plot.width(), 10);
    QValueAxis *x = valueAxis(QStringLiteral("rateAxis"), xRange, 0, 10, chartFont(11, true));
    x->setGridLinePen(dashed);
    const auto yRange = rangeWithFreeSpace(1, 23, plot.height(), 27);
    QValueAxis *y = valueAxis(QStringLiteral("categoryAxis"), yRange, 1, 1, chartFont(19, true));
    y->setReverse(true);
    y->setGridLinePen(dashed);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    auto *passLine = new QLineSeries();
    passLine->setObjectName(QStringLiteral("Series1"));
    passLine->setPen(QPen(kChartBlue, 3));
    passLine->replace(passLinePoints());
    auto *rates = new QScatterSeries();
    rates->setObjectName(QStringLiteral("Series3"));
    rates->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    rates->setMarkerSize(8);
    rates->setColor(kChartOrange);
    rates->setBorderColor(QColor(128, 64, 0));
    for (QXYSeries *series : {static_cast<QXYSeries *>(passLine), static_cast<QXYSeries *>(rates)}) {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }

    // The pass line runs from position 0 to 24, past both ends of the 1 to 23
    // axis and over the plot area's top and bottom edges, which the chart
    // would cut it at: it is drawn here once more, whole (zoomed in, up to the
    // width of the free space beyond the plot area).
    auto *unclipped = new ChartOverlay(chart, [passLine](QPainter *painter, QChart *chart) {
        const QRectF plot = chart->plotArea();
        QPolygonF line;
        for (const QPointF &point : passLine->points())
            line << chart->mapToPosition(point, passLine);
        painter->setClipRect(plot.adjusted(0, -30, 0, 30));
        painter->setPen(passLine->pen());
        painter->drawPolyline(line);
    });
    // The category numbers, drawn here: the chart would cut labels this tall
    // down to "..." at a spacing of one category.
    y->setLabelsVisible(false);
    auto *numbers = new ChartOverlay(chart, [passLine, y](QPainter *painter, QChart *chart) {
        const QRectF plot = chart->plotArea();
        const QFont font = chartFont(19, true);
        const QFontMetricsF metrics(font);
        painter->setFont(font);
        painter->setPen(Qt::black);
        for (int number = 1; number <= 23; ++number) {
            if (number < y->min() || number > y->max())
                continue;
            const double at = chart->mapToPosition(QPointF(70, number), passLine).y();
            const QRectF box(0, at - metrics.height() / 2, plot.left() - 6, metrics.height());
            painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
        }
    });
    for (QValueAxis *axis : {x, y}) {
        QObject::connect(axis, &QValueAxis::rangeChanged, unclipped, [unclipped, numbers] {
            unclipped->update();
            numbers->update();
        });
    }

    addText(chart, QStringLiteral("No."), 8, 8, chartFont(20));
    addText(chart, QStringLiteral("70～合格圏"), 290, 8, chartFont(20, true), kChartBlue);
    addText(chart, QStringLiteral("正解率（％）"), 184, 760, chartFont(20, true));

    auto *view = new GestureChartView(chart, GestureChartView::Gestures::ZoomBoth, x, {y}, page);
    view->setObjectName(QStringLiteral("DBChart1"));
    view->setGeometry(835, 40, 427, 797);
    QLinearGradient silver(0, 0, 427, 797);
    silver.setColorAt(0, QColor(192, 192, 192));
    silver.setColorAt(1, Qt::white);
    view->setBackgroundBrush(silver);
    view->setAnimated(true);
    view->setFullView(QRectF(QPointF(xRange.first, yRange.first), QPointF(xRange.second, yRange.second)));

    QObject::connect(rows, &db::DataSet::rowsChanged, rates,
                     refillWhenShown(view, [rows, rates] { rates->replace(categoryRatePoints(*rows)); }));
    rates->replace(categoryRatePoints(*rows));
    return view;
}

} // namespace stats
