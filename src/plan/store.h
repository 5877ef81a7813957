// What the study plan keeps in the study file: the learner's exam date and
// the mock exams, each in a table of its own that is created by the first
// write that needs it. Reading a file without them finds nothing and writes
// nothing, so a file made before them keeps working unchanged.
//
// Every function throws AppError with the engine's message; a function that
// writes more than one row does so in one transaction, all or nothing.
#pragma once

#include "plan/exam.h"
#include "selection/statements.h"

#include <QDate>
#include <QTime>
#include <optional>

namespace db {
class Database;
class Query;
} // namespace db

namespace plan {

// ---- Exam date ---------------------------------------------------------

// The stored exam date, or a null date when none is stored.
QDate storedExamDate(const db::Database &database);
// Stores the exam date, replacing the one stored before.
void storeExamDate(const db::Database &database, const QDate &date);

// ---- Recording an answer -----------------------------------------------

// One judged answer as the answer page records it.
struct AnswerRecord
{
    qint64 questionId = 0;
    QString chosen;   // the letter given
    QString mark;     // "○" or "×"
    int mis = 0;      // 0 right, 1 wrong
    QDateTime moment; // when it was judged; its day is the study date
    QTime ansTime;    // time spent on the question, whole seconds
};

// The three writes of an answer: the question's mark and study date, and
// one history row whose question columns are copied from the question. Runs
// inside the caller's transaction; throws when the question is not there.
void recordAnswer(const db::Database &database, const AnswerRecord &answer);

// ---- Mock exams --------------------------------------------------------

// Draws sizes[field] distinct questions of each field at random, in field
// order (strategy, management, technology); fewer where the bank has fewer.
QVector<ExamItem> drawQuestions(const db::Database &database, const std::array<int, kFieldCount> &sizes);

// Stores a new exam of these questions, started now with the full time.
MockExam createExam(const db::Database &database, const QVector<ExamItem> &items, const QDateTime &now);

// The exam left unfinished (the window closed or the program ended during
// it), with its choices, marks, times and remaining time.
std::optional<MockExam> unfinishedExam(const db::Database &database);

// The in-progress state, each write its own small commit.
void storeChoice(const db::Database &database, const MockExam &exam, int position);
void storeMark(const db::Database &database, const MockExam &exam, int position);
// The remaining time, the question shown and the time booked to the
// question at position.
void storeProgress(const db::Database &database, const MockExam &exam, int position);

// Deletes an unfinished exam and its questions.
void discardExam(const db::Database &database, qint64 examId);

// What a finished exam scored.
struct ExamResult
{
    qint64 examId = -1;
    QDateTime finished;
    qint64 usedSeconds = 0;
    bool timedOut = false;
    std::array<int, kFieldCount> questions{};
    std::array<int, kFieldCount> correct{};
    Score score;
    int questionCount() const { return questions[0] + questions[1] + questions[2]; }
    int correctCount() const { return correct[0] + correct[1] + correct[2]; }
};

// Scores the exam and stores, in one transaction: every answered question
// as an answer (recordAnswer, its answer time the time spent on it), each
// question's outcome (an unanswered one is wrong and recorded nowhere else),
// and the exam as finished with its scores. Nothing is stored when any step
// fails. Throws when the exam is already finished.
ExamResult finishExam(const db::Database &database, const MockExam &exam, const QDateTime &now, bool timedOut);

// A finished exam's result as stored.
ExamResult storedResult(const db::Database &database, qint64 examId);

// Whether any exam has ever been stored.
bool hasExamTables(const db::Database &database);

// ---- Results shown on the page -----------------------------------------

// The finished exams, oldest first: finished (shown as yyyy/MM/dd HH:mm),
// used, total, strategy, management, technology, verdict, exam_id.
void openPastResults(db::Query &query);
// An exam's questions with their content, in exam order, for showing them.
void openExamQuestions(db::Query &query, qint64 examId);
// An exam's questions with the choice, the correct letter and the outcome.
void openExamAnswers(db::Query &query, qint64 examId);
// The questions of a finished exam that were not answered right, in exam
// order, as a statement for the current question set.
selection::Statement wrongQuestions(qint64 examId);

} // namespace plan
