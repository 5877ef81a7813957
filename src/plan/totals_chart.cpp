// The total of each finished mock exam, oldest first, with the pass line.
#include "plan/totals_chart.h"

#include "app/controls.h"
#include "db/dataset.h"
#include "plan/rules.h"
#include "stats/chartparts.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

namespace plan {

// One point per row, in row order, with x counting from 1, so three rows with totals 540, 610 and
// 700 give (1, 540), (2, 610) and (3, 700). The column index is looked up once, before the loop.
// An empty set gives an empty list.
QList<QPointF> totalPoints(const db::DataSet &rows)
{
    QList<QPointF> points;
    const int total = rows.columnIndex(QStringLiteral("total"));
    for (int row = 0; row < rows.recordCount(); ++row)
        points.append(QPointF(row + 1, rows.value(row, total).toDouble()));
    return points;
}

QChartView *buildTotalsChart(QWidget *parent, db::DataSet *rows, const QRect &place)
{
    // The plot leaves 52 px on the left and 30 px on top for the axis labels and titles, 18 px on
    // the right and 32 px below. A 400×250 place gives a 330×188 plot at (52, 30).
    const QRectF plot(52, 30, place.width() - 70, place.height() - 62);
    QChart *chart = stats::plainChart(plot);

    QValueAxis *x = stats::valueAxis(QStringLiteral("examAxis"), {0.5, 5.5}, 1, 1, stats::chartFont(12));
    x->setGridLineVisible(false);
    QValueAxis *y = stats::valueAxis(QStringLiteral("scoreAxis"), {0, 1000}, 0, 200, stats::chartFont(12));
    y->setGridLinePen(QPen(stats::kChartGrey, 1, Qt::DotLine));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    auto *passLine = new QLineSeries();
    passLine->setObjectName(QStringLiteral("passLine"));
    passLine->setPen(QPen(stats::kChartBlue, 2));
    auto *totals = new QLineSeries();
    totals->setObjectName(QStringLiteral("totals"));
    totals->setPen(QPen(stats::kChartOrange, 2));
    totals->setPointsVisible(true);
    totals->setMarkerSize(7);
    // Each series is added to the chart before its axes are attached, because Qt Charts attaches
    // an axis only to a series that is already in the chart.
    for (QLineSeries *series : {passLine, totals}) {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }

    stats::addText(chart, QStringLiteral("合計点の推移"), 52, 4, stats::chartFont(15, true));
    // The caption starts 170 px left of the right edge, so it stays in the top right corner at any
    // width.
    stats::addText(chart, QStringLiteral("合格ライン 600点"), place.width() - 170, 4, stats::chartFont(14, true),
                   stats::kChartBlue);
    stats::addText(chart, QStringLiteral("(点)"), 8, 4, stats::chartFont(13));
    stats::addText(chart, QStringLiteral("(回)"), place.width() - 34, place.height() - 22, stats::chartFont(13));

    auto *view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("chtMockTotals"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setGeometry(place);
    view->setBackgroundBrush(Qt::white);

    // Rebuilds the chart from the rows on each call. The x range always ends half a unit past the
    // last exam, and the pass line spans that whole range so it reaches both edges. With 3 results
    // the range is 0.5 to 5.5 with a tick at each exam; with 23 results it is 0.5 to 23.5 with a
    // tick every 5.
    auto refill = [rows, x, passLine, totals] {
        const QList<QPointF> points = totalPoints(*rows);
        // At least five exams' room, so that a first result is not alone
        // in the middle of the plot.
        const double last = qMax<double>(5, points.size());
        x->setRange(0.5, last + 0.5);
        x->setTickInterval(last > 20 ? 5 : 1);
        passLine->replace({QPointF(0.5, kTotalPassLine), QPointF(last + 0.5, kTotalPassLine)});
        totals->replace(points);
    };
    // With the view as the connection's context, the connection ends when the view is destroyed.
    QObject::connect(rows, &db::DataSet::rowsChanged, view, refillWhenShown(view, refill));
    // Fills the chart once now, because the rows already hold their current content and no change
    // signal has come for it.
    refill();
    return view;
}

} // namespace plan
