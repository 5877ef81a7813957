/*
 * Runs its statement through Statement, copies every result row into m_rows, and serves cells from
 * that snapshot. With deferred columns set and a text of the form "SELECT * … FROM <table>",
 * effectiveSql replaces the star with the eager columns. open then lists the deferred names right
 * after the eager ones, and cell maps indices around them, fetching deferred values in batches by
 * key into m_deferredCache. setStatement resets the lines and parameters; replace and
 * replaceAndExecute follow it with open or execute.
 */
#include "db/query.h"

#include "db/database.h"
#include "db/error.h"
#include "db/statement.h"

#include <QRegularExpression>

namespace db {

namespace {
// Rows whose deferred columns are read together, and the most kept at once.
constexpr int kDeferredBatch = 64;
constexpr int kDeferredCacheLimit = 4096;
} // namespace

Query::Query(Database &database, QObject *parent) : DataSet(parent), m_database(database) {}

void Query::close()
{
    m_rows.clear();
    m_deferredCache.clear();
    closed();
}

void Query::clear()
{
    m_lines.clear();
    m_params.clear();
}

void Query::add(const QString &line) { m_lines.append(line); }

void Query::setParam(const QString &name, const QVariant &value) { m_params.insert(name, value); }

void Query::setDeferredColumns(DeferredColumns columns) { m_deferred = std::move(columns); }

QString Query::effectiveSql() const
{
    const QString text = sqlText();
    if (m_deferred.table.isEmpty())
        return text;
    // "SELECT *" (optionally followed by computed columns) from the table.
    const QRegularExpression wholeRows(
        QStringLiteral("^(\\s*select\\s+)\\*(\\s*(?:,[^;]*?)?\\s+from\\s+%1\\b)")
            .arg(QRegularExpression::escape(m_deferred.table)),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = wholeRows.match(text);
    if (!match.hasMatch())
        return text;
    // "SELECT *, x FROM QBANK" becomes "SELECT " + the eager names joined by commas + ", x FROM
    // QBANK".
    return match.captured(1) + m_deferred.eager.join(QLatin1Char(',')) + text.mid(match.capturedStart(2));
}

void Query::open()
{
    // Closing first leaves the query closed and empty if the statement or a bind throws. Rows
    // gather in a local list and reach m_rows only after the last step.
    close();
    const QString text = effectiveSql();
    // Deferring is on only when the pattern matched and the text changed.
    const bool deferring = text != sqlText();
    Statement statement(m_database, text);
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        statement.bind(it.key(), it.value());
    const int width = statement.columnCount();
    QStringList columns;
    for (int i = 0; i < width; ++i)
        columns.append(statement.columnName(i));
    QVector<QVector<QVariant>> rows;
    while (statement.step())
        rows.append(statement.values());
    m_firstDeferred = -1;
    m_keyColumn = -1;
    if (deferring) {
        // The deferred columns stand with the table's own, before any
        // computed column of the statement.
        m_keyColumn = columns.indexOf(m_deferred.key);
        // The eager columns are the first ones the statement returns. With 11 eager and 6 deferred
        // names, columns 0–10 are eager, 11–16 deferred, and 17 on are computed.
        m_firstDeferred = m_deferred.eager.size();
        for (int i = 0; i < m_deferred.deferred.size(); ++i)
            columns.insert(m_firstDeferred + i, m_deferred.deferred.at(i));
    }
    m_rows = std::move(rows);
    opened(std::move(columns));
}

QVariant Query::cell(int row, int column) const
{
    if (m_firstDeferred < 0 || column < m_firstDeferred)
        return m_rows.at(row).at(column);
    // A computed column is stored 6 places lower (in the example, column 17 is stored at 11), as
    // the deferred columns are not in the row.
    if (column >= m_firstDeferred + m_deferred.deferred.size())
        return m_rows.at(row).at(column - m_deferred.deferred.size());
    const qint64 key = m_rows.at(row).at(m_keyColumn).toLongLong();
    auto found = m_deferredCache.constFind(key);
    if (found == m_deferredCache.cend()) {
        fetchDeferred(row);
        found = m_deferredCache.constFind(key);
        // A key the table no longer holds yields null.
        if (found == m_deferredCache.cend())
            return QVariant();
    }
    return found->at(column - m_firstDeferred);
}

void Query::fetchDeferred(int row) const
{
    // The cache is emptied whole once it passes the limit, not trimmed.
    if (m_deferredCache.size() > kDeferredCacheLimit)
        m_deferredCache.clear();
    // The rows around the one asked for, as a grid or an export moves on.
    const int first = qMax(0, row - kDeferredBatch / 4);
    const int last = qMin(m_rows.size(), first + kDeferredBatch);
    QStringList marks;
    QVariantList keys;
    for (int i = first; i < last; ++i) {
        const QVariant key = m_rows.at(i).at(m_keyColumn);
        // Keys already cached are skipped, with one placeholder per key asked for.
        if (!m_deferredCache.contains(key.toLongLong())) {
            keys.append(key);
            marks.append(QStringLiteral("?"));
        }
    }
    // Names come from m_deferred and are pasted into the text; the keys are bound by position from
    // 1.
    Statement statement(m_database, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                        .arg(m_deferred.key, m_deferred.deferred.join(QLatin1Char(',')),
                                             m_deferred.table, marks.join(QLatin1Char(','))));
    for (int i = 0; i < keys.size(); ++i)
        statement.bind(i + 1, keys.at(i));
    while (statement.step())
        m_deferredCache.insert(statement.value(0).toLongLong(), statement.values(1));
}

void Query::execute()
{
    // execute runs the plain text without deferral and leaves the snapshot as it is.
    Statement statement(m_database, sqlText());
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        statement.bind(it.key(), it.value());
    // Steps to the end, discarding any rows.
    while (statement.step()) {
    }
}

void Query::setStatement(const QString &statement, const QMap<QString, QVariant> &params)
{
    // Clearing drops the parameters of the previous statement, so only the given ones are bound.
    close();
    clear();
    add(statement);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        setParam(it.key(), it.value());
}

void Query::replace(const QString &statement, const QMap<QString, QVariant> &params)
{
    setStatement(statement, params);
    open();
}

void Query::replaceAndExecute(const QString &statement, const QMap<QString, QVariant> &params)
{
    setStatement(statement, params);
    execute();
}

} // namespace db
