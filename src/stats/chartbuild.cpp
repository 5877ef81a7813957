// Building the three charts and refilling their series from their queries.
#include "stats/chartoverlay.h"
#include "stats/charts.h"
#include "stats/chartview.h"

#include "db/dataset.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QScatterSeries>
#include <QValueAxis>
#include <memory>

namespace stats {

namespace {

// Shared colours: blue for the pass line and its caption, orange for rates, teal for the
// study-time bars, grey for grid lines.
const QColor kBlue(0, 0, 255);
const QColor kOrange(255, 128, 0);
const QColor kTeal(0, 128, 128);
const QColor kGrey(128, 128, 128);

// The size is set in pixels, not points, so text keeps the same size against the chart's pixel
// geometry; Tahoma comes first, with the CJK family for the Japanese texts.
QFont chartFont(int pixels, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A flat chart without legend whose plot area stands where given, so that
// the labels laid over it have their places.
QChart *plainChart(const QRectF &plot)
{
    auto *chart = new QChart();
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    // Margins are zero on both the chart and its layout, so the rectangle given to setPlotArea is
    // measured from the chart's own corner, the same origin addText places its items from.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setPlotAreaBackgroundVisible(false);
    // A chart with a fixed plot area leaves its own background and title
    // unplaced: the view paints the background and the title is a text item.
    chart->setBackgroundVisible(false);
    chart->setPlotArea(plot);
    return chart;
}

void addText(QChart *chart, const QString &text, int x, int y, const QFont &font, const QColor &color = Qt::black)
{
    auto *item = new QGraphicsSimpleTextItem(text, chart);
    item->setFont(font);
    item->setBrush(color);
    item->setPos(x, y);
    item->setZValue(101);
}

// The chart's title at the top, centred between the labels beside it, and
// narrowed where it would reach them.
void addTitle(QChart *chart, double left, double right, const QString &text, const QFont &font)
{
    auto *item = new QGraphicsSimpleTextItem(text, chart);
    item->setFont(font);
    item->setBrush(Qt::black);
    // The room is the span less 6 pixels on each side. With left 160 and right 1198 the room is
    // 1026; a text 1200 wide is scaled by 0.855 and placed at (1358 - 1026) / 2 = 166, so it fills
    // the room exactly.
    const double room = right - left - 12;
    const double width = item->boundingRect().width();
    const double squeeze = width > room ? room / width : 1.0;
    item->setTransform(QTransform::fromScale(squeeze, 1.0));
    item->setPos((left + right - width * squeeze) / 2, 2);
    item->setZValue(101);
}

// A value axis with a label every step from anchor, in a fixed range.
QValueAxis *valueAxis(const QString &name, QPair<double, double> range, double anchor, double step,
                      const QFont &labels)
{
    auto *axis = new QValueAxis();
    axis->setObjectName(name);
    axis->setRange(range.first, range.second);
    // Dynamic ticks put a label at anchor plus every multiple of step, whatever the range, so
    // labels stay on whole values such as 0, 10, 20 while zooming; %.0f prints them without
    // decimals.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(anchor);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setLabelsFont(labels);
    axis->setMinorGridLineVisible(false);
    return axis;
}

// A date axis that shows nothing of its own: the dates are drawn by
// dateLabels() at the points of the series.
QValueAxis *dayAxis(const QString &name)
{
    auto *axis = new QValueAxis();
    axis->setObjectName(name);
    axis->setLabelsVisible(false);
    axis->setLineVisible(false);
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    // Two ticks, the least the axis takes; nothing of this axis is shown anyway.
    axis->setTickCount(2);
    return axis;
}

// Each point's date text under the plot area, turned to read upwards; of
// labels that would come too close, only the first is drawn.
ChartOverlay::Painter dateLabels(QXYSeries *series, std::shared_ptr<QStringList> labels, QValueAxis *x,
                                 double spacing)
{
    // The labels sit behind a shared pointer, so a refill can swap the texts while the overlay
    // keeps the same object. mapToPosition is not a const member, hence the cast.
    return [series, labels, x, spacing](QPainter *painter, const QChart *constChart) {
        auto *chart = const_cast<QChart *>(constChart);
        const QFont font = chartFont(12);
        const QFontMetricsF metrics(font);
        const QRectF plot = chart->plotArea();
        const QList<QPointF> points = series->points();
        QList<double> positions;
        QList<int> indexes;
        // Points and texts are paired by index up to the shorter list, and points outside the x
        // axis's current range are skipped; indexes keeps each kept point's own label index.
        for (int i = 0; i < points.size() && i < labels->size(); ++i) {
            if (points.at(i).x() < x->min() || points.at(i).x() > x->max())
                continue;
            positions.append(chart->mapToPosition(QPointF(points.at(i).x(), 0), series).x());
            indexes.append(i);
        }
        painter->setFont(font);
        painter->setPen(Qt::black);
        // The rotated labels stand side by side, so their font height is the width each one needs;
        // spacing stretches that to 1.1 or 1.3 heights, as the caller chooses.
        for (int shown : spacedLabels(positions, metrics.height() * spacing)) {
            const QString &text = labels->at(indexes.at(shown));
            painter->save();
            // After the -90 rotation the text runs upward from the origin, so starting it its own
            // width below plot.bottom() + 4 makes every label end 4 pixels under the plot; half of
            // ascent minus descent centres the glyphs on the point.
            painter->translate(positions.at(shown) + (metrics.ascent() - metrics.descent()) / 2,
                               plot.bottom() + 4 + metrics.horizontalAdvance(text));
            painter->rotate(-90);
            painter->drawText(QPointF(0, 0), text);
            painter->restore();
        }
    };
}

// The full date range of a series, with half a day of room at each end.
QPair<double, double> dayRange(const QList<QPointF> &points)
{
    // The first and last points are taken as the ends, so points are expected in date order. Days
    // 10 to 14 give 9.5 to 14.5; no points give 0 to 1, so the range is never empty.
    if (points.isEmpty())
        return {0, 1};
    return {points.first().x() - 0.5, points.last().x() + 0.5};
}

const QString kGestures = QStringLiteral(
    "（ズーム：左ボタンで拡大したい範囲を左からドラッグ、元に戻す：左ボタンで右からドラッグ、"
    "スライド：右ボタンで左または右にドラッグ）");

} // namespace

QXYSeries *seriesNamed(const QChartView *chart, const QString &name)
{
    // Returns the first series with that object name; null when no series has it or when that
    // series is not an XY series.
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

    const QPen dashed(kGrey, 1, Qt::DashLine);
    const auto xRange = rangeWithFreeSpace(0, 100, plot.width(), 10);
    QValueAxis *x = valueAxis(QStringLiteral("rateAxis"), xRange, 0, 10, chartFont(11, true));
    x->setGridLinePen(dashed);
    const auto yRange = rangeWithFreeSpace(1, 23, plot.height(), 27);
    QValueAxis *y = valueAxis(QStringLiteral("categoryAxis"), yRange, 1, 1, chartFont(19, true));
    // Reversed so that category 1 is at the top and 23 at the bottom.
    y->setReverse(true);
    y->setGridLinePen(dashed);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    auto *passLine = new QLineSeries();
    passLine->setObjectName(QStringLiteral("Series1"));
    passLine->setPen(QPen(kBlue, 3));
    passLine->replace(passLinePoints());
    auto *rates = new QScatterSeries();
    rates->setObjectName(QStringLiteral("Series3"));
    rates->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    rates->setMarkerSize(8);
    rates->setColor(kOrange);
    rates->setBorderColor(QColor(128, 64, 0));
    // Both series share both axes; the overlays below map positions through passLine, which relies
    // on this.
    for (QXYSeries *series : {static_cast<QXYSeries *>(passLine), static_cast<QXYSeries *>(rates)}) {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }

    // The pass line runs from position 0 to 24, past both ends of the 1 to 23
    // axis: drawn here over the plot area's top and bottom edges.
    auto *unclipped = new ChartOverlay(chart, [passLine](QPainter *painter, const QChart *constChart) {
        auto *chart = const_cast<QChart *>(constChart);
        const QRectF plot = chart->plotArea();
        QPolygonF line;
        for (const QPointF &point : passLine->points())
            line << chart->mapToPosition(point, passLine);
        // The clip keeps the plot's horizontal extent but the chart's full height, so the line may
        // cross the top and bottom edges but never the sides.
        painter->setClipRect(QRectF(plot.left(), 0, plot.width(), chart->size().height()));
        painter->setPen(passLine->pen());
        painter->drawPolyline(line);
    });
    // The category numbers, drawn here: the chart would cut labels this tall
    // down to "..." at a spacing of one category.
    y->setLabelsVisible(false);
    auto *numbers = new ChartOverlay(chart, [passLine, y](QPainter *painter, const QChart *constChart) {
        auto *chart = const_cast<QChart *>(constChart);
        const QRectF plot = chart->plotArea();
        const QFont font = chartFont(19, true);
        const QFontMetricsF metrics(font);
        painter->setFont(font);
        painter->setPen(Qt::black);
        for (int number = 1; number <= 23; ++number) {
            // Numbers outside the y axis's current range are skipped, so a zoomed view draws no
            // number beyond the plot's ends.
            if (number < y->min() || number > y->max())
                continue;
            // Only the y of the mapped point is used; 70 is just some x on the axis, mapped
            // through the pass line.
            const double at = chart->mapToPosition(QPointF(70, number), passLine).y();
            // The box runs from the chart's left edge to 6 pixels before the plot, and right
            // alignment puts the end of each number there.
            const QRectF box(0, at - metrics.height() / 2, plot.left() - 6, metrics.height());
            painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
        }
    });
    // Both overlays paint from the current axis ranges, so a zoom or slide on either axis has to
    // repaint them.
    for (QValueAxis *axis : {x, y}) {
        QObject::connect(axis, &QValueAxis::rangeChanged, unclipped, [unclipped, numbers] {
            unclipped->update();
            numbers->update();
        });
    }

    addText(chart, QStringLiteral("No."), 8, 8, chartFont(20));
    addText(chart, QStringLiteral("70～合格圏"), 290, 8, chartFont(20, true), kBlue);
    addText(chart, QStringLiteral("正解率（％）"), 184, 760, chartFont(20, true));

    auto *view = new GestureChartView(chart, GestureChartView::Gestures::ZoomBoth, x, {y}, page);
    view->setObjectName(QStringLiteral("DBChart1"));
    view->setGeometry(835, 40, 427, 797);
    QLinearGradient silver(0, 0, 427, 797);
    silver.setColorAt(0, QColor(192, 192, 192));
    silver.setColorAt(1, Qt::white);
    view->setBackgroundBrush(silver);
    view->setAnimated(true);
    // The full view is the same rectangle the axes start with.
    view->setFullView(QRectF(QPointF(xRange.first, yRange.first), QPointF(xRange.second, yRange.second)));

    // Refills the diamonds whenever the query's rows change; the call after it fills them once at
    // build time, since no signal has come yet. rates is the context, so the connection ends with
    // the series.
    QObject::connect(rows, &db::DataSet::rowsChanged, rates, [rows, rates] { rates->replace(categoryRatePoints(*rows)); });
    rates->replace(categoryRatePoints(*rows));
    return view;
}

QChartView *buildDailyRateChart(QWidget *page, db::DataSet *rows)
{
    const QRectF plot(48, 34, 1163, 211);
    QChart *chart = plainChart(plot);
    addTitle(chart, 160, 1198, QStringLiteral("解答日別正解率の推移") + kGestures, chartFont(13, true));

    QValueAxis *x = dayAxis(QStringLiteral("dayAxis"));
    // Both rate axes get the same range and steps; only the left one draws grid lines, and the
    // right one repeats the labels.
    const auto yRange = rangeWithFreeSpace(0, 100, plot.height(), 5);
    QValueAxis *left = valueAxis(QStringLiteral("leftRateAxis"), yRange, 0, 10, chartFont(12, true));
    left->setGridLinePen(QPen(Qt::black, 1));
    QValueAxis *right = valueAxis(QStringLiteral("rightRateAxis"), yRange, 0, 10, chartFont(12, true));
    right->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);

    auto *passLine = new QLineSeries();
    passLine->setObjectName(QStringLiteral("Series4"));
    passLine->setPen(QPen(kBlue, 3));
    chart->addSeries(passLine);
    passLine->attachAxis(x);
    passLine->attachAxis(left);
    auto *dailyRates = new QLineSeries();
    dailyRates->setObjectName(QStringLiteral("Series2"));
    dailyRates->setPen(QPen(kOrange, 2));
    dailyRates->setBrush(kOrange);
    dailyRates->setPointsVisible(true);
    dailyRates->setMarkerSize(5);
    chart->addSeries(dailyRates);
    dailyRates->attachAxis(x);
    dailyRates->attachAxis(left);
    dailyRates->attachAxis(right);

    // Filled by refill and read by the date overlay at each paint.
    auto labels = std::make_shared<QStringList>();
    auto *dates = new ChartOverlay(chart, dateLabels(dailyRates, labels, x, 1.1));
    // The dates depend only on the x range, so only changes to it repaint them; refill calls
    // update() itself after new data.
    QObject::connect(x, &QValueAxis::rangeChanged, dates, [dates] { dates->update(); });

    addText(chart, QStringLiteral("70～合格圏"), 71, 4, chartFont(16, true), kBlue);
    addText(chart, QStringLiteral("(%)"), 31, 4, chartFont(16));
    addText(chart, QStringLiteral("(%)"), 1202, 4, chartFont(16));

    auto *view = new GestureChartView(chart, GestureChartView::Gestures::HorizontalOnly, x, {left, right}, page);
    view->setObjectName(QStringLiteral("DBChart2"));
    view->setGeometry(0, 592, 1259, 329);
    view->setBackgroundBrush(Qt::white);

    // Reads two columns per row through datedPoints, replaces both series and the date texts, then
    // sets the full view to the dates' range with the fixed rate range.
    auto refill = [rows, passLine, dailyRates, labels, dates, view, yRange] {
        const LabelledPoints rates = datedPoints(*rows, QStringLiteral("study_date"), QStringLiteral("crate"));
        const LabelledPoints pass = datedPoints(*rows, QStringLiteral("study_date"), QStringLiteral("pass"));
        passLine->replace(pass.points);
        dailyRates->replace(rates.points);
        *labels = rates.labels;
        const auto days = dayRange(rates.points);
        view->setFullView(QRectF(QPointF(days.first, yRange.first), QPointF(days.second, yRange.second)));
        // Changing the series moves no axis, so the dates are repainted here.
        dates->update();
    };
    QObject::connect(rows, &db::DataSet::rowsChanged, view, refill);
    refill();
    return view;
}

QChartView *buildStudyTimeChart(QWidget *page, db::DataSet *rows)
{
    const QRectF plot(56, 38, 1147, 217);
    QChart *chart = plainChart(plot);
    addTitle(chart, 58, 1202, QStringLiteral("学習時間の推移　") + kGestures, chartFont(16, true));

    QValueAxis *x = dayAxis(QStringLiteral("dayAxis"));
    // The scale for no data sets the axes until the first refill replaces them.
    const AxisScale empty = studyAxisScale(0);
    const auto yRange = rangeWithFreeSpace(0, empty.top, plot.height(), 5);
    QValueAxis *left = valueAxis(QStringLiteral("leftMinuteAxis"), yRange, 0, empty.step, chartFont(12, true));
    left->setGridLinePen(QPen(kGrey, 1));
    QValueAxis *right = valueAxis(QStringLiteral("rightMinuteAxis"), yRange, 0, empty.step, chartFont(12, true));
    right->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);

    // The series holds the minutes per day; the overlay draws them as bars.
    auto *minutes = new QLineSeries();
    minutes->setObjectName(QStringLiteral("LineSeries2"));
    minutes->setPen(Qt::NoPen);
    chart->addSeries(minutes);
    minutes->attachAxis(x);
    minutes->attachAxis(left);
    minutes->attachAxis(right);

    // Room for one bar, in days: the date range shared among the bars.
    auto slot = std::make_shared<double>(1.0);
    auto *bars = new ChartOverlay(chart, [minutes, slot](QPainter *painter, const QChart *constChart) {
        auto *chart = const_cast<QChart *>(constChart);
        const QRectF plot = chart->plotArea();
        const QFont font = chartFont(12);
        const QFontMetricsF metrics(font);
        // The bars are clipped to the plot, so bars and their figures are cut off at its edges
        // when the view is slid or zoomed.
        painter->setClipRect(plot);
        painter->setFont(font);
        for (const QPointF &point : minutes->points()) {
            const QPointF top = chart->mapToPosition(point, minutes);
            const QPointF base = chart->mapToPosition(QPointF(point.x(), 0), minutes);
            // room is one slot in pixels. Room 40 gives width max(4, 6) = 6 and a cap of 2.4; room
            // 100 gives width 15 and a cap of 6. The cap never exceeds 8.
            const double room = chart->mapToPosition(QPointF(point.x() + *slot, 0), minutes).x() - base.x();
            const double width = qMax(4.0, room * 0.15);
            const double cap = qMin(width * 0.4, 8.0);
            const QRectF body(base.x() - width / 2, top.y(), width, base.y() - top.y());
            QLinearGradient shade(body.left(), 0, body.right(), 0);
            shade.setColorAt(0, kTeal.darker(150));
            shade.setColorAt(0.4, kTeal.lighter(150));
            shade.setColorAt(1, kTeal.darker(130));
            QPainterPath cylinder;
            cylinder.addRect(body);
            // simplified() merges the bottom ellipse into the body, giving one outline with a
            // rounded base; the lighter top ellipse is drawn over it afterwards.
            cylinder.addEllipse(QRectF(body.left(), body.bottom() - cap / 2, width, cap));
            painter->setPen(QPen(Qt::black, 2));
            painter->setBrush(shade);
            painter->drawPath(cylinder.simplified());
            painter->setBrush(kTeal.lighter(130));
            painter->drawEllipse(QRectF(body.left(), body.top() - cap / 2, width, cap));

            // The rounded minutes sit in a white box 3 pixels above the cap, so the figure stays
            // readable over the grid lines.
            const QString mark = withThousands(qRound64(point.y()));
            QRectF box(0, 0, metrics.horizontalAdvance(mark) + 6, metrics.height());
            box.moveCenter(QPointF(base.x(), top.y() - cap / 2 - 3 - box.height() / 2));
            painter->fillRect(box, Qt::white);
            painter->setPen(Qt::black);
            painter->drawText(box, Qt::AlignCenter, mark);
        }
    });
    auto labels = std::make_shared<QStringList>();
    auto *dates = new ChartOverlay(chart, dateLabels(minutes, labels, x, 1.3));
    // x changes when the view slides, and left changes with each refill's new scale; refill gives
    // right the same range as left, so right needs no connection of its own.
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
        const LabelledPoints data = datedPoints(*rows, QStringLiteral("study_date"), QStringLiteral("studymin"));
        minutes->replace(data.points);
        *labels = data.labels;
        // The largest minutes pick the scale, and both axes take its range and step so their
        // labels match.
        double largest = 0;
        for (const QPointF &point : data.points)
            largest = qMax(largest, point.y());
        const AxisScale scale = studyAxisScale(largest);
        const auto yRange = rangeWithFreeSpace(0, scale.top, plot.height(), 5);
        for (QValueAxis *axis : {left, right}) {
            axis->setRange(yRange.first, yRange.second);
            axis->setTickInterval(scale.step);
        }
        const auto days = dayRange(data.points);
        *slot = data.points.isEmpty() ? 1.0 : (days.second - days.first) / data.points.size();
        view->setFullView(QRectF(QPointF(days.first, yRange.first), QPointF(days.second, yRange.second)));
        bars->update();
        dates->update();
    };
    // view is the context, so the connection ends with the view; the call after it fills the chart
    // once at build time.
    QObject::connect(rows, &db::DataSet::rowsChanged, view, refill);
    refill();
    return view;
}

} // namespace stats
