// The three statistics charts: what their series hold after their queries
// open, and the zoom and slide gestures.
#include "support/testsupport.h"

#include "stats/charts.h"
#include "stats/chartview.h"

#include <QApplication>
#include <QChart>
#include <QValueAxis>
#include <cmath>
#include <limits>
#include <QXYSeries>
#include <QtTest>

namespace {

QList<ts::Answer> answers(int id, int right, int wrong, const QString &dateTime = QStringLiteral("2023-09-01 10:00:00"))
{
    QList<ts::Answer> list;
    for (int i = 0; i < right + wrong; ++i)
        list.append({id, i < right ? 0 : 1, dateTime});
    return list;
}

// Goes through stats::dayNumber, so expected x values use the same day numbering as the charts
// without the test knowing what that numbering is.
double day(int year, int month, int dayOfMonth) { return stats::dayNumber(QDate(year, month, dayOfMonth)); }

// Returns the points of the series with that name, or the single point (-1, -1) when no such
// series exists. This keeps a missing series from comparing equal to an existing empty one.
QList<QPointF> pointsOf(const QChartView *chart, const char *series)
{
    const QXYSeries *found = stats::seriesNamed(chart, QString::fromLatin1(series));
    return found ? found->points() : QList<QPointF>{QPointF(-1, -1)};
}

// With the default empty alignment, the first axis of that orientation is returned; otherwise the
// first one on that side. The result is null when nothing matches or the axis is not a QValueAxis,
// and most callers dereference it without checking.
QValueAxis *axis(const QChartView *chart, Qt::Orientation orientation, Qt::Alignment side = {})
{
    for (QAbstractAxis *found : chart->chart()->axes(orientation)) {
        if (side == Qt::Alignment() || found->alignment() == side)
            return qobject_cast<QValueAxis *>(found);
    }
    return nullptr;
}

// The tests call valueAt through this cast, so each chart they drag must really be a
// stats::GestureChartView, or the cast yields null.
stats::GestureChartView *gestures(QChartView *chart) { return qobject_cast<stats::GestureChartView *>(chart); }

// Sends press, move, move and release in viewport coordinates. The stop at the midpoint makes the
// gesture arrive as more than one move, not a jump from press to release.
void drag(QChartView *chart, Qt::MouseButton button, QPoint from, QPoint to)
{
    QWidget *surface = chart->viewport();
    QTest::mousePress(surface, button, {}, from);
    QTest::mouseMove(surface, (from + to) / 2);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, button, {}, to);
}

// A point inside the plot area, as a share of its width and height.
QPoint inPlot(const QChartView *chart, double across, double down)
{
    // Example: across 0.5 and down 0.5 give the middle of the plot area, rounded to whole pixels
    // by toPoint.
    const QRectF plot = chart->chart()->plotArea();
    return QPointF(plot.left() + across * plot.width(), plot.top() + down * plot.height()).toPoint();
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name, which reads them with QFETCH.
class TestStatsCharts : public QObject
{
    Q_OBJECT

private slots:
    // ---- Plain computations ------------------------------------------------

    void passLineStandsAt70FromPosition0To24()
    {
        // Expected: exactly 25 points, each at x 70 with y running 0, 1, …, 24.
        const QList<QPointF> points = stats::passLinePoints();
        QCOMPARE(points.size(), 25);
        for (int i = 0; i < points.size(); ++i)
            QCOMPARE(points.at(i), QPointF(70, i));
    }

    // The rows cover no separator below 1000, one and two separators, and a minus sign kept in
    // front of the groups.
    void marksHaveThousandsSeparators_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("1234567") << qint64(1234567) << "1,234,567";
        QTest::newRow("negative") << qint64(-12345) << "-12,345";
    }

    void marksHaveThousandsSeparators()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(stats::withThousands(value), text);
    }

    void freeSpaceKeepsTheEndsThatFarInside()
    {
        // Asks for 1 to 23 over 695 pixels with 27 pixels free at each end. If the range is
        // widened evenly, the data span gets 695 − 54 = 641 pixels, about 29.14 per unit, so each
        // end moves out by about 0.93.
        const auto range = stats::rangeWithFreeSpace(1, 23, 695, 27);
        // Pixels per unit of the returned range. Converting each end's distance back to pixels and
        // rounding must give the 27 asked for.
        const double perValue = 695 / (range.second - range.first);
        QCOMPARE(qRound((1 - range.first) * perValue), 27);
        QCOMPARE(qRound((range.second - 23) * perValue), 27);
    }

    void studyAxisLeavesRoomAboveTheLargestBar_data()
    {
        // The zero row checks the empty chart, where the upper bound falls back to 10.
        QTest::addColumn<double>("largest");
        QTest::newRow("none") << 0.0;
        QTest::newRow("1") << 1.0;
        QTest::newRow("89") << 89.0;
        QTest::newRow("1439") << 1439.0;
    }

    void studyAxisLeavesRoomAboveTheLargestBar()
    {
        QFETCH(double, largest);
        const stats::AxisScale scale = stats::studyAxisScale(largest);
        // Example: largest 89 requires top ≥ 102.35 and ≤ 255.875. Top must also be a whole number
        // of steps of at least 1, and there are at most ten steps.
        QVERIFY(scale.top >= largest * 1.15);
        QVERIFY(scale.top <= qMax(10.0, largest * 1.15 * 2.5));
        QVERIFY(scale.step >= 1);
        QCOMPARE(std::fmod(scale.top, scale.step), 0.0);
        QVERIFY(scale.top / scale.step <= 10);
    }

    void labelsTooCloseAreLeftOut()
    {
        // spacedLabels returns indexes: 0 is kept, 5 and 10 lie within 20 of it, 30 (index 3) is
        // kept, 31 is too close, and 60 (index 5) is kept. In the spacedSpans call, (5,15) starts
        // before 10+2 and is dropped. (12,20) starts exactly at 12 and is kept, so the gap bound
        // is inclusive. (21,30) starts before 22, and (32,40) is kept.
        QCOMPARE(stats::spacedLabels({0, 5, 10, 30, 31, 60}, 20), (QList<int>{0, 3, 5}));
        // No positions give no indexes rather than failing.
        QCOMPARE(stats::spacedLabels({}, 20), QList<int>{});
        // Extents: the next one must start gap after the last one kept.
        QCOMPARE(stats::spacedSpans({{0, 10}, {5, 15}, {12, 20}, {21, 30}, {32, 40}}, 2), (QList<int>{0, 2, 4}));
    }

    // The study-time chart's bars and marks over a plot area 1147 pixels wide,
    // for two years of daily runs (as tools/genfull writes) and a few days,
    // in the full view and zoomed.
    void studyBarsStayApartAndMarksNeverOverlap_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("from"); // the view, in days from the first bar
        QTest::addColumn<double>("to");
        // Whether every bar is expected to be drawn as an outline in that view.
        QTest::addColumn<bool>("outlined");
        QTest::newRow("two years") << 700 << -0.5 << 699.5 << false;
        QTest::newRow("two years, last month") << 700 << 669.5 << 699.5 << false;
        // The first bar's middle just inside the view's left edge.
        QTest::newRow("two years, first days") << 700 << -0.02 << 9.5 << true;
        QTest::newRow("three days") << 3 << -0.5 << 2.5 << true;
    }

    void studyBarsStayApartAndMarksNeverOverlap()
    {
        QFETCH(int, days);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, outlined);
        // A fixed plot rectangle, so the layout is computed without any widget.
        const QRectF plot(56, 38, 1147, 217);
        QList<QPointF> points;
        for (int d = 0; d < days; ++d)
            points.append(QPointF(d, 60 + (d * 37) % 300));
        // Maps day numbers linearly across from..to and values with 400 at the plot's top.
        // Example: in the full view, day 0 lands at 56 + 0.5/700 × 1147 ≈ 56.8.
        auto toPixel = [&](const QPointF &value) {
            return QPointF(plot.left() + (value.x() - from) / (to - from) * plot.width(),
                           plot.bottom() - value.y() / 400 * plot.height());
        };
        const stats::StudyBars drawn =
            stats::studyBars(points, 1.0, toPixel, plot, [](const QString &text) { return QSizeF(8 * text.size() + 6, 15); });

        QVERIFY(!drawn.bars.isEmpty());
        // Bars are expected in left-to-right order. Their bodies must have a strict gap, so
        // touching edges fail.
        for (int i = 0; i < drawn.bars.size(); ++i) {
            QCOMPARE(drawn.bars.at(i).outlined, outlined);
            if (i > 0)
                QVERIFY2(drawn.bars.at(i).body.left() > drawn.bars.at(i - 1).body.right(), "bars touch");
        }
        QVERIFY(!drawn.marks.isEmpty());
        // The bar nearest the view's left edge always has its mark.
        const double firstDay = std::ceil(from);
        QCOMPARE(drawn.marks.first().text, stats::withThousands(60 + (int(firstDay) * 37) % 300));
        // Marks are also expected left to right. Each must stay inside the plot and may touch its
        // neighbour but not overlap it.
        for (int i = 0; i < drawn.marks.size(); ++i) {
            const QRectF &box = drawn.marks.at(i).box;
            QVERIFY2(plot.contains(box), qPrintable(QStringLiteral("mark %1 leaves the plot").arg(i)));
            if (i > 0)
                QVERIFY2(box.left() >= drawn.marks.at(i - 1).box.right(), qPrintable(QStringLiteral("mark %1 overlaps").arg(i)));
        }
        // Bars out of the view are not drawn; with room for them, every bar has its mark.
        QVERIFY(drawn.bars.size() <= std::ceil(to - from) + 1);
        // Three days over 1147 pixels leave room for all three marks, so none may be dropped.
        if (days == 3)
            QCOMPARE(drawn.marks.size(), 3);
    }

    // ---- DBChart1 ----------------------------------------------------------

    void categoryChartHoldsOneDiamondPerAnsweredCategory()
    {
        QList<ts::Question> bank{ts::question(1, QStringLiteral("基礎理論")), ts::question(2, QStringLiteral("ネットワーク")),
                                 ts::question(3, QStringLiteral("法務")), ts::question(4, QStringLiteral("企業活動"))};
        // Question 1 gets 1 of 2 right (50), question 2 gets 7 of 10 (70) and question 3 gets 2 of
        // 2 (100). Question 4 has no answers.
        ts::Fixture fixture(bank, answers(1, 1, 1) + answers(2, 7, 3) + answers(3, 2, 0));
        ts::Window window(fixture, ts::Pages::All);
        QChartView *chart = window->DBChart1;
        // The chart's parent and geometry are fixed, so any layout change on that tab shows up
        // here.
        QCOMPARE(chart->parentWidget(), window->TabSheet9);
        QCOMPARE(chart->geometry(), QRect(835, 40, 427, 797));
        // The series are compared only after the page has been shown.
        window.showPage(window->TabSheet9);
        // Sorted by rate; category 22 has no answers and no diamond.
        QCOMPARE(pointsOf(chart, "Series3"), (QList<QPointF>{{50, 1}, {70, 10}, {100, 23}}));
        QCOMPARE(pointsOf(chart, "Series1"), stats::passLinePoints());

        // The category at exactly 70 sits on the pass line.
        QXYSeries *passLine = stats::seriesNamed(chart, QStringLiteral("Series1"));
        QXYSeries *rates = stats::seriesNamed(chart, QStringLiteral("Series3"));
        // Both series map rate 70 to the same pixel column, which holds only if they share the
        // horizontal axis.
        QCOMPARE(chart->chart()->mapToPosition(QPointF(70, 10), rates).x(),
                 chart->chart()->mapToPosition(QPointF(70, 10), passLine).x());

        // The axes are fixed: 0 to 100 across, 1 to 23 down from the top.
        QValueAxis *rate = axis(chart, Qt::Horizontal);
        QValueAxis *category = axis(chart, Qt::Vertical);
        // Each axis runs a little past the data on both ends: under 5 beyond 0 and 100, and under
        // 1 beyond 1 and 23.
        QVERIFY(rate->min() < 0 && rate->min() > -5 && rate->max() > 100 && rate->max() < 105);
        QVERIFY(category->min() < 1 && category->min() > 0 && category->max() > 23 && category->max() < 24);
        QVERIFY(category->isReverse());
        // Because the axis is reversed, category 1 is drawn above category 23, so its pixel y is
        // smaller.
        QVERIFY(chart->chart()->mapToPosition(QPointF(70, 1), rates).y() <
                chart->chart()->mapToPosition(QPointF(70, 23), rates).y());

        // An answer in a new category adds its diamond.
        fixture.addAnswers(answers(4, 0, 1));
        window->refreshStatisticsAfterAnswer();
        QCOMPARE(pointsOf(chart, "Series3"), (QList<QPointF>{{0, 22}, {50, 1}, {70, 10}, {100, 23}}));
    }

    void withoutHistoryOnlyThePassLineIsDrawn()
    {
        ts::Fixture fixture({ts::question(1)});
        ts::Window window(fixture);
        // An empty history must not raise an error dialog while the window opens.
        QVERIFY(window.dialogs.errors.isEmpty());
        window.showPage(window->TabSheet9);
        // Empty lists, not (-1, -1): each series still exists, it just has no points.
        QCOMPARE(pointsOf(window->DBChart1, "Series3"), QList<QPointF>{});
        QCOMPARE(pointsOf(window->DBChart1, "Series1").size(), 25);
        window.showPage(window->TabSheet8);
        QCOMPARE(pointsOf(window->DBChart2, "Series2"), QList<QPointF>{});
        QCOMPARE(pointsOf(window->DBChart2, "Series4"), QList<QPointF>{});
        window.showPage(window->TabSheet5);
        QCOMPARE(pointsOf(window->DBChart3, "LineSeries2"), QList<QPointF>{});
    }

    // ---- DBChart2 ----------------------------------------------------------

    void dailyRatesStandAtTheirDays()
    {
        // The first day is 1 of 2 right (50) and the second is 3 of 3 (100). The 21:00 answers
        // still count on their own date.
        ts::Fixture fixture({ts::question(1)}, answers(1, 1, 1, QStringLiteral("2023-09-01 10:00:00")) +
                                                   answers(1, 3, 0, QStringLiteral("2023-09-08 21:00:00")));
        ts::Window window(fixture, ts::Pages::All);
        QChartView *chart = window->DBChart2;
        QCOMPARE(chart->parentWidget(), window->TabSheet8);
        QCOMPARE(chart->geometry(), QRect(0, 592, 1259, 329));
        window.showPage(window->TabSheet8);
        const double first = day(2023, 9, 1);
        QCOMPARE(pointsOf(chart, "Series2"), (QList<QPointF>{{first, 50}, {first + 7, 100}}));
        // Series4 repeats 70 at every day that has a rate.
        QCOMPARE(pointsOf(chart, "Series4"), (QList<QPointF>{{first, 70}, {first + 7, 70}}));
        const stats::LabelledPoints dated =
            stats::datedPoints(*window->qryAnsDateCRate, QStringLiteral("study_date"), QStringLiteral("crate"));
        QCOMPARE(dated.labels, (QStringList{"2023/09/01", "2023/09/08"}));

        // The horizontal axis shows every day; both vertical axes 0 to 100.
        QValueAxis *days = axis(chart, Qt::Horizontal);
        // The day axis extends beyond both the first and the last day, so neither point sits on an
        // edge.
        QVERIFY(days->min() < first && days->max() > first + 7);
        for (Qt::Alignment side : {Qt::AlignLeft, Qt::AlignRight}) {
            QValueAxis *rate = axis(chart, Qt::Vertical, side);
            // Checked before use, since axis returns null when no axis is on that side.
            QVERIFY(rate);
            QVERIFY(rate->min() < 0 && rate->min() > -5 && rate->max() > 100 && rate->max() < 105);
        }

        // An answer on a new day adds a point at the right-hand end.
        fixture.addAnswers(answers(1, 0, 1, QStringLiteral("2023-09-20 08:00:00")));
        window->refreshStatisticsAfterAnswer();
        // The new day is 0 of 1 right, so it adds a rate of 0 and a pass mark of 70 at the end.
        // The day axis grows to cover it.
        QCOMPARE(pointsOf(chart, "Series2").last(), QPointF(day(2023, 9, 20), 0));
        QCOMPARE(pointsOf(chart, "Series4").last(), QPointF(day(2023, 9, 20), 70));
        QVERIFY(days->max() > day(2023, 9, 20));
    }

    // ---- DBChart3 ----------------------------------------------------------

    void studyMinutesPerDayFromCompletedRuns()
    {
        ts::Fixture fixture({ts::question(1)});
        const QString run = QStringLiteral("INSERT INTO \"qbank:gcount\" VALUES ('2023-09-01 10:00:00', ?, ?, ?, ?)");
        // The last value is the run's seconds. September 2 sums 30 + 60 = 90 s, which shows as 1
        // minute, so minutes are truncated, not rounded.
        fixture.exec(run, {QStringLiteral("2023-09-02 10:00:30"), QStringLiteral("00:00:30"), QStringLiteral("2023-09-02"), 30});
        fixture.exec(run, {QStringLiteral("2023-09-02 11:01:00"), QStringLiteral("00:01:00"), QStringLiteral("2023-09-02"), 60});
        // 59 s gives 0 minutes and still makes a point. September 6's 150 s gives 2.
        fixture.exec(run, {QStringLiteral("2023-09-05 10:00:59"), QStringLiteral("00:00:59"), QStringLiteral("2023-09-05"), 59});
        fixture.exec(run, {QStringLiteral("2023-09-06 10:02:30"), QStringLiteral("00:02:30"), QStringLiteral("2023-09-06"), 150});
        // A run that ended without its end written, and one on a day of its own.
        fixture.exec(run, {QVariant(), QVariant(), QVariant(), QVariant()});
        // A date with no seconds gives no point, as does the row with nothing at all.
        fixture.exec(run, {QVariant(), QVariant(), QStringLiteral("2023-09-07"), QVariant()});
        ts::Window window(fixture, ts::Pages::All);
        QChartView *chart = window->DBChart3;
        QCOMPARE(chart->parentWidget(), window->TabSheet5);
        QCOMPARE(chart->geometry(), QRect(3, 579, 1259, 339));
        window.showPage(window->TabSheet5);
        QCOMPARE(pointsOf(chart, "LineSeries2"),
                 (QList<QPointF>{{day(2023, 9, 2), 1}, {day(2023, 9, 5), 0}, {day(2023, 9, 6), 2}}));
        for (Qt::Alignment side : {Qt::AlignLeft, Qt::AlignRight}) {
            QValueAxis *minutes = axis(chart, Qt::Vertical, side);
            // Both minute axes start a little below 0 and reach at least the largest value, 2.
            QVERIFY(minutes->min() < 0 && minutes->min() > -1);
            QVERIFY(minutes->max() >= 2);
        }
        // Opened once at start: an answer does not reopen it.
        fixture.exec(run, {QStringLiteral("2023-09-09 10:10:00"), QStringLiteral("00:10:00"), QStringLiteral("2023-09-09"), 600});
        window->refreshStatisticsAfterAnswer();
        QCOMPARE(pointsOf(chart, "LineSeries2").size(), 3);
    }

    // Two years of daily runs: the bars stand apart in teal instead of
    // making one black band of outlines.
    void studyTimeChartAtFullScaleIsNoBlackBand()
    {
        ts::Fixture fixture({ts::question(1)});
        const QString run = QStringLiteral("INSERT INTO \"qbank:gcount\" VALUES (?, ?, NULL, ?, ?)");
        // 700 consecutive days from 2021-11-01. Each lasts 3600 + (d × 997) % 7200 seconds,
        // between 60 and 179 minutes; day 1 is 4597 s, or 76 minutes.
        for (int d = 0; d < 700; ++d) {
            const QString date = QDate(2021, 11, 1).addDays(d).toString(QStringLiteral("yyyy-MM-dd"));
            fixture.exec(run, {date + QStringLiteral(" 19:00:00"), date + QStringLiteral(" 21:00:00"), date,
                               3600 + (d * 997) % 7200});
        }
        ts::Window window(fixture);
        window.showPage(window->TabSheet5);
        QChartView *chart = window->DBChart3;
        QCOMPARE(pointsOf(chart, "LineSeries2").size(), 700);
        // Renders the widget as shown. The plot rectangle is shrunk by 2 pixels on each side to
        // leave its frame out of the count.
        const QImage shot = chart->grab().toImage();
        const QRect plot = chart->chart()->plotArea().toRect().adjusted(2, 2, -2, -2);
        int dark = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y) {
            for (int x = plot.left(); x <= plot.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 40;
        }
        const double share = double(dark) / (plot.width() * plot.height());
        QVERIFY2(share < 0.05, qPrintable(QStringLiteral("%1 % of the plot is black").arg(share * 100)));
    }

    // An edited or foreign file may hold any value in a run's seconds: only
    // what a run can last reaches the chart, the page opens at once, and the
    // file keeps its rows.
    void absurdStudySecondsAreLeftOutOfTheChart()
    {
        ts::Fixture fixture({ts::question(1)});
        const QString run = QStringLiteral("INSERT INTO \"qbank:gcount\" VALUES ('2023-09-01 10:00:00', NULL, NULL, ?, ?)");
        // 600 s gives 10 minutes. The huge, the 1e300 and the negative seconds give no point, and
        // neither do exactly 86400 s. 86399 s truncates to 1439 minutes.
        fixture.exec(run, {QStringLiteral("2023-09-02"), 600});
        // This row shares September 2 with the valid one. That day still shows 10, so only the bad
        // row is dropped, not its whole day.
        fixture.exec(run, {QStringLiteral("2023-09-02"), std::numeric_limits<qint64>::max()});
        fixture.exec(run, {QStringLiteral("2023-09-03"), 1e300});
        fixture.exec(run, {QStringLiteral("2023-09-04"), -120});
        fixture.exec(run, {QStringLiteral("2023-09-05"), 86400});
        fixture.exec(run, {QStringLiteral("2023-09-06"), 86399});
        // Snapshot taken before the window opens, to compare the stored rows after it closes.
        const QList<QVariantList> stored = fixture.rows(QStringLiteral("SELECT * FROM \"qbank:gcount\""));
        ts::Window window(fixture, ts::Pages::All);
        // Only September 2 and September 6 reach the query's result.
        QCOMPARE(window->qryDateStudyTime->recordCount(), 2);
        window.showPage(window->TabSheet5);
        QCOMPARE(pointsOf(window->DBChart3, "LineSeries2"),
                 (QList<QPointF>{{day(2023, 9, 2), 10}, {day(2023, 9, 6), 1439}}));
        QValueAxis *minutes = axis(window->DBChart3, Qt::Vertical, Qt::AlignLeft);
        // The axis follows the 1439-minute maximum, not any of the rejected values.
        QVERIFY(minutes->max() < 5000);
        window.close();
        // Only this run's own row was added.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT * FROM \"qbank:gcount\"")).mid(0, stored.size()), stored);
    }

    // Whatever the value, the minute axis never builds more than a few labels
    // on the way to its new range.
    void aVastMinuteCountKeepsTheAxisLabelsFew()
    {
        ts::Fixture fixture({ts::question(1)});
        ts::Window window(fixture);
        window.showPage(window->TabSheet5);
        // Swaps in a one-row query holding a huge minute count. The chart must redraw from it with
        // a single point.
        window->qryDateStudyTime->replace(
            QStringLiteral("SELECT '2023-09-02' AS study_date, 153722867280912930 AS studymin"));
        QCOMPARE(pointsOf(window->DBChart3, "LineSeries2").size(), 1);
        for (Qt::Alignment side : {Qt::AlignLeft, Qt::AlignRight}) {
            QValueAxis *minutes = axis(window->DBChart3, Qt::Vertical, side);
            QVERIFY(minutes->max() > 1.5e17);
            // The range divided by the tick interval bounds how many labels the axis creates,
            // whatever the value.
            QVERIFY((minutes->max() - minutes->min()) / minutes->tickInterval() < 20);
        }
    }

    // Rates from a history whose MIS holds an absurd value, a category number
    // that is no number, and dates far in the past and the future.
    void absurdRatesAndDatesKeepTheRateChartsDrawable()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2, QStringLiteral("法務"))},
                            answers(1, 1, 1, QStringLiteral("2023-09-01 10:00:00")));
        const QString answer = QStringLiteral(
            "INSERT INTO \"qbank:qbrecord\" VALUES ('2022年クオリム1', 1, ?, ?, '基礎理論', 'キーワード', 'ア', "
            "'×', ?, ?, ?, ?, '00:00:30')");
        // The September 2 row carries 1e300 and is the day missing from the daily rates below.
        fixture.exec(answer, {QStringLiteral("基礎理論"), 1, QStringLiteral("2023-09-02 10:00:00"), 1, 1e300,
                              QStringLiteral("2023-09-02")});
        // The category number here is the text "nan".
        fixture.exec(answer, {QStringLiteral("法務"), QStringLiteral("nan"), QStringLiteral("2023-09-03 10:00:00"), 2,
                              0, QStringLiteral("2023-09-03")});
        // Dates at year 1 and year 9999 test the far ends of the day numbering.
        fixture.exec(answer, {QStringLiteral("基礎理論"), 1, QStringLiteral("0001-01-01 10:00:00"), 1, 0,
                              QStringLiteral("0001-01-01")});
        fixture.exec(answer, {QStringLiteral("基礎理論"), 1, QStringLiteral("9999-12-31 10:00:00"), 1, 0,
                              QStringLiteral("9999-12-31")});
        ts::Window window(fixture);
        // Any error dialogs are joined into the failure message.
        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));

        window.showPage(window->TabSheet8);
        // The day whose rate is absurd is left out; the far days stay.
        QCOMPARE(pointsOf(window->DBChart2, "Series2"),
                 (QList<QPointF>{{day(1, 1, 1), 100}, {day(2023, 9, 1), 50}, {day(2023, 9, 3), 100},
                                 {day(9999, 12, 31), 100}}));
        // A null grab would mean the chart could not be drawn with days that far apart.
        QVERIFY(!window->DBChart2->grab().isNull());

        window.showPage(window->TabSheet9);
        // 基礎理論's rate is absurd and 法務's number is not a number.
        QCOMPARE(pointsOf(window->DBChart1, "Series3"), QList<QPointF>{});
        QVERIFY(!window->DBChart1->grab().isNull());
    }

    // ---- Gestures ----------------------------------------------------------

    void dailyChartZoomsRestoresAndSlidesAlongTheDaysOnly()
    {
        QList<ts::Answer> history;
        // Day d has d % 3 right and one wrong. Day 1 is 50, day 2 is about 66.7, and day 3 is 0.
        // Dates are zero-padded, for example 2023-09-05.
        for (int d = 1; d <= 20; ++d)
            history += answers(1, d % 3, 1, QStringLiteral("2023-09-%1 10:00:00").arg(d, 2, 10, QLatin1Char('0')));
        ts::Fixture fixture({ts::question(1)}, history);
        ts::Window window(fixture);
        // The window is shown and events are processed before any pixel is mapped, so the plot
        // area reflects the laid-out widget.
        window->show();
        window->PageControl1->setCurrentWidget(window->TabSheet8);
        QApplication::processEvents();
        QChartView *chart = window->DBChart2;
        QValueAxis *days = axis(chart, Qt::Horizontal);
        QValueAxis *left = axis(chart, Qt::Vertical, Qt::AlignLeft);
        const QPair<double, double> full{days->min(), days->max()};
        const QPair<double, double> rates{left->min(), left->max()};

        const QPoint from = inPlot(chart, 0.25, 0.3);
        const QPoint to = inPlot(chart, 0.5, 0.6);
        // The values under both drag ends are taken before the drag, while the view is still full.
        const QPointF low = gestures(chart)->valueAt(from);
        const QPointF high = gestures(chart)->valueAt(to);
        drag(chart, Qt::LeftButton, from, to);
        // A left drag zooms the days to the dragged span within 0.01, while the rate axis keeps
        // its exact range.
        QVERIFY(qAbs(days->min() - low.x()) < 0.01);
        QVERIFY(qAbs(days->max() - high.x()) < 0.01);
        QCOMPARE(qMakePair(left->min(), left->max()), rates);

        // Right button: the view slides, keeping its width.
        const double width = days->max() - days->min();
        // Days per pixel at the current zoom. Example: 10 days over 1000 pixels gives 0.01, so a
        // 100-pixel slide moves the view by 1 day.
        const double perPixel = width / chart->chart()->plotArea().width();
        const double before = days->min();
        drag(chart, Qt::RightButton, inPlot(chart, 0.5, 0.5), inPlot(chart, 0.5, 0.5) + QPoint(100, 0));
        // Dragging right moves the view toward earlier days by the dragged distance, within one
        // pixel's worth.
        QVERIFY(qAbs(days->min() - (before - 100 * perPixel)) < perPixel);
        QVERIFY(qAbs((days->max() - days->min()) - width) < 1e-9);
        QCOMPARE(qMakePair(left->min(), left->max()), rates);

        // Left button from right to left: the full view again.
        drag(chart, Qt::LeftButton, inPlot(chart, 0.7, 0.5), inPlot(chart, 0.3, 0.5));
        QCOMPARE(qMakePair(days->min(), days->max()), full);
    }

    void categoryChartZoomsBothWaysAndDoesNotSlide()
    {
        ts::Fixture fixture({ts::question(1)}, answers(1, 1, 1));
        ts::Window window(fixture);
        window->show();
        window->PageControl1->setCurrentWidget(window->TabSheet9);
        QApplication::processEvents();
        QChartView *chart = window->DBChart1;
        QValueAxis *rate = axis(chart, Qt::Horizontal);
        QValueAxis *category = axis(chart, Qt::Vertical);
        const QPair<double, double> fullRate{rate->min(), rate->max()};
        const QPair<double, double> fullCategory{category->min(), category->max()};

        // A right drag on this chart must leave the rate axis unchanged.
        drag(chart, Qt::RightButton, inPlot(chart, 0.5, 0.5), inPlot(chart, 0.8, 0.5));
        QCOMPARE(qMakePair(rate->min(), rate->max()), fullRate);

        const QPoint from = inPlot(chart, 0.2, 0.2);
        const QPoint to = inPlot(chart, 0.6, 0.5);
        const QPointF a = gestures(chart)->valueAt(from);
        const QPointF b = gestures(chart)->valueAt(to);
        drag(chart, Qt::LeftButton, from, to);
        // QTRY retries until its timeout, so an axis update that lands after the release still
        // passes.
        QTRY_VERIFY(qAbs(rate->min() - a.x()) < 0.01 && qAbs(rate->max() - b.x()) < 0.01);
        // The category axis runs downwards: the top of the drag is the smaller number.
        QTRY_VERIFY(qAbs(category->min() - a.y()) < 0.01 && qAbs(category->max() - b.y()) < 0.01);
        // The drag ends lower on the screen than it starts, so on the reversed axis it reads a
        // larger category number.
        QVERIFY(a.y() < b.y());

        // Right to left again restores both axes to their recorded full ranges.
        drag(chart, Qt::LeftButton, inPlot(chart, 0.6, 0.5), inPlot(chart, 0.2, 0.2));
        QTRY_COMPARE(qMakePair(rate->min(), rate->max()), fullRate);
        QTRY_COMPARE(qMakePair(category->min(), category->max()), fullCategory);
    }

    void aClickIsNoDrag()
    {
        ts::Fixture fixture({ts::question(1)}, answers(1, 1, 1));
        ts::Window window(fixture);
        window->show();
        window->PageControl1->setCurrentWidget(window->TabSheet8);
        QApplication::processEvents();
        QValueAxis *days = axis(window->DBChart2, Qt::Horizontal);
        const QPair<double, double> full{days->min(), days->max()};
        const QPoint at = inPlot(window->DBChart2, 0.5, 0.5);
        // A 2-pixel movement must count as a click and leave the day range unchanged.
        drag(window->DBChart2, Qt::LeftButton, at, at + QPoint(2, 0));
        QCOMPARE(qMakePair(days->min(), days->max()), full);
    }
};

// Creates the application and runs every slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestStatsCharts)
#include "test_stats_charts.moc"
