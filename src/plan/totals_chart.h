// The small chart of the plan view: each finished mock exam's total, oldest
// first, against the pass line of 600.
#pragma once

#include <QList>
#include <QPointF>
#include <QRect>

class QChartView;
class QWidget;

namespace db {
class DataSet;
}

namespace plan {

// One point per finished exam: x its number (1 for the oldest), y its total.
QList<QPointF> totalPoints(const db::DataSet &rows);

// The chart, refilled whenever rows (the past results) are reopened.
QChartView *buildTotalsChart(QWidget *parent, db::DataSet *rows, const QRect &place);

} // namespace plan
