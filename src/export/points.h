// The points page's rules that need no widget: its filter statements and the
// points CSV file.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace points {

// Items of both radio groups, in this order.
QStringList filterItems();

// The statement of the filter over all questions for a radio item (0 to 3).
QString allStatement(int item);
// The statement of the filter within one middle category for a radio item;
// the category is bound to :category.
QString categoryStatement(int item);

// The header of the points file, written as it stands, and its columns.
extern const char *const kCsvHeader;
const QStringList &csvColumns();

// Writes the rows of the list in its order.
void writeCsv(const QString &path, const db::DataSet &pointsList);

} // namespace points
