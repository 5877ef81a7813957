// Running totals of the answer history, kept by triggers in the same
// transaction as every change of the history, so the statistics and the
// history-based selections read a few thousand rows instead of every answer.
//
// Each table holds one row per group of history rows, with the group's
// columns, the number of rows, the number of answers (rows with an ID, as
// count(id) counts them) and the number of wrong answers (total of MIS; the
// program always writes MIS, a row without one counts as right).
#pragma once

class QSqlDatabase;

namespace db {

// The summary tables, grouped as the statistics group the history.
inline const char *const kSummaryByQuestion = "history_by_question"; // ID, EXAM_NAME, NUMBER, CATEGORY, KEYWORD
inline const char *const kSummaryByCategory = "history_by_category"; // category_number, CATEGORY_main, CATEGORY
inline const char *const kSummaryByExam = "history_by_exam";         // EXAM_NAME
inline const char *const kSummaryByDay = "history_by_day";           // study_date

// Creates the summary tables and their triggers where they are missing and
// fills them from the history, in one transaction. Throws AppError.
void ensureSummaries(QSqlDatabase &database);

} // namespace db
