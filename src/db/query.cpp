#include "db/query.h"

#include "db/database.h"
#include "db/error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

Query::Query(Database &database, QObject *parent) : DataSet(parent), m_database(database) {}

void Query::close() { clearResult(); }

void Query::clear()
{
    m_lines.clear();
    m_params.clear();
}

void Query::add(const QString &line) { m_lines.append(line); }

void Query::setParam(const QString &name, const QVariant &value) { m_params.insert(name, value); }

void Query::prepareAndRun(QSqlQuery &query) const
{
    query.setForwardOnly(true);
    if (!query.prepare(sqlText()))
        throw AppError(engineMessage(query.lastError()));
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        throw AppError(engineMessage(query.lastError()));
}

void Query::open()
{
    clearResult();
    QSqlQuery query(m_database.handle());
    prepareAndRun(query);
    const QSqlRecord record = query.record();
    QStringList columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    QVector<QVector<QVariant>> rows;
    while (query.next()) {
        QVector<QVariant> row(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row[i] = query.value(i);
        rows.append(std::move(row));
    }
    if (query.lastError().isValid())
        throw AppError(engineMessage(query.lastError()));
    setResult(std::move(columns), std::move(rows));
}

void Query::execute()
{
    QSqlQuery query(m_database.handle());
    prepareAndRun(query);
}

void Query::replace(const QString &statement, const QMap<QString, QVariant> &params)
{
    close();
    clear();
    add(statement);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        setParam(it.key(), it.value());
    open();
}

} // namespace db
