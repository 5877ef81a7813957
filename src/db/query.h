// A query: statement lines, named parameters and, once opened, the snapshot of
// its result. Parameters are always bound, never pasted into the text.
#pragma once

#include "db/dataset.h"

#include <QMap>

namespace db {

class Database;

// Columns of whole question rows that a query reads only when they are shown:
// the long texts and the figures never change, so reading them later by the
// question's ID gives the values they had when the result was opened.
struct DeferredColumns
{
    QString table;       // the questions table
    QString key;         // its key column
    QStringList eager;   // columns read with every row
    QStringList deferred; // columns read on demand
};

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
    // The same with execute(), for an update.
    void replaceAndExecute(const QString &statement, const QMap<QString, QVariant> &params);

    // Statements of the form "SELECT * … FROM <table> …" then read the
    // deferred columns only when a row's value is asked for.
    void setDeferredColumns(DeferredColumns columns);
    // The statement open() runs for the current text.
    QString effectiveSql() const;

    int recordCount() const override { return m_rows.size(); }

protected:
    QVariant cell(int row, int column) const override;

private:
    void setStatement(const QString &statement, const QMap<QString, QVariant> &params);
    void fetchDeferred(int row) const;

    Database &m_database;
    QStringList m_lines;
    QMap<QString, QVariant> m_params;
    QVector<QVector<QVariant>> m_rows;

    DeferredColumns m_deferred;
    int m_firstDeferred = -1; // column index of the first deferred column
    int m_keyColumn = -1;
    mutable QHash<qint64, QVector<QVariant>> m_deferredCache;
};

} // namespace db
