// A query: statement lines, named parameters and, once opened, the snapshot of
// its result. Parameters are always bound, never pasted into the text.
#pragma once

#include "db/dataset.h"

#include <QMap>

class QSqlQuery;

namespace db {

class Database;

class Query : public DataSet
{
    Q_OBJECT
public:
    explicit Query(Database &database, QObject *parent = nullptr);

    // Replacing a statement: close(), clear(), add() its lines, then open().
    void close();
    void clear();
    void add(const QString &line);
    QString sqlText() const { return m_lines.join(QLatin1Char('\n')); }

    // Binds a value to ":name" for the next open() or execute().
    void setParam(const QString &name, const QVariant &value);

    // Runs the statement and reads its whole result. On failure the query is
    // left closed and empty, and AppError carries the engine's message.
    void open();
    // Runs a statement without a result (an update). Throws AppError.
    void execute();

    // close(), clear(), add(statement), bind params, open() in one call.
    void replace(const QString &statement, const QMap<QString, QVariant> &params = {});

private:
    void prepareAndRun(QSqlQuery &query) const;

    Database &m_database;
    QStringList m_lines;
    QMap<QString, QVariant> m_params;
};

} // namespace db
