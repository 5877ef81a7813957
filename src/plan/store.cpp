/*
 * Keeps the study plan's data in the question file: the exam date in plan_settings, each mock exam
 * in mock_exam with one mock_exam_question row per drawn question, and answers appended to the
 * history table. Tables are created by the first write that needs them, so readers check that they
 * exist and return nothing otherwise. A mock exam goes through drawQuestions and createExam, then
 * storeChoice, storeMark and storeProgress while it is unfinished. It ends with finishExam, which
 * judges each item, records the answered ones and writes the scores, or with discardExam.
 * storedResult and the open functions read finished exams back for the page.
 */
#include "plan/store.h"

#include "answering/answering.h"
#include "answering/recording.h"
#include "db/database.h"
#include "db/encoding.h"
#include "db/error.h"
#include "db/query.h"
#include "db/sql_text.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <QHash>

namespace plan {

namespace {

// ---- Tables, created by the first write that needs them -------------------

const char *const kTableExists = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :name";

// key is the primary key, so kWriteSetting's INSERT OR REPLACE keeps one value per key.
const char *const kCreateSettings =
    "CREATE TABLE IF NOT EXISTS plan_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)";
// One row per mock exam: unfinished while finished is null. Scores are out
// of 1000; used_seconds is the time used of the 120 minutes.
const char *const kCreateExams =
    "CREATE TABLE IF NOT EXISTS mock_exam (exam_id INTEGER PRIMARY KEY, started DATETIME NOT NULL,"
    " finished DATETIME, remaining_ms INTEGER NOT NULL, current_position INTEGER NOT NULL,"
    " question_count INTEGER NOT NULL, correct_count INTEGER, used_seconds INTEGER, timed_out INTEGER,"
    " total_score INTEGER, strategy_score INTEGER, management_score INTEGER, technology_score INTEGER,"
    " passed INTEGER)";
// One row per drawn question; its columns are named apart from the question
// table's, so the two can be joined and read by name.
const char *const kCreateExamQuestions =
    "CREATE TABLE IF NOT EXISTS mock_exam_question (exam_id INTEGER NOT NULL, position INTEGER NOT NULL,"
    " question_id INTEGER NOT NULL, field INTEGER NOT NULL, chosen TEXT, marked INTEGER NOT NULL DEFAULT 0,"
    " spent_ms INTEGER NOT NULL DEFAULT 0, outcome TEXT, PRIMARY KEY (exam_id, position))";

// ---- Exam date ---------------------------------------------------------------

const char *const kExamDateKey = "exam_date";
const char *const kReadSetting = "SELECT value FROM plan_settings WHERE key = :key";
const char *const kWriteSetting = "INSERT OR REPLACE INTO plan_settings (key, value) VALUES (:key, :value)";

// ---- Answers -------------------------------------------------------------------

const char *const kHistoryRow =
    "INSERT INTO \"qbank:qbrecord\" (EXAM_NAME, NUMBER, CATEGORY, category_number, CATEGORY_main, KEYWORD, ANS,"
    " HANTEI, DATE_TIME, ID, MIS, study_date, ans_time)"
    " SELECT EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD, :ans, :hantei, :date_time, ID,"
    " :mis, :study_date, :ans_time FROM QBANK WHERE ID = :id";

// ---- Mock exams ----------------------------------------------------------------

const char *const kDraw = "SELECT ID FROM qbank WHERE category IN (%1) ORDER BY random() LIMIT ?";
// current_position starts at 0; finished and every score stay null until kFinishExam.
const char *const kInsertExam =
    "INSERT INTO mock_exam (started, remaining_ms, current_position, question_count)"
    " VALUES (:started, :remaining, 0, :count)";
const char *const kInsertExamQuestion =
    "INSERT INTO mock_exam_question (exam_id, position, question_id, field) VALUES (:exam, :position, :question, :field)";
// When several exams are unfinished, only the one with the highest exam_id is resumed.
const char *const kUnfinishedExam =
    "SELECT exam_id, started, remaining_ms, current_position FROM mock_exam WHERE finished IS NULL"
    " ORDER BY exam_id DESC LIMIT 1";
const char *const kExamItems =
    "SELECT question_id, field, chosen, marked, spent_ms FROM mock_exam_question WHERE exam_id = :exam ORDER BY position";
const char *const kStoreChoice =
    "UPDATE mock_exam_question SET chosen = :chosen WHERE exam_id = :exam AND position = :position";
const char *const kStoreMark =
    "UPDATE mock_exam_question SET marked = :marked WHERE exam_id = :exam AND position = :position";
const char *const kStoreSpent =
    "UPDATE mock_exam_question SET spent_ms = :spent WHERE exam_id = :exam AND position = :position";
// The finished IS NULL condition leaves a finished exam's times untouched.
const char *const kStoreRemaining =
    "UPDATE mock_exam SET remaining_ms = :remaining, current_position = :current WHERE exam_id = :exam"
    " AND finished IS NULL";
const char *const kDeleteExamQuestions = "DELETE FROM mock_exam_question WHERE exam_id = :exam";
const char *const kDeleteExam = "DELETE FROM mock_exam WHERE exam_id = :exam AND finished IS NULL";
// Correct letters keyed by position; an item whose question_id is not in QBANK gives no row.
const char *const kCorrectLetters =
    "SELECT position, CORRECT FROM mock_exam_question JOIN QBANK ON ID = question_id WHERE exam_id = :exam";
const char *const kStoreOutcome =
    "UPDATE mock_exam_question SET chosen = :chosen, spent_ms = :spent, outcome = :outcome"
    " WHERE exam_id = :exam AND position = :position";
// A second finish of the same exam changes no row; finishExam turns that into an AppError.
const char *const kFinishExam =
    "UPDATE mock_exam SET finished = :finished, remaining_ms = :remaining, current_position = :current,"
    " correct_count = :correct, used_seconds = :used, timed_out = :timed_out, total_score = :total,"
    " strategy_score = :strategy, management_score = :management, technology_score = :technology,"
    " passed = :passed WHERE exam_id = :exam AND finished IS NULL";
const char *const kStoredResult =
    "SELECT finished, used_seconds, timed_out, total_score, strategy_score, management_score, technology_score,"
    " passed FROM mock_exam WHERE exam_id = :exam AND finished IS NOT NULL";
// A field with no items gives no row here, so its counts stay 0.
const char *const kFieldCounts =
    "SELECT field, count(*), count(CASE WHEN outcome = :right THEN 1 END) FROM mock_exam_question"
    " WHERE exam_id = :exam GROUP BY field";

// finished shows its first 16 characters with '-' turned into '/', used_seconds reads h:mm:ss, and
// only passed = 1 reads 合格.
const char *const kPastResults =
    "SELECT replace(substr(finished, 1, 16), '-', '/') AS finished,"
    " printf('%d:%02d:%02d', used_seconds / 3600, used_seconds / 60 % 60, used_seconds % 60) AS used,"
    " total_score AS total, strategy_score AS strategy, management_score AS management,"
    " technology_score AS technology, CASE passed WHEN 1 THEN '合格' ELSE '不合格' END AS verdict, exam_id"
    " FROM mock_exam WHERE finished IS NOT NULL ORDER BY finished, exam_id";
const char *const kExamQuestionRows =
    "SELECT * FROM qbank JOIN mock_exam_question ON question_id = ID WHERE exam_id = :exam ORDER BY position";
const char *const kExamAnswers =
    "SELECT position + 1 AS no, CASE field WHEN 0 THEN 'ストラテジ系' WHEN 1 THEN 'マネジメント系'"
    " ELSE 'テクノロジ系' END AS field_name, CATEGORY, EXAM_NAME, NUMBER, KEYWORD, chosen, CORRECT, outcome"
    " FROM mock_exam_question JOIN qbank ON ID = question_id WHERE exam_id = :exam ORDER BY position";
const char *const kWrongQuestions =
    "SELECT * FROM qbank JOIN mock_exam_question ON question_id = ID WHERE exam_id = :exam AND outcome = :wrong"
    " ORDER BY position";

// Prepares text, binds each named parameter and steps until no row is left. Used for statements
// whose rows are not read.
void run(const db::Database &database, const char *text, const QMap<QString, QVariant> &params = {})
{
    db::Statement statement(database, db::sqlText(text));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement.bind(it.key(), it.value());
    while (statement.step()) {
    }
}

// Rows changed by the last statement.
int changes(const db::Database &database)
{
    // changes() counts the rows of the last finished INSERT, UPDATE or DELETE on the connection,
    // not those changed by its triggers. It must therefore run straight after the statement it
    // checks.
    db::Statement statement(database, QStringLiteral("SELECT changes()"));
    statement.step();
    return statement.value(0).toInt();
}

// True when sqlite_master returns a row for the table.
bool tableExists(const db::Database &database, const char *name)
{
    db::Statement statement(database, db::sqlText(kTableExists));
    statement.bind(QStringLiteral("name"), QString::fromLatin1(name));
    return statement.step();
}

void createExamTables(const db::Database &database)
{
    run(database, kCreateExams);
    run(database, kCreateExamQuestions);
}

// The exam and position parameters shared by the per-item updates; callers insert the rest.
QMap<QString, QVariant> examPosition(const MockExam &exam, int position)
{
    return {{QStringLiteral("exam"), exam.id}, {QStringLiteral("position"), position}};
}

// Clamps to 00:00:00 … 23:59:59: 65 500 ms gives 00:01:05, a negative time 00:00:00.
QTime ansTimeOf(qint64 spentMs)
{
    // Whole seconds of a time below a day (an exam lasts two hours at most).
    return QTime(0, 0).addSecs(static_cast<int>(qBound<qint64>(0, spentMs / 1000, 24 * 3600 - 1LL)));
}

} // namespace

// ---- Exam date ---------------------------------------------------------------

QDate storedExamDate(const db::Database &database)
{
    // Reading before any exam date was stored gives a null date without creating the table.
    if (!tableExists(database, "plan_settings"))
        return QDate();
    db::Statement statement(database, db::sqlText(kReadSetting));
    statement.bind(QStringLiteral("key"), QString::fromLatin1(kExamDateKey));
    return statement.step() ? db::dateFromStorage(statement.value(0)) : QDate();
}

void storeExamDate(const db::Database &database, const QDate &date)
{
    // A null or invalid date throws before anything is written.
    if (!date.isValid())
        throw AppError(QStringLiteral("試験日が正しくありません"));
    db::Transaction transaction(database);
    run(database, kCreateSettings);
    run(database, kWriteSetting, {{QStringLiteral("key"), QString::fromLatin1(kExamDateKey)},
                                  {QStringLiteral("value"), db::toStorage(date)}});
    transaction.commit();
}

// ---- Recording an answer -------------------------------------------------------

void recordAnswer(const db::Database &database, const AnswerRecord &answer)
{
    const double id = static_cast<double>(answer.questionId);
    run(database, answering::kHanteiRecord, {{QStringLiteral("nowhantei"), answer.mark}, {QStringLiteral("nowid"), id}});
    run(database, answering::kAnsDateRecord,
        {{QStringLiteral("nowstudy_date"), db::toStorage(answer.moment.date())}, {QStringLiteral("nowid"), id}});
    // The history row copies the question's columns from QBANK, so an unknown ID inserts nothing
    // and changes() reads 0. The insert also fires review_inserted where review_state exists,
    // recomputing that question's review state.
    run(database, kHistoryRow,
        {{QStringLiteral("ans"), answer.chosen},
         {QStringLiteral("hantei"), answer.mark},
         {QStringLiteral("date_time"), db::toStorage(answer.moment)},
         {QStringLiteral("mis"), answer.mis},
         {QStringLiteral("study_date"), db::toStorage(answer.moment.date())},
         {QStringLiteral("ans_time"), db::toStorage(answer.ansTime)},
         {QStringLiteral("id"), answer.questionId}});
    // The two updates above have already run; only a transaction around the call undoes them after
    // this throw.
    if (changes(database) != 1)
        throw AppError(QStringLiteral("ID %1 の問題が見つかりません").arg(answer.questionId));
}

// ---- Mock exams ----------------------------------------------------------------

QVector<ExamItem> drawQuestions(const db::Database &database, const std::array<int, kFieldCount> &sizes)
{
    // Draws field by field, so items come grouped strategy, management, technology, each group in
    // random order.
    QVector<ExamItem> items;
    for (int field = 0; field < kFieldCount; ++field) {
        const QStringList categories = categoriesOfField(field);
        QStringList marks;
        for (int i = 0; i < categories.size(); ++i)
            marks.append(QStringLiteral("?"));
        // One ? per category of the field, bound from 1, with the LIMIT bound last.
        db::Statement statement(database, db::sqlText(kDraw).arg(marks.join(QLatin1Char(','))));
        for (int i = 0; i < categories.size(); ++i)
            statement.bind(i + 1, categories.at(i));
        // A negative size becomes LIMIT 0, no rows; a field with fewer questions than its size
        // gives all it has.
        statement.bind(categories.size() + 1, qMax(0, sizes[field]));
        while (statement.step()) {
            ExamItem item;
            item.questionId = statement.value(0).toLongLong();
            item.field = field;
            items.append(item);
        }
    }
    return items;
}

// Writes the exam row and one row per item, position being the item's index, in one transaction.
// remainingMs comes from MockExam's default, and the id comes from lastInsertRowId.
MockExam createExam(const db::Database &database, const QVector<ExamItem> &items, const QDateTime &now)
{
    MockExam exam;
    exam.started = now;
    exam.items = items;
    db::Transaction transaction(database);
    // The tables are created inside the same transaction, so a failed draw leaves neither.
    createExamTables(database);
    {
        // The block ends the insert statement before the item inserts run.
        db::Statement insert(database, db::sqlText(kInsertExam));
        insert.bind(QStringLiteral("started"), db::toStorage(now));
        insert.bind(QStringLiteral("remaining"), exam.remainingMs);
        insert.bind(QStringLiteral("count"), static_cast<int>(items.size()));
        insert.step();
        exam.id = insert.lastInsertRowId();
    }
    for (int position = 0; position < items.size(); ++position) {
        run(database, kInsertExamQuestion,
            {{QStringLiteral("exam"), exam.id},
             {QStringLiteral("position"), position},
             {QStringLiteral("question"), items.at(position).questionId},
             {QStringLiteral("field"), items.at(position).field}});
    }
    transaction.commit();
    return exam;
}

std::optional<MockExam> unfinishedExam(const db::Database &database)
{
    // Without both tables no exam was ever started.
    if (!hasExamTables(database))
        return std::nullopt;
    MockExam exam;
    {
        db::Statement statement(database, db::sqlText(kUnfinishedExam));
        if (!statement.step())
            return std::nullopt;
        exam.id = statement.value(0).toLongLong();
        exam.started = db::dateTimeFromStorage(statement.value(1));
        // The stored remaining time is clamped to 0 … 120 minutes.
        exam.remainingMs = qBound<qint64>(0, statement.value(2).toLongLong(), kExamMilliseconds);
        exam.current = statement.value(3).toInt();
    }
    db::Statement statement(database, db::sqlText(kExamItems));
    statement.bind(QStringLiteral("exam"), exam.id);
    while (statement.step()) {
        ExamItem item;
        item.questionId = statement.value(0).toLongLong();
        // field is clamped to 0 … 2 because finishExam indexes per-field arrays with it.
        item.field = qBound(0, statement.value(1).toInt(), kFieldCount - 1);
        item.chosen = statement.value(2).toString();
        item.marked = statement.value(3).toInt() != 0;
        item.spentMs = statement.value(4).toLongLong();
        exam.items.append(item);
    }
    // current stays within the items; with no items it is 0.
    exam.current = qBound(0, exam.current, qMax(0, int(exam.items.size()) - 1));
    return exam;
}

void storeChoice(const db::Database &database, const MockExam &exam, int position)
{
    QMap<QString, QVariant> params = examPosition(exam, position);
    const QString &chosen = exam.items.at(position).chosen;
    // An empty choice is stored as NULL.
    params.insert(QStringLiteral("chosen"), chosen.isEmpty() ? QVariant() : QVariant(chosen));
    run(database, kStoreChoice, params);
}

void storeMark(const db::Database &database, const MockExam &exam, int position)
{
    QMap<QString, QVariant> params = examPosition(exam, position);
    params.insert(QStringLiteral("marked"), exam.items.at(position).marked ? 1 : 0);
    run(database, kStoreMark, params);
}

// Writes the spent time of one item, when position is within the items, and the exam's remaining
// time and current position, together. Any other position, such as -1, updates only the exam row.
void storeProgress(const db::Database &database, const MockExam &exam, int position)
{
    db::Transaction transaction(database);
    if (position >= 0 && position < exam.items.size()) {
        QMap<QString, QVariant> params = examPosition(exam, position);
        params.insert(QStringLiteral("spent"), exam.items.at(position).spentMs);
        run(database, kStoreSpent, params);
    }
    run(database, kStoreRemaining,
        {{QStringLiteral("remaining"), exam.remainingMs}, {QStringLiteral("current"), exam.current},
         {QStringLiteral("exam"), exam.id}});
    transaction.commit();
}

// The item rows go first, then the exam row, all in one transaction.
void discardExam(const db::Database &database, qint64 examId)
{
    db::Transaction transaction(database);
    run(database, kDeleteExamQuestions, {{QStringLiteral("exam"), examId}});
    run(database, kDeleteExam, {{QStringLiteral("exam"), examId}});
    transaction.commit();
}

ExamResult finishExam(const db::Database &database, const MockExam &exam, const QDateTime &now, bool timedOut)
{
    ExamResult result;
    result.examId = exam.id;
    result.finished = now;
    result.timedOut = timedOut;
    // For a remaining 4 500 000 ms: (7 200 000 − 4 500 000) / 1000 = 2700 s.
    result.usedSeconds = (kExamMilliseconds - qBound<qint64>(0, exam.remainingMs, kExamMilliseconds)) / 1000;

    db::Transaction transaction(database);
    QHash<int, QString> correctLetters;
    {
        db::Statement statement(database, db::sqlText(kCorrectLetters));
        statement.bind(QStringLiteral("exam"), exam.id);
        while (statement.step())
            correctLetters.insert(statement.value(0).toInt(), statement.value(1).toString());
    }
    for (int position = 0; position < exam.items.size(); ++position) {
        const ExamItem &item = exam.items.at(position);
        ++result.questions[item.field];
        // Unanswered counts wrong and is recorded only with the exam.
        QString outcome = db::kWrong;
        if (!item.chosen.isEmpty()) {
            // A position missing from correctLetters judges against an empty string.
            const answering::Judgement judgement = answering::judge(item.chosen, correctLetters.value(position));
            outcome = judgement.mark;
            // Each answered item adds one history row at the same moment now, with its spent time
            // as ans_time. A throw from recordAnswer leaves the transaction uncommitted.
            recordAnswer(database, {item.questionId, item.chosen, judgement.mark, judgement.mis, now,
                                    ansTimeOf(item.spentMs)});
        }
        // Only kRight counts as right; unanswered items keep kWrong.
        if (outcome == db::kRight)
            ++result.correct[item.field];
        QMap<QString, QVariant> params = examPosition(exam, position);
        params.insert(QStringLiteral("chosen"), item.chosen.isEmpty() ? QVariant() : QVariant(item.chosen));
        params.insert(QStringLiteral("spent"), item.spentMs);
        params.insert(QStringLiteral("outcome"), outcome);
        run(database, kStoreOutcome, params);
    }
    result.score = examScore(result.questions, result.correct);
    run(database, kFinishExam,
        {{QStringLiteral("finished"), db::toStorage(now)},
         {QStringLiteral("remaining"), exam.remainingMs},
         {QStringLiteral("current"), exam.current},
         {QStringLiteral("correct"), result.correctCount()},
         {QStringLiteral("used"), result.usedSeconds},
         {QStringLiteral("timed_out"), timedOut ? 1 : 0},
         {QStringLiteral("total"), result.score.total},
         {QStringLiteral("strategy"), result.score.fields[Strategy]},
         {QStringLiteral("management"), result.score.fields[Management]},
         {QStringLiteral("technology"), result.score.fields[Technology]},
         {QStringLiteral("passed"), result.score.passed ? 1 : 0},
         {QStringLiteral("exam"), exam.id}});
    // Throwing here leaves uncommitted the history rows and outcomes written above as well.
    if (changes(database) != 1)
        throw AppError(QStringLiteral("この模擬試験はすでに終了しています"));
    transaction.commit();
    return result;
}

// Reads a finished exam's stored scores, then recounts questions and right answers per field from
// the item outcomes. Throws when the exam is missing or unfinished.
ExamResult storedResult(const db::Database &database, qint64 examId)
{
    ExamResult result;
    result.examId = examId;
    {
        db::Statement statement(database, db::sqlText(kStoredResult));
        statement.bind(QStringLiteral("exam"), examId);
        if (!statement.step())
            throw AppError(QStringLiteral("模擬試験の結果が見つかりません"));
        result.finished = db::dateTimeFromStorage(statement.value(0));
        result.usedSeconds = statement.value(1).toLongLong();
        result.timedOut = statement.value(2).toInt() != 0;
        result.score.total = statement.value(3).toInt();
        for (int field = 0; field < kFieldCount; ++field)
            result.score.fields[field] = statement.value(4 + field).toInt();
        result.score.passed = statement.value(7).toInt() != 0;
    }
    db::Statement statement(database, db::sqlText(kFieldCounts));
    statement.bind(QStringLiteral("right"), db::kRight);
    statement.bind(QStringLiteral("exam"), examId);
    while (statement.step()) {
        // Clamped so an out-of-range field cannot index past the arrays.
        const int field = qBound(0, statement.value(0).toInt(), kFieldCount - 1);
        result.questions[field] = statement.value(1).toInt();
        result.correct[field] = statement.value(2).toInt();
    }
    return result;
}

// Both tables are needed, since createExamTables creates them together.
bool hasExamTables(const db::Database &database)
{
    return tableExists(database, "mock_exam") && tableExists(database, "mock_exam_question");
}

// ---- Results shown on the page -------------------------------------------------

void openPastResults(db::Query &query) { query.replace(db::sqlText(kPastResults)); }

void openExamQuestions(db::Query &query, qint64 examId)
{
    query.replace(db::sqlText(kExamQuestionRows), {{QStringLiteral("exam"), examId}});
}

void openExamAnswers(db::Query &query, qint64 examId)
{
    query.replace(db::sqlText(kExamAnswers), {{QStringLiteral("exam"), examId}});
}

// Unanswered items are stored with outcome kWrong, so the set includes them.
selection::Statement wrongQuestions(qint64 examId)
{
    return {db::sqlText(kWrongQuestions), {{QStringLiteral("exam"), examId}, {QStringLiteral("wrong"), db::kWrong}}};
}

} // namespace plan
