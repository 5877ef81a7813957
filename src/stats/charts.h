// The three charts: the correct rate per middle category (DBChart1), per
// answer day (DBChart2) and the minutes studied per day (DBChart3).
//
// The functions of the first half turn a query's rows into the points a
// series holds; the builders of the second half make the charts, which
// refill their series whenever their query is reopened.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <limits>

class QChartView;
class QDate;
class QWidget;
class QXYSeries;

namespace db {
class DataSet;
}

namespace stats {

// ---- Series data -----------------------------------------------------------

// Points with a text per point (the date of a dated point), sorted by
// ascending x; the y values play no part in the order.
struct LabelledPoints
{
    QList<QPointF> points;
    QStringList labels;
};

// The pass line of DBChart1: x 70 at the category positions 0 to 24.
QList<QPointF> passLinePoints();
// One point per middle category: x the rounded rate, y the category number.
// A rate outside 0 to 100 or a number that is no finite number (only a
// damaged or foreign file holds one) is left out.
QList<QPointF> categoryRatePoints(const db::DataSet &rows);
// One point per row: x the day number of the date column, y the value
// column, labelled with the date as shown on screen. Rows without a date and
// values outside lowest to highest (or not finite) are left out.
LabelledPoints datedPoints(const db::DataSet &rows, const QString &dateColumn, const QString &valueColumn,
                           double lowest = -std::numeric_limits<double>::max(),
                           double highest = std::numeric_limits<double>::max());

// The day number of a date: consecutive days differ by exactly 1.
double dayNumber(const QDate &date);
// A whole number with a comma between groups of three digits: 1,234.
QString withThousands(qint64 value);

// The range an axis must show so that lo and hi stand freePixels inside the
// ends of an axis pixels long.
QPair<double, double> rangeWithFreeSpace(double lo, double hi, double pixels, double freePixels);

// The top of the study-time axis and the distance of its labels: room above
// the largest bar for its mark, on a 1-2-5 step.
struct AxisScale
{
    double top;
    double step;
};
AxisScale studyAxisScale(double largest);

// Which of the labels at these ascending pixel positions are drawn: the
// first, then every one at least minDistance from the last one drawn.
QList<int> spacedLabels(const QList<double> &positions, double minDistance);
// Which of these horizontal extents (left, right), in ascending order, are
// drawn: the first, then every one that starts at least gap after the right
// end of the last one drawn.
QList<int> spacedSpans(const QList<QPair<double, double>> &spans, double gap);

// The study-time chart's bars and value marks, in pixels.
struct StudyBar
{
    QRectF body; // from the bar's top to the axis
    double cap;  // height of the cylinder's ellipses
    bool outlined;
};
struct ValueMark
{
    QRectF box;
    QString text;
};
struct StudyBars
{
    QList<StudyBar> bars;
    QList<ValueMark> marks;
};
// points: days and minutes, by ascending day; slot: the days of room for one
// bar; toPixel: a value point's place on the chart; markSize: the size of a
// mark's text. Bars are 15 % of their room wide, but at least a few pixels as
// long as they stay apart, and outlined only where the outline leaves their
// colour visible. Only bars in the plot area's width are given; of marks
// that would overlap only the first is kept (as with the date labels), and
// a mark at either edge is moved to stay inside the plot area.
StudyBars studyBars(const QList<QPointF> &points, double slot,
                    const std::function<QPointF(const QPointF &)> &toPixel, const QRectF &plot,
                    const std::function<QSizeF(const QString &)> &markSize);

// ---- The charts ------------------------------------------------------------

QChartView *buildCategoryChart(QWidget *page, db::DataSet *rows);
QChartView *buildDailyRateChart(QWidget *page, db::DataSet *rows);
QChartView *buildStudyTimeChart(QWidget *page, db::DataSet *rows);

// A series of a chart by its name (Series1, Series3, Series2, Series4,
// LineSeries2); null when the chart has none of that name.
QXYSeries *seriesNamed(const QChartView *chart, const QString &name);

} // namespace stats
