// The two charts over days: the correct rate per answer day as a line with
// the pass line, and the minutes studied per day as bars with their marks.
#include "app/controls.h"
#include "stats/charts.h"
#include "stats/chartparts.h"
#include "stats/chartview.h"

#include "db/dataset.h"

#include <QChart>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QValueAxis>

namespace stats {

QChartView *buildDailyRateChart(QWidget *page, db::DataSet *rows)
{
    const QRectF plot(48, 34, 1163, 211);
    QChart *chart = plainChart(plot);
    addTitle(chart, 160, 1198, QStringLiteral("解答日別正解率の推移") + kGestureHelp, chartFont(13, true));

    QValueAxis *x = dayAxis(QStringLiteral("dayAxis"));
    // The left and right axes share one range, so their labels match.
    const auto yRange = rangeWithFreeSpace(0, 100, plot.height(), 5);
    QValueAxis *left = valueAxis(QStringLiteral("leftRateAxis"), yRange, 0, 10, chartFont(12, true));
    left->setGridLinePen(QPen(Qt::black, 1));
    QValueAxis *right = valueAxis(QStringLiteral("rightRateAxis"), yRange, 0, 10, chartFont(12, true));
    // Only the left axis draws grid lines, so they are not drawn twice.
    right->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);

    auto *passLine = new QLineSeries();
    passLine->setObjectName(QStringLiteral("Series4"));
    passLine->setPen(QPen(kChartBlue, 3));
    // The pass line is added before the rates, so the rate series, added later, is drawn over it.
    chart->addSeries(passLine);
    passLine->attachAxis(x);
    passLine->attachAxis(left);
    auto *dailyRates = new QLineSeries();
    dailyRates->setObjectName(QStringLiteral("Series2"));
    dailyRates->setPen(QPen(kChartOrange, 2));
    dailyRates->setBrush(kChartOrange);
    dailyRates->setPointsVisible(true);
    dailyRates->setMarkerSize(5);
    chart->addSeries(dailyRates);
    dailyRates->attachAxis(x);
    dailyRates->attachAxis(left);
    dailyRates->attachAxis(right);

    // Shared with the date-label drawer. refill writes new labels into this same list, so the
    // overlay shows them without being rebuilt.
    auto labels = std::make_shared<QStringList>();
    auto *dates = new ChartOverlay(chart, dateLabels(dailyRates, labels, x, 1.1));
    // Redraws the dates on every x range change, so they follow each zoom, slide and animation
    // step.
    QObject::connect(x, &QValueAxis::rangeChanged, dates, [dates] { dates->update(); });

    addText(chart, QStringLiteral("70～合格圏"), 71, 4, chartFont(16, true), kChartBlue);
    addText(chart, QStringLiteral("(%)"), 31, 4, chartFont(16));
    addText(chart, QStringLiteral("(%)"), 1202, 4, chartFont(16));

    // Gestures change only x here; the y axes keep yRange.
    auto *view = new GestureChartView(chart, GestureChartView::Gestures::HorizontalOnly, x, {left, right}, page);
    view->setObjectName(QStringLiteral("DBChart2"));
    view->setGeometry(0, 592, 1259, 329);
    view->setBackgroundBrush(Qt::white);

    // Rebuilds both series from the rows, then makes the day span of the rates with the fixed
    // yRange the full view. setFullView shows it at once, so any zoom is dropped on each refill.
    auto refill = [rows, passLine, dailyRates, labels, dates, view, yRange] {
        // A rate outside 0 to 100 only comes from a damaged or foreign file.
        const LabelledPoints rates = datedPoints(*rows, QStringLiteral("study_date"), QStringLiteral("crate"), 0, 100);
        const LabelledPoints pass = datedPoints(*rows, QStringLiteral("study_date"), QStringLiteral("pass"));
        passLine->replace(pass.points);
        dailyRates->replace(rates.points);
        *labels = rates.labels;
        // The day span is taken from the rate points alone.
        const auto days = dayRange(rates.points);
        view->setFullView(QRectF(QPointF(days.first, yRange.first), QPointF(days.second, yRange.second)));
        dates->update();
    };
    QObject::connect(rows, &db::DataSet::rowsChanged, view, refillWhenShown(view, refill));
    // Fills once at build time, so the chart starts with the rows already loaded.
    refill();
    return view;
}

QChartView *buildStudyTimeChart(QWidget *page, db::DataSet *rows)
{
    const QRectF plot(56, 38, 1147, 217);
    QChart *chart = plainChart(plot);
    addTitle(chart, 58, 1202, QStringLiteral("学習時間の推移　") + kGestureHelp, chartFont(16, true));

    QValueAxis *x = dayAxis(QStringLiteral("dayAxis"));
    // The scale for no data sets the axes until refill sets them from the largest value.
    const AxisScale empty = studyAxisScale(0);
    const auto yRange = rangeWithFreeSpace(0, empty.top, plot.height(), 5);
    QValueAxis *left = valueAxis(QStringLiteral("leftMinuteAxis"), yRange, 0, empty.step, chartFont(12, true));
    left->setGridLinePen(QPen(kChartGrey, 1));
    QValueAxis *right = valueAxis(QStringLiteral("rightMinuteAxis"), yRange, 0, empty.step, chartFont(12, true));
    right->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);

    // The series holds the minutes per day; the overlay draws them as bars.
    auto *minutes = new QLineSeries();
    minutes->setObjectName(QStringLiteral("LineSeries2"));
    // The chart itself draws nothing of this series.
    minutes->setPen(Qt::NoPen);
    chart->addSeries(minutes);
    minutes->attachAxis(x);
    minutes->attachAxis(left);
    minutes->attachAxis(right);

    // Room for one bar, in days: the date range shared among the bars.
    auto slot = std::make_shared<double>(1.0);
    // Asks studyBars for the bars and marks. It gets the points, the slot width, a mapping from
    // values to chart positions through the series' axes, the plot area, and a text measure with 6
    // pixels of padding.
    auto *bars = new ChartOverlay(chart, [minutes, slot](QPainter *painter, QChart *chart) {
        const QRectF plot = chart->plotArea();
        const QFont font = chartFont(12);
        const QFontMetricsF metrics(font);
        const StudyBars drawn = studyBars(
            minutes->points(), *slot, [chart, minutes](const QPointF &value) { return chart->mapToPosition(value, minutes); },
            plot, [&metrics](const QString &text) { return QSizeF(metrics.horizontalAdvance(text) + 6, metrics.height()); });
        // Clipping keeps bars and marks of points outside the zoomed range from being drawn over
        // the axes.
        painter->setClipRect(plot);
        painter->setFont(font);
        for (const StudyBar &bar : drawn.bars) {
            const QRectF &body = bar.body;
            // A horizontal gradient, dark to light to dark across the bar, shades the body like a
            // cylinder.
            QLinearGradient shade(body.left(), 0, body.right(), 0);
            shade.setColorAt(0, kChartTeal.darker(150));
            shade.setColorAt(0.4, kChartTeal.lighter(150));
            shade.setColorAt(1, kChartTeal.darker(130));
            QPainterPath cylinder;
            cylinder.addRect(body);
            cylinder.addEllipse(QRectF(body.left(), body.bottom() - bar.cap / 2, body.width(), bar.cap));
            painter->setPen(bar.outlined ? QPen(Qt::black, 2) : QPen(Qt::NoPen));
            painter->setBrush(shade);
            // simplified merges the body and the bottom ellipse into one outline, so the pen does
            // not draw the edges where they overlap.
            painter->drawPath(cylinder.simplified());
            painter->setBrush(kChartTeal.lighter(130));
            // The top cap is drawn last, centred on the body's top edge and lighter than the body.
            painter->drawEllipse(QRectF(body.left(), body.top() - bar.cap / 2, body.width(), bar.cap));
        }
        painter->setPen(Qt::black);
        // Marks are drawn after all bars so no bar covers one, on white so the text stays readable
        // over the bars.
        for (const ValueMark &mark : drawn.marks) {
            painter->fillRect(mark.box, Qt::white);
            painter->drawText(mark.box, Qt::AlignCenter, mark.text);
        }
    });
    auto labels = std::make_shared<QStringList>();
    auto *dates = new ChartOverlay(chart, dateLabels(minutes, labels, x, 1.3));
    // The bars depend on both the x axis and the left axis, so a change of either redraws them.
    for (QValueAxis *axis : {x, left}) {
        QObject::connect(axis, &QValueAxis::rangeChanged, bars, [bars, dates] {
            bars->update();
            dates->update();
        });
    }

    addText(chart, QStringLiteral("(分)"), 24, 8, chartFont(16));
    addText(chart, QStringLiteral("(分)"), 1204, 8, chartFont(16));

    auto *view = new GestureChartView(chart, GestureChartView::Gestures::HorizontalOnly, x, {left, right}, page);
    view->setObjectName(QStringLiteral("DBChart3"));
    view->setGeometry(3, 579, 1259, 339);
    view->setBackgroundBrush(Qt::white);

    auto refill = [rows, minutes, labels, slot, bars, dates, view, left, right, plot] {
        // Minutes below zero are no study time; they only come from a damaged
        // or foreign file and are left out.
        const LabelledPoints data = datedPoints(*rows, QStringLiteral("study_date"), QStringLiteral("studymin"), 0);
        minutes->replace(data.points);
        *labels = data.labels;
        // Starting from 0, empty data gets the same scale as the chart had before data came in.
        double largest = 0;
        for (const QPointF &point : data.points)
            largest = qMax(largest, point.y());
        const AxisScale scale = studyAxisScale(largest);
        const auto yRange = rangeWithFreeSpace(0, scale.top, plot.height(), 5);
        setTickedRange({left, right}, yRange, scale.step);
        const auto days = dayRange(data.points);
        *slot = data.points.isEmpty() ? 1.0 : (days.second - days.first) / data.points.size();
        view->setFullView(QRectF(QPointF(days.first, yRange.first), QPointF(days.second, yRange.second)));
        bars->update();
        dates->update();
    };
    QObject::connect(rows, &db::DataSet::rowsChanged, view, refillWhenShown(view, refill));
    refill();
    return view;
}

} // namespace stats
