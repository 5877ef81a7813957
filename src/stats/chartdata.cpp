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
    for (int position = 0; position <= 24; ++position)
        points.append(QPointF(70, position));
    return points;
}

QList<QPointF> categoryRatePoints(const db::DataSet &rows)
{
    QList<QPointF> points;
    const int rate = rows.columnIndex(QStringLiteral("corate"));
    const int number = rows.columnIndex(QStringLiteral("category_number"));
    if (rate < 0 || number < 0)
        return points;
    for (int row = 0; row < rows.recordCount(); ++row)
        points.append(QPointF(rows.value(row, rate).toDouble(), rows.value(row, number).toDouble()));
    std::stable_sort(points.begin(), points.end(),
                     [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    return points;
}

LabelledPoints datedPoints(const db::DataSet &rows, const QString &dateColumn, const QString &valueColumn)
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
            if (!day.isValid())
                continue;
            found.append({QPointF(dayNumber(day), rows.value(row, value).toDouble()),
                          db::displayText(dateColumn, rows.value(row, date))});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Dated &a, const Dated &b) { return a.point.x() < b.point.x(); });
    LabelledPoints result;
    for (const Dated &dated : found) {
        result.points.append(dated.point);
        result.labels.append(dated.label);
    }
    return result;
}

double dayNumber(const QDate &date) { return static_cast<double>(date.toJulianDay()); }

QString withThousands(qint64 value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QPair<double, double> rangeWithFreeSpace(double lo, double hi, double pixels, double freePixels)
{
    const double usable = pixels - 2 * freePixels;
    if (usable <= 0 || hi <= lo)
        return {lo, hi};
    const double margin = freePixels * (hi - lo) / usable;
    return {lo - margin, hi + margin};
}

AxisScale studyAxisScale(double largest)
{
    if (!(largest > 0))
        return {10, 2};
    const double wanted = largest * 1.15; // room for the mark above the bar
    const double rough = wanted / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough)
            break;
    }
    step = std::max(step, 1.0);
    return {std::ceil(wanted / step) * step, step};
}

QList<int> spacedLabels(const QList<double> &positions, double minDistance)
{
    QList<int> shown;
    for (int i = 0; i < positions.size(); ++i) {
        if (shown.isEmpty() || positions.at(i) - positions.at(shown.last()) >= minDistance)
            shown.append(i);
    }
    return shown;
}

} // namespace stats
