/*
 * Turns query rows into sorted chart points and works out the pixel geometry of the study-time
 * chart. categoryRatePoints and datedPoints look up their columns by name, drop rows whose values
 * fall outside their ranges, and sort with a stable sort so rows sharing an x keep their query
 * order. studyAxisScale and rangeWithFreeSpace choose axis ranges. studyBars maps each point
 * through the caller's toPixel and markSize callbacks into bars and marks, then thins the marks
 * with spacedSpans, the same greedy rule spacedLabels applies to date labels.
 */
#include "stats/charts.h"

#include "db/dataset.h"
#include "db/encoding.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace stats {

QList<QPointF> passLinePoints()
{
    QList<QPointF> points;
    // The bound is inclusive, so the line has 25 points.
    for (int position = 0; position <= 24; ++position)
        points.append(QPointF(70, position));
    return points;
}

QList<QPointF> categoryRatePoints(const db::DataSet &rows)
{
    QList<QPointF> points;
    const int rate = rows.columnIndex(QStringLiteral("corate"));
    const int number = rows.columnIndex(QStringLiteral("category_number"));
    // A missing column gives an empty list rather than reading some other column.
    if (rate < 0 || number < 0)
        return points;
    for (int row = 0; row < rows.recordCount(); ++row) {
        const QPointF point(rows.value(row, rate).toDouble(), rows.value(row, number).toDouble());
        // The range test on x also rejects a NaN rate, since comparisons with NaN are false.
        if (point.x() >= 0 && point.x() <= 100 && std::isfinite(point.y()))
            points.append(point);
    }
    // Rows with equal rates keep their query order; y plays no part.
    std::stable_sort(points.begin(), points.end(),
                     [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    return points;
}

LabelledPoints datedPoints(const db::DataSet &rows, const QString &dateColumn, const QString &valueColumn,
                           double lowest, double highest)
{
    struct Dated
    {
        QPointF point;
        QString label;
    };
    QList<Dated> found;
    const int date = rows.columnIndex(dateColumn);
    const int value = rows.columnIndex(valueColumn);
    if (date >= 0 && value >= 0) {
        for (int row = 0; row < rows.recordCount(); ++row) {
            const QDate day = db::dateFromStorage(rows.value(row, date));
            const double y = rows.value(row, value).toDouble();
            // Comparisons with NaN are false: it is left out too.
            if (!day.isValid() || !(y >= lowest && y <= highest))
                continue;
            // The label is built from the stored value, not from the parsed date, and travels with
            // its point so the two stay paired through the sort.
            found.append({QPointF(dayNumber(day), y), db::displayText(dateColumn, rows.value(row, date))});
        }
    }
    // Points and labels are sorted together and only then split, so labels[i] always belongs to
    // points[i].
    std::stable_sort(found.begin(), found.end(),
                     [](const Dated &a, const Dated &b) { return a.point.x() < b.point.x(); });
    LabelledPoints result;
    for (const Dated &dated : found) {
        result.points.append(dated.point);
        result.labels.append(dated.label);
    }
    return result;
}

// The Julian day count keeps consecutive dates exactly 1 apart across month and year ends.
double dayNumber(const QDate &date) { return static_cast<double>(date.toJulianDay()); }

QString withThousands(qint64 value)
{
    // Commas go in from the right on the magnitude: "1234567" gets one at 4 ("1234,567"), then at
    // 1 ("1,234,567"), then stops at -2.
    QString digits = QString::number(value < 0 ? -value : value);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QPair<double, double> rangeWithFreeSpace(double lo, double hi, double pixels, double freePixels)
{
    const double usable = pixels - 2 * freePixels;
    // A plot with no usable pixels, or an empty or reversed range, is returned unchanged.
    if (usable <= 0 || hi <= lo)
        return {lo, hi};
    // Example: lo 0, hi 100, 220 pixels, 10 free. Usable is 200, so margin is 5 and the range is
    // -5 to 105. That is 110 units over 220 px, so 10 px equals 5 units.
    const double margin = freePixels * (hi - lo) / usable;
    return {lo - margin, hi + margin};
}

AxisScale studyAxisScale(double largest)
{
    // A zero, negative or NaN largest value gets a fixed axis of 10 with step 2.
    if (!(largest > 0))
        return {10, 2};
    const double wanted = largest * 1.15; // room for the mark above the bar
    const double rough = wanted / 5;
    // Example: largest 100 gives wanted 115, rough 23 and power 10. The factors give 10 and then
    // 20, both below 23, then 50, so the step is 50 and the top is ceil(2.3)·50 = 150.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough)
            break;
    }
    // Below one minute per step the step is raised to 1. For example, largest 2 gives 0.5, which
    // becomes 1, with top 3.
    step = std::max(step, 1.0);
    return {std::ceil(wanted / step) * step, step};
}

QList<int> spacedLabels(const QList<double> &positions, double minDistance)
{
    QList<QPair<double, double>> spans;
    for (double position : positions)
        spans.append({position, position + minDistance});
    return spacedSpans(spans, 0);
}

QList<int> spacedSpans(const QList<QPair<double, double>> &spans, double gap)
{
    QList<int> shown;
    for (int i = 0; i < spans.size(); ++i) {
        // The comparison is with the last span drawn, not the previous span, so a skipped span
        // never blocks the next one.
        if (shown.isEmpty() || spans.at(i).first >= spans.at(shown.last()).second + gap)
            shown.append(i);
    }
    return shown;
}

namespace {

// How wide a bar is drawn with room pixels for it, and whether outlined.
std::pair<double, bool> barWidth(double room)
{
    // Below this width a 2-pixel outline would cover the bar's colour.
    constexpr double kOutlinedFrom = 6;
    constexpr double kNarrowest = 4;
    // Room 50 gives 7.5 wide and outlined. Room 20 gives 4 and no outline. Room 5 gives 3, so a
    // narrow slot still leaves 40 % of its room as a gap.
    const double width = std::max(room * 0.15, std::min(kNarrowest, room * 0.6));
    return {width, width >= kOutlinedFrom};
}

} // namespace

StudyBars studyBars(const QList<QPointF> &points, double slot,
                    const std::function<QPointF(const QPointF &)> &toPixel, const QRectF &plot,
                    const std::function<QSizeF(const QString &)> &markSize)
{
    StudyBars result;
    for (const QPointF &point : points) {
        const QPointF top = toPixel(point);
        const QPointF base = toPixel(QPointF(point.x(), 0));
        // The room is measured in pixels at this bar's own day, so it follows the current zoom.
        const auto [width, outlined] = barWidth(toPixel(QPointF(point.x() + slot, 0)).x() - base.x());
        // A bar is skipped only when all of its width lies outside the plot.
        if (base.x() + width / 2 < plot.left() || base.x() - width / 2 > plot.right())
            continue; // outside the zoomed view
        const double cap = std::min(width * 0.4, 8.0);
        // Pixel y grows downward, so the height from top to base is positive for a value above 0.
        result.bars.append({QRectF(base.x() - width / 2, top.y(), width, base.y() - top.y()), cap, outlined});
        // Only a bar whose middle is in view carries a mark.
        if (base.x() < plot.left() || base.x() > plot.right())
            continue;
        const QString text = withThousands(qRound64(point.y()));
        QRectF box(QPointF(), markSize(text));
        // The mark sits centred over the bar, its bottom 3 px above the upper half of the cap.
        box.moveCenter(QPointF(base.x(), top.y() - cap / 2 - 3 - box.height() / 2));
        if (box.right() > plot.right())
            box.moveRight(plot.right());
        if (box.left() < plot.left())
            box.moveLeft(plot.left());
        // The left clamp comes after the right one, so a mark wider than the plot keeps its left
        // edge inside.
        if (box.top() < plot.top())
            box.moveTop(plot.top());
        result.marks.append({box, text});
    }
    QList<QPair<double, double>> spans;
    for (const ValueMark &mark : result.marks)
        spans.append({mark.box.left(), mark.box.right()});
    QList<ValueMark> kept;
    // Marks are in bar order, so ascending by day, and each needs a 2 px gap after the last kept
    // mark.
    for (int shown : spacedSpans(spans, 2))
        kept.append(result.marks.at(shown));
    result.marks = kept;
    return result;
}

} // namespace stats
