/*
 * Presents one SQLite table as a paged, editable data set. open() takes a snapshot: the column
 * names, the row count and the row ids, either as a gap-free run from m_firstRowId or as the list
 * m_rowIds. cell() and page() map a 0-based row position to its rowid and read 256-row pages into
 * a cache on demand. setField() collects a pending insert or edit that post() writes and then
 * folds into the snapshot without re-reading. Every navigation method calls post() first, and
 * rows()/restoreRows() let callers roll the snapshot back together with the database.
 */
#include "db/table.h"

#include "db/database.h"
#include "db/encoding.h"
#include "db/error.h"

#include "db/statement.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace db {

Table::Table(Database &database, QString tableName, QObject *parent)
    : DataSet(parent), m_database(database), m_tableName(std::move(tableName))
{
}

QString Table::quotedName() const
{
    // The copy is needed because replace() changes the string in place; embedded quotes are
    // doubled, so a"b becomes "a""b".
    QString name = m_tableName;
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

namespace {
// Rows read at once, and the most pages kept.
constexpr int kPageRows = 256;
constexpr int kPageLimit = 64;
} // namespace

void Table::open()
{
    // Drops any pending row from an earlier session, so the post() reached through navigation has
    // nothing to write.
    cancel();
    m_pages.clear();
    QStringList columns;
    {
        // A zero-row select yields only the column names.
        Statement shape(m_database, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quotedName()));
        for (int i = 0; i < shape.columnCount(); ++i)
            columns.append(shape.columnName(i));
    }
    // Counting alone lets SQLite count the b-tree's cells without reading the
    // rows, and min and max of the rowid alone are each one b-tree descent;
    // asked together in one statement they would read every row.
    Statement count(m_database, QStringLiteral("SELECT count(*) FROM %1").arg(quotedName()));
    count.step();
    m_count = count.value(0).toInt();
    Statement first(m_database, QStringLiteral("SELECT min(rowid) FROM %1").arg(quotedName()));
    first.step();
    Statement last(m_database, QStringLiteral("SELECT max(rowid) FROM %1").arg(quotedName()));
    last.step();
    // An empty table has a null min(rowid); 1 is used instead so the dense arithmetic stays
    // defined.
    m_firstRowId = m_count > 0 ? first.value(0).toLongLong() : 1;
    // The table is dense when the ids have no gaps: ids 1..5 with count 5 gives 5-1+1 == 5, while
    // ids 1,2,4 give 4 != 3 and fall back to the list.
    m_dense = m_count == 0 || last.value(0).toLongLong() - m_firstRowId + 1 == m_count;
    m_rowIds.clear();
    if (!m_dense) {
        Statement ids(m_database, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quotedName()));
        m_rowIds.reserve(m_count);
        while (ids.step())
            m_rowIds.append(ids.value(0).toLongLong());
        // The count is taken from the list, since rows may have changed between the separate
        // statements.
        m_count = m_rowIds.size();
    }
    opened(std::move(columns));
    // Calls the base last() directly, so the table opens on its last row without posting.
    DataSet::last();
}

void Table::close()
{
    cancel();
    m_rowIds.clear();
    m_pages.clear();
    m_count = 0;
    closed();
}

const QVector<QVector<QVariant>> &Table::page(int index) const
{
    auto found = m_pages.constFind(index);
    if (found != m_pages.cend())
        return *found;
    // A full cache is emptied wholesale rather than trimmed, so references from earlier calls must
    // not be held across calls.
    if (m_pages.size() >= kPageLimit)
        m_pages.clear();
    const int firstRow = index * kPageRows;
    // The last page can be short: with 600 rows, page 2 covers rows 512 to 599.
    const int lastRow = qMin(m_count, firstRow + kPageRows) - 1;
    Statement statement(m_database,
                        QStringLiteral("SELECT * FROM %1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid").arg(quotedName()));
    statement.bind(1, rowId(firstRow));
    statement.bind(2, rowId(lastRow));
    QVector<QVector<QVariant>> rows;
    rows.reserve(lastRow - firstRow + 1);
    while (statement.step())
        rows.append(statement.values());
    // A row count different from the snapshot's means rows were added or removed inside the range
    // by someone else.
    if (rows.size() != lastRow - firstRow + 1)
        throw AppError(QStringLiteral("表 %1 の行が読めません").arg(m_tableName));
    // The page is returned from the cache so the reference outlives this call.
    return *m_pages.insert(index, std::move(rows));
}

void Table::forEachRow(const std::function<void(const QVector<QVariant> &)> &visit) const
{
    if (m_count == 0)
        return;
    Statement statement(m_database,
                        QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid").arg(quotedName()));
    statement.bind(1, rowId(0));
    statement.bind(2, rowId(m_count - 1));
    int row = 0;
    // Rows are matched to the snapshot by position: a rowid that differs from the expected one is
    // skipped without advancing row.
    while (row < m_count && statement.step()) {
        // Rows another program added inside the range are not this snapshot's.
        if (statement.value(0).toLongLong() != rowId(row))
            continue;
        // Column 0 is the rowid and is dropped, so visitors see the same columns as cell().
        visit(statement.values(1));
        ++row;
    }
    // Fewer matches than m_count means a snapshot row is no longer readable.
    if (row != m_count)
        throw AppError(QStringLiteral("表 %1 の行が読めません").arg(m_tableName));
}

void Table::forgetPageOf(int row) { m_pages.remove(row / kPageRows); }

// Row 600 is read from page 2 at index 88.
QVariant Table::cell(int row, int column) const { return page(row / kPageRows).at(row % kPageRows).at(column); }

void Table::append()
{
    post();
    if (!m_active)
        throw AppError(QStringLiteral("表 %1 が開かれていません").arg(m_tableName));
    m_state = State::Insert;
    m_pending.clear();
}

void Table::edit()
{
    post();
    if (m_current < 0)
        throw AppError(QStringLiteral("表 %1 に編集する行がありません").arg(m_tableName));
    m_state = State::Edit;
    m_pending.clear();
}

void Table::setField(const QString &name, const QVariant &value)
{
    if (m_state == State::Browse)
        throw AppError(QStringLiteral("表 %1 は編集中ではありません").arg(m_tableName));
    // Values are keyed by column index, so setting a column twice keeps only the last value.
    const int column = requireColumn(name);
    QVariant stored = value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        stored = toStorage(value.toDate());
        break;
    case QMetaType::QTime:
        stored = toStorage(value.toTime());
        break;
    case QMetaType::QDateTime:
        stored = toStorage(value.toDateTime());
        break;
    default:
        break;
    }
    m_pending.insert(column, stored);
}

void Table::cancel()
{
    m_state = State::Browse;
    m_pending.clear();
}

void Table::post()
{
    if (m_state == State::Browse)
        return;
    // Entering Insert or Edit without setting any column writes nothing.
    if (m_pending.isEmpty()) {
        cancel();
        return;
    }
    QStringList names;
    // QMap iterates in column-index order; the same order is used for the names here and the
    // binding below, which keeps each ? paired with its value.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        names.append(QLatin1Char('"') + m_columns.at(it.key()) + QLatin1Char('"'));
    QString text;
    if (m_state == State::Insert) {
        text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(quotedName(), names.join(QLatin1Char(',')),
                        QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else {
        text = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                   .arg(quotedName(), names.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?"));
    }
    Statement statement(m_database, text);
    int position = 0;
    for (const QVariant &value : std::as_const(m_pending))
        statement.bind(++position, value);
    if (m_state == State::Edit)
        statement.bind(++position, rowId(m_current));
    statement.step();

    // The commit succeeded: bring the snapshot in line without re-reading it.
    if (m_state == State::Insert) {
        const qint64 id = statement.lastInsertRowId();
        // A new id that does not follow the last one (for example 10 after rows 1 to 5) ends the
        // gap-free run. Ids 1 to 5 are written into the list first, and 10 is appended after them.
        if (m_dense && m_count > 0 && id != m_firstRowId + m_count) {
            for (qint64 row = 0; row < m_count; ++row)
                m_rowIds.append(m_firstRowId + row);
            m_dense = false;
        }
        // An empty table takes its first id from the insert and stays dense.
        if (m_count == 0)
            m_firstRowId = id;
        if (!m_dense)
            m_rowIds.append(id);
        ++m_count;
        // The cached last page may predate the new row, so it is dropped and read again.
        forgetPageOf(m_count - 1);
        // The state returns to Browse before the signals, so handlers see a table that is not
        // editing.
        cancel();
        emit rowsChanged();
        setCurrent(m_count - 1);
    } else {
        // The edited row's page holds the old values, so it is dropped.
        forgetPageOf(m_current);
        cancel();
        emit currentChanged();
    }
}

Table::Rows Table::rows() const { return {m_count, m_current, m_firstRowId, m_dense, int(m_rowIds.size())}; }

void Table::restoreRows(const Rows &rows)
{
    cancel();
    m_count = rows.count;
    m_firstRowId = rows.firstRowId;
    m_dense = rows.dense;
    // Truncating drops exactly the ids appended by posts since rows() was taken.
    m_rowIds.resize(rows.listedIds);
    m_pages.clear();
    m_current = rows.current;
    emit rowsChanged();
    emit currentChanged();
}

qint64 Table::rowId(int row) const
{
    // Out-of-range positions, including -1 with no current row, give -1 instead of throwing.
    const int index = row < 0 ? m_current : row;
    if (index < 0 || index >= m_count)
        return -1;
    return m_dense ? m_firstRowId + index : m_rowIds.at(index);
}

int Table::rowOfId(qint64 id) const
{
    if (!m_dense)
        return m_rowIds.indexOf(id);
    // With m_firstRowId 100, id 103 maps to row 3.
    const qint64 row = id - m_firstRowId;
    return row >= 0 && row < m_count ? static_cast<int>(row) : -1;
}

void Table::first()
{
    // Each move first commits or drops the pending row.
    post();
    DataSet::first();
}

void Table::prior()
{
    post();
    DataSet::prior();
}

void Table::next()
{
    post();
    DataSet::next();
}

void Table::last()
{
    post();
    DataSet::last();
}

void Table::moveTo(int row)
{
    post();
    DataSet::moveTo(row);
}

} // namespace db
