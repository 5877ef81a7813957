// The answer-history page's rules that need no widget: the slow-answer fill
// of its grid and the history CSV file.
#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

namespace db {
class DataSet;
}

namespace history {

// Orange fill of slow answers and of the legend beside the grid.
inline const QColor kSlowAnswerColor = QColor(247, 80, 0);

// The fill of a history-grid cell: orange when the row's ans_time is later
// than 0:01:29 (a missing time counts as 0:00:00), none for the selected row,
// which keeps the grid's selection colours.
QColor slowAnswerFill(const QVariant &ansTime, bool selectedRow);

// The header of the history file, written as it stands.
extern const char *const kCsvHeader;

// Writes every row of the history, every column in table order.
void writeCsv(const QString &path, const db::DataSet &historyTable);

} // namespace history
