// The slow-answer fill and the CSV file of the answer history.
#include "export/history.h"

#include "db/dataset.h"
#include "db/encoding.h"
#include "export/csv.h"

#include <QTime>

namespace history {

const char *const kCsvHeader =
    "試験,問題,中分類,中分類番号,大分類,キーワード,解答,判定,解答日時,ID,正解0不正解1,解答日,解答時間";

// A selected row never gets a fill. A missing or unreadable time counts as 0:00:00, so it is never
// slow. The test is strict, so 0:01:29 stays plain and 0:01:30 turns orange.
QColor slowAnswerFill(const QVariant &ansTime, bool selectedRow)
{
    if (selectedRow)
        return QColor();
    QTime time = db::timeFromStorage(ansTime);
    if (!time.isValid())
        time = QTime(0, 0);
    return time > QTime(0, 1, 29) ? kSlowAnswerColor : QColor();
}

void writeCsv(const QString &path, const db::DataSet &historyTable)
{
    // The table's own column list is used, so the file holds every column in table order under the
    // fixed header.
    csv::writeDataSet(path, QString::fromUtf8(kCsvHeader), historyTable, historyTable.columns());
}

} // namespace history
