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

void Table::open()
{
    cancel();
    QSqlQuery query(m_database.handle());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(quotedName())))
        throw AppError(engineMessage(query.lastError()));
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 1; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    QVector<QVector<QVariant>> rows;
    QVector<qint64> ids;
    while (query.next()) {
        ids.append(query.value(0).toLongLong());
        QVector<QVariant> row(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row[i] = query.value(i + 1);
        rows.append(std::move(row));
    }
    if (query.lastError().isValid())
        throw AppError(engineMessage(query.lastError()));
    m_rowIds = std::move(ids);
    setResult(std::move(columns), std::move(rows));
    DataSet::last();
}

void Table::close()
{
    cancel();
    m_rowIds.clear();
    clearResult();
}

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
        query.addBindValue(m_rowIds.at(m_current));
    if (!query.exec())
        throw AppError(engineMessage(query.lastError()));

    // The commit succeeded: bring the snapshot in line without re-reading.
    if (m_state == State::Insert) {
        QVector<QVariant> row(m_columns.size());
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            row[it.key()] = it.value();
        m_rows.append(std::move(row));
        m_rowIds.append(query.lastInsertId().toLongLong());
        cancel();
        emit rowsChanged();
        setCurrent(m_rows.size() - 1);
    } else {
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            m_rows[m_current][it.key()] = it.value();
        cancel();
        emit currentChanged();
    }
}

qint64 Table::rowId(int row) const
{
    const int index = row < 0 ? m_current : row;
    return index >= 0 && index < m_rowIds.size() ? m_rowIds.at(index) : -1;
}

int Table::rowOfId(qint64 id) const { return m_rowIds.indexOf(id); }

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
