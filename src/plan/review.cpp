#include "plan/review.h"

#include "db/database.h"
#include "db/encoding.h"
#include "db/sql_text.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <QStringList>

namespace plan {

namespace {

const char *const kTriggers[] = {"review_inserted", "review_updated", "review_deleted"};

const char *const kPresent =
    "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = 'review_state')"
    " OR (type = 'trigger' AND name IN ('review_inserted', 'review_updated', 'review_deleted'))";

// due_day is the due day without the exam date; the index serves both the
// count of the due questions and their order.
const char *const kCreateTable =
    "CREATE TABLE review_state (question_id INTEGER PRIMARY KEY, streak INTEGER NOT NULL,"
    " last_day DATE NOT NULL, due_day DATE NOT NULL)";
const char *const kCreateIndex = "CREATE INDEX review_state_due ON review_state (due_day, streak, question_id, last_day)";

// Whether an index of the history leads with ID (the builder's does).
const char *const kHistoryIdIndexed =
    "SELECT count(*) FROM pragma_index_list('qbank:qbrecord') AS l, pragma_index_info(l.name) AS i"
    " WHERE l.partial = 0 AND i.seqno = 0 AND i.name = 'ID' COLLATE NOCASE";
const char *const kCreateHistoryIdIndex = "CREATE INDEX IF NOT EXISTS review_history_id ON \"qbank:qbrecord\" (ID)";

// The state of the questions whose history rows satisfy %1, in one pass:
// the rows of each question from its last answer backwards, each with the
// number of wrong answers from the last one up to it; the rows that have
// none are the right answers after the last wrong one. History rows of an
// ID the bank does not have give no state: such a question cannot be
// loaded, so it is never due. A last day so late that its due day falls
// past the calendar's end (an edited file) is due on the last day there is,
// so the row that caused it is still stored. %3 is "ID" where one question is recomputed
// (a lookup of its row) and "+ID" for the whole history: the bank's IDs are
// then read from an index, a few pages, and no question row is read.
const char *const kStateOfQuestions =
    "INSERT INTO review_state (question_id, streak, last_day, due_day)"
    " SELECT question_id, streak, last_day, ifnull(date(last_day, '+' || %2 || ' days'), '9999-12-31') FROM ("
    "  SELECT question_id, max(CASE WHEN position = 1 THEN day END) AS last_day,"
    "   count(DISTINCT CASE WHEN wrong_since = 0 THEN day END) AS streak FROM ("
    "    SELECT question_id, day, row_number() OVER latest_first AS position,"
    "     sum(wrong) OVER latest_first AS wrong_since FROM ("
    "      SELECT ID AS question_id, coalesce(date(study_date), date(DATE_TIME)) AS day,"
    "       coalesce(DATE_TIME, '') AS moment, rowid AS appended, ifnull(MIS, 0) <> 0 AS wrong"
    "      FROM \"qbank:qbrecord\" WHERE %1)"
    "    WHERE day IS NOT NULL"
    "    WINDOW latest_first AS (PARTITION BY question_id ORDER BY day DESC, moment DESC, appended DESC"
    "     ROWS UNBOUNDED PRECEDING))"
    "  GROUP BY question_id)"
    " WHERE question_id IN (SELECT %3 FROM qbank)";

// The due day with the exam date, and only for the rows that can be due:
// with the exam ahead, a due day on or after it moves to the day before it
// unless the question was answered on that day, so those rows come due only
// when the exam is tomorrow (:bound is then open).
const char *const kDue =
    "(SELECT question_id, streak, CASE WHEN :exam > :today AND due_day >= :exam AND last_day < date(:exam, '-1 day')"
    " THEN date(:exam, '-1 day') ELSE due_day END AS due FROM review_state WHERE due_day <= :bound)";

// review_state holds only questions of the bank (which the program never
// changes), so the count after every answer reads nothing else: a range of
// its index.
const char *const kCounts =
    "SELECT count(CASE WHEN due = :today THEN 1 END), count(CASE WHEN due < :today THEN 1 END)"
    " FROM %1 WHERE due <= :today";
const char *const kQuestions =
    "SELECT * FROM qbank JOIN %1 ON ID = question_id WHERE due <= :today ORDER BY due, streak, ID";

void run(const db::Database &database, const QString &text)
{
    db::Statement statement(database, text);
    while (statement.step()) {
    }
}

qint64 count(const db::Database &database, const char *text)
{
    db::Statement statement(database, db::sqlText(text));
    statement.step();
    return statement.value(0).toLongLong();
}

// "CASE min(streak, 6) WHEN 0 THEN 1 … END": the interval of a streak.
QString intervalCase()
{
    QString text = QStringLiteral("CASE min(streak, %1)").arg(kReviewIntervals.size() - 1);
    for (size_t streak = 0; streak < kReviewIntervals.size(); ++streak)
        text += QStringLiteral(" WHEN %1 THEN %2").arg(streak).arg(kReviewIntervals[streak]);
    return text + QStringLiteral(" END");
}

QString stateOf(const QString &condition, const QString &bankId)
{
    return db::sqlText(kStateOfQuestions).arg(condition, intervalCase(), bankId);
}

// The trigger statements that recompute one question (NEW.ID or OLD.ID).
QString recompute(const QString &question)
{
    return QStringLiteral("DELETE FROM review_state WHERE question_id = %1;\n%2;\n")
        .arg(question, stateOf(QStringLiteral("ID = ") + question, QStringLiteral("ID")));
}

QMap<QString, QVariant> dueParams(const QDate &today, const QDate &examDate)
{
    const bool examTomorrow = examDate.isValid() && examDate == today.addDays(1);
    return {{QStringLiteral("today"), db::toStorage(today)},
            {QStringLiteral("exam"), examDate.isValid() ? QVariant(db::toStorage(examDate)) : QVariant()},
            {QStringLiteral("bound"), examTomorrow ? QStringLiteral("9999-12-31") : db::toStorage(today)}};
}

} // namespace

int reviewInterval(int streak)
{
    return kReviewIntervals[qBound<size_t>(0, streak, kReviewIntervals.size() - 1)];
}

void ensureReviewTable(const db::Database &database)
{
    if (count(database, kPresent) == 4)
        return;
    db::Transaction transaction(database);
    run(database, QStringLiteral("DROP TABLE IF EXISTS review_state"));
    for (const char *trigger : kTriggers)
        run(database, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QString::fromLatin1(trigger)));
    if (count(database, kHistoryIdIndexed) == 0)
        run(database, db::sqlText(kCreateHistoryIdIndex));
    run(database, db::sqlText(kCreateTable));
    run(database, stateOf(QStringLiteral("ID IS NOT NULL"), QStringLiteral("+ID")));
    run(database, db::sqlText(kCreateIndex));
    const QString history = QStringLiteral("\"qbank:qbrecord\"");
    run(database, QStringLiteral("CREATE TRIGGER review_inserted AFTER INSERT ON %1 BEGIN\n%2END")
                      .arg(history, recompute(QStringLiteral("NEW.ID"))));
    run(database, QStringLiteral("CREATE TRIGGER review_deleted AFTER DELETE ON %1 BEGIN\n%2END")
                      .arg(history, recompute(QStringLiteral("OLD.ID"))));
    // Any change may move a row to another question, day or outcome, or
    // reorder the question's answers.
    run(database, QStringLiteral("CREATE TRIGGER review_updated AFTER UPDATE ON %1 BEGIN\n%2%3END")
                      .arg(history, recompute(QStringLiteral("OLD.ID")), recompute(QStringLiteral("NEW.ID"))));
    transaction.commit();
}

ReviewCounts reviewCounts(const db::Database &database, const QDate &today, const QDate &examDate)
{
    db::Statement statement(database, db::sqlText(kCounts).arg(db::sqlText(kDue)));
    const QMap<QString, QVariant> params = dueParams(today, examDate);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement.bind(it.key(), it.value());
    ReviewCounts counts;
    if (statement.step()) {
        counts.dueToday = statement.value(0).toLongLong();
        counts.overdue = statement.value(1).toLongLong();
    }
    return counts;
}

selection::Statement reviewQuestions(const QDate &today, const QDate &examDate)
{
    return {db::sqlText(kQuestions).arg(db::sqlText(kDue)), dueParams(today, examDate)};
}

} // namespace plan
