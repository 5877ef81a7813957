#include "db/table.h"

#include "db/database.h"
#include "db/encoding.h"
#include "db/error.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace db {

Table::Table(Database &database, QString tableName, QObject *parent)
    : DataSet(parent), m_database(database), m_tableName(std::move(tableName))
{
}

QString Table::quotedName() const
{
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
    cancel();
    m_pages.clear();
    QSqlQuery query(m_database.handle());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quotedName())))
        throw AppError(engineMessage(query.lastError()));
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    if (!query.exec(QStringLiteral("SELECT count(*), min(rowid), max(rowid) FROM %1").arg(quotedName())) ||
        !query.next())
        throw AppError(engineMessage(query.lastError()));
    m_count = query.value(0).toInt();
    m_firstRowId = m_count > 0 ? query.value(1).toLongLong() : 1;
    m_dense = m_count == 0 || query.value(2).toLongLong() - m_firstRowId + 1 == m_count;
    m_rowIds.clear();
    if (!m_dense) {
        if (!query.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quotedName())))
            throw AppError(engineMessage(query.lastError()));
        m_rowIds.reserve(m_count);
        while (query.next())
            m_rowIds.append(query.value(0).toLongLong());
        m_count = m_rowIds.size();
    }
    opened(std::move(columns));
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
    if (m_pages.size() >= kPageLimit)
        m_pages.clear();
    const int firstRow = index * kPageRows;
    const int lastRow = qMin(m_count, firstRow + kPageRows) - 1;
    QSqlQuery query(m_database.handle());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid").arg(quotedName())))
        throw AppError(engineMessage(query.lastError()));
    query.addBindValue(rowId(firstRow));
    query.addBindValue(rowId(lastRow));
    if (!query.exec())
        throw AppError(engineMessage(query.lastError()));
    QVector<QVector<QVariant>> rows;
    rows.reserve(lastRow - firstRow + 1);
    const int width = m_columns.size();
    while (query.next()) {
        QVector<QVariant> row(width);
        for (int i = 0; i < width; ++i)
            row[i] = query.value(i);
        rows.append(std::move(row));
    }
    if (query.lastError().isValid())
        throw AppError(engineMessage(query.lastError()));
    if (rows.size() != lastRow - firstRow + 1)
        throw AppError(QStringLiteral("表 %1 の行が読めません").arg(m_tableName));
    return *m_pages.insert(index, std::move(rows));
}

void Table::forgetPageOf(int row) { m_pages.remove(row / kPageRows); }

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
    if (m_pending.isEmpty()) {
        cancel();
        return;
    }
    QStringList names;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        names.append(QLatin1Char('"') + m_columns.at(it.key()) + QLatin1Char('"'));
    QSqlQuery query(m_database.handle());
    QString statement;
    if (m_state == State::Insert) {
        statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quotedName(), names.join(QLatin1Char(',')),
                             QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else {
        statement = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                        .arg(quotedName(), names.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?"));
    }
    if (!query.prepare(statement))
        throw AppError(engineMessage(query.lastError()));
    for (const QVariant &value : std::as_const(m_pending))
        query.addBindValue(value);
    if (m_state == State::Edit)
        query.addBindValue(rowId(m_current));
    if (!query.exec())
        throw AppError(engineMessage(query.lastError()));

    // The commit succeeded: bring the snapshot in line without re-reading it.
    if (m_state == State::Insert) {
        const qint64 id = query.lastInsertId().toLongLong();
        if (m_dense && m_count > 0 && id != m_firstRowId + m_count) {
            for (qint64 row = 0; row < m_count; ++row)
                m_rowIds.append(m_firstRowId + row);
            m_dense = false;
        }
        if (m_count == 0)
            m_firstRowId = id;
        if (!m_dense)
            m_rowIds.append(id);
        ++m_count;
        forgetPageOf(m_count - 1);
        cancel();
        emit rowsChanged();
        setCurrent(m_count - 1);
    } else {
        forgetPageOf(m_current);
        cancel();
        emit currentChanged();
    }
}

qint64 Table::rowId(int row) const
{
    const int index = row < 0 ? m_current : row;
    if (index < 0 || index >= m_count)
        return -1;
    return m_dense ? m_firstRowId + index : m_rowIds.at(index);
}

int Table::rowOfId(qint64 id) const
{
    if (!m_dense)
        return m_rowIds.indexOf(id);
    const qint64 row = id - m_firstRowId;
    return row >= 0 && row < m_count ? static_cast<int>(row) : -1;
}

void Table::first()
{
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
