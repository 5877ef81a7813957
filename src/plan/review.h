// The daily review queue: every question that has been answered is due again
// on a day that follows from its own answers, and the questions due today or
// earlier form the queue.
//
// The schedule. A question's answers are taken in history order: by the day
// of the answer (its study_date, or the day of its DATE_TIME where that is
// missing), then by DATE_TIME, then in the order the rows were appended.
// The last of them is "the last answer" and its day the last day. The
// streak is the number of days with a right answer after the last wrong
// one; several right answers on one day count once, so answering a question
// again in the same sitting does not push it weeks ahead. A question is due
//   - 1 day after the last day when the last answer was wrong (streak 0),
//   - 1, 3, 7, 14, 30 or 60 days after it for a streak of 1 … 5, 6 and more.
// With an exam date set and still ahead (after today), a due day on or after
// the exam date moves to the day before it, unless the question was last
// answered on that very day (it is not brought back the day it was
// answered; it keeps its due day). Once the exam day has come, the schedule
// runs as without an exam date.
//
// The streak, the last day and the due day without the exam date are kept
// per question of the bank in the table review_state, which triggers on the history
// recompute for the question of every inserted, changed or deleted history
// row, so the queue never reads the whole history. The table and its
// triggers are created, and filled from the history, when first needed.
#pragma once

#include "selection/statements.h"

#include <QDate>
#include <array>

namespace db {
class Database;
} // namespace db

namespace plan {

// Days from the last answer to the next review for a streak of 0 … 6; a
// longer streak waits as long as 6.
inline constexpr std::array<int, 7> kReviewIntervals = {1, 1, 3, 7, 14, 30, 60};
int reviewInterval(int streak);

// Creates review_state with its triggers and fills it from the history,
// all in one transaction, where the file does not have them yet. Adds an
// index on the history's ID where none leads with it, so a trigger reads
// only the rows of its question. Throws AppError.
void ensureReviewTable(const db::Database &database);

struct ReviewCounts
{
    qint64 dueToday = 0; // due exactly today
    qint64 overdue = 0;  // due on an earlier day
    qint64 total() const { return dueToday + overdue; }
};

// examDate: the learner's exam date, or a null date when none is set.
ReviewCounts reviewCounts(const db::Database &database, const QDate &today, const QDate &examDate);

// The questions due today or earlier as a statement for the current set:
// whole question rows, the longest overdue first, then the shorter streak,
// then by ID.
selection::Statement reviewQuestions(const QDate &today, const QDate &examDate);

} // namespace plan
