/*
 * Builds and maintains four summary tables over the answer history. For each Summary,
 * creationStatements yields a table keyed by its group columns, an index on those columns and a
 * GROUP BY fill from the history. It then adds three triggers whose bodies count one history row
 * in or out of every summary. ensureSummaries runs all of this in a single transaction unless all
 * three triggers already exist, and it creates the rate-order index either way.
 */
#include "db/summary.h"

#include "db/database.h"
#include "db/error.h"
#include "db/sql_text.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace db {

namespace {

struct Summary
{
    const char *table;
    // The order of the keys is the column order of the table, of its index and of its GROUP BY.
    QStringList keys; // history columns the rows are grouped by
};

const Summary kSummaries[] = {
    {kSummaryByQuestion, {"ID", "EXAM_NAME", "NUMBER", "CATEGORY", "KEYWORD"}},
    {kSummaryByCategory, {"category_number", "CATEGORY_main", "CATEGORY"}},
    {kSummaryByExam, {"EXAM_NAME"}},
    {kSummaryByDay, {"study_date"}},
};

const char *const kHistory = "\"qbank:qbrecord\"";

// "a IS NEW.a AND b IS NEW.b": IS makes two nulls one group, as GROUP BY does.
QString sameGroup(const Summary &summary, const QString &row)
{
    QStringList terms;
    for (const QString &key : summary.keys)
        terms.append(QStringLiteral("%1 IS %2.%1").arg(key, row));
    return terms.join(QStringLiteral(" AND "));
}

// For the keys ID and KEYWORD and the row NEW, this gives "NEW.ID,NEW.KEYWORD", the values a new
// group row takes.
QString prefixed(const QStringList &keys, const QString &row)
{
    QStringList values;
    for (const QString &key : keys)
        values.append(row + QLatin1Char('.') + key);
    return values.join(QLatin1Char(','));
}

// The statements a trigger runs to count a history row in (+1) or out (-1).
QString countRow(const Summary &summary, const QString &row, int sign)
{
    QString body;
    if (sign > 0) {
        // A group seen for the first time first gets a row of zeros, so the UPDATE below has a row
        // to add to.
        body += QStringLiteral("INSERT INTO %1 (%2, rows, answers, wrong) SELECT %3, 0, 0, 0"
                               " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %4);\n")
                    .arg(QString::fromLatin1(summary.table), summary.keys.join(QLatin1Char(',')),
                         prefixed(summary.keys, row), sameGroup(summary, row));
    }
    const QString op = sign > 0 ? QStringLiteral("+") : QStringLiteral("-");
    // The comparison (ID IS NOT NULL) is 1 or 0, so only an answered row adds an answer. A NEW row
    // with an ID and MIS 1 adds 1 to rows, to answers and to wrong.
    body += QStringLiteral("UPDATE %1 SET rows = rows %2 1, answers = answers %2 (%3.ID IS NOT NULL),"
                           " wrong = wrong %2 IFNULL(%3.MIS, 0) WHERE %4;\n")
                .arg(QString::fromLatin1(summary.table), op, row, sameGroup(summary, row));
    // A group whose last history row is counted out is deleted, not left at zero.
    if (sign < 0)
        body += QStringLiteral("DELETE FROM %1 WHERE rows = 0 AND %2;\n")
                    .arg(QString::fromLatin1(summary.table), sameGroup(summary, row));
    return body;
}

QStringList creationStatements()
{
    QStringList statements;
    QString inserted, deleted;
    for (const Summary &summary : kSummaries) {
        const QString table = QString::fromLatin1(summary.table);
        statements.append(QStringLiteral("CREATE TABLE %1 (%2, rows INTEGER NOT NULL, answers INTEGER NOT NULL,"
                                         " wrong INTEGER NOT NULL)")
                              .arg(table, summary.keys.join(QLatin1Char(','))));
        statements.append(QStringLiteral("CREATE INDEX %1_group ON %1 (%2)").arg(table, summary.keys.join(QLatin1Char(','))));
        // total(MIS) gives 0.0 for a group with no MIS values where sum would give null, matching
        // IFNULL(MIS, 0) in the triggers.
        statements.append(QStringLiteral("INSERT INTO %1 (%2, rows, answers, wrong) SELECT %2, count(*), count(ID),"
                                         " total(MIS) FROM %3 GROUP BY %2")
                              .arg(table, summary.keys.join(QLatin1Char(',')), db::sqlText(kHistory)));
        inserted += countRow(summary, QStringLiteral("NEW"), +1);
        deleted += countRow(summary, QStringLiteral("OLD"), -1);
    }
    const QString history = db::sqlText(kHistory);
    // One trigger per kind of change covers all four summaries, running their statements in
    // kSummaries order.
    statements.append(QStringLiteral("CREATE TRIGGER history_inserted AFTER INSERT ON %1 BEGIN\n%2END").arg(history, inserted));
    statements.append(QStringLiteral("CREATE TRIGGER history_deleted AFTER DELETE ON %1 BEGIN\n%2END").arg(history, deleted));
    // An update counts the OLD row out before the NEW row in, so a row that the update moves to
    // another group leaves the first group and joins the second.
    statements.append(
        QStringLiteral("CREATE TRIGGER history_updated AFTER UPDATE ON %1 BEGIN\n%2%3END").arg(history, deleted, inserted));
    return statements;
}

} // namespace

namespace {

// The per-question rates after an answer come in the order of their rate,
// correct count, category and ID; this index holds them in that order, so
// the list is read without sorting it at every answer.
const char *const kRateOrderIndex =
    "CREATE INDEX IF NOT EXISTS history_by_question_rate ON history_by_question"
    " (CAST((1-CAST(wrong AS REAL)/answers)*100 AS INTEGER), answers-wrong, CATEGORY, ID,"
    " EXAM_NAME, NUMBER, KEYWORD, answers, wrong)";

// IF NOT EXISTS makes this do nothing where the index is already there, which is why it can run on
// every call.
void ensureRateOrderIndex(QSqlQuery &query)
{
    if (!query.exec(db::sqlText(kRateOrderIndex)))
        throw AppError(engineMessage(query.lastError()));
}

} // namespace

void ensureSummaries(QSqlDatabase &database)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN"
                                   " ('history_inserted', 'history_deleted', 'history_updated')")) ||
        !query.next())
        throw AppError(engineMessage(query.lastError()));
    // When all three triggers are present, the summaries are taken as built. With fewer, the
    // tables and triggers are all dropped and rebuilt from the history.
    if (query.value(0).toInt() == 3) {
        query.finish();
        ensureRateOrderIndex(query);
        return;
    }
    query.finish();
    if (!database.transaction())
        throw AppError(engineMessage(database.lastError()));
    QStringList statements;
    for (const Summary &summary : kSummaries)
        statements.append(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QString::fromLatin1(summary.table)));
    for (const char *trigger : {"history_inserted", "history_deleted", "history_updated"})
        statements.append(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QString::fromLatin1(trigger)));
    statements += creationStatements();
    statements.append(db::sqlText(kRateOrderIndex));
    for (const QString &statement : std::as_const(statements)) {
        if (!query.exec(statement)) {
            const QString reason = engineMessage(query.lastError());
            database.rollback();
            throw AppError(reason);
        }
    }
    if (!database.commit()) {
        // The reason is read before the rollback, since the rollback's own outcome could otherwise
        // replace the database's last error.
        const QString reason = engineMessage(database.lastError());
        database.rollback();
        throw AppError(reason);
    }
}

} // namespace db
