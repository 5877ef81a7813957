// The statistics' SQL statements. The rate statements group the whole answer
// history; the menu counts read each question's latest judgement.
//
// On SQLite, total(mis) keeps the divisions real (sum() of an integer column
// would divide as integers), and CAST(... AS INTEGER) makes a rate column a
// whole number: cut toward zero where the rate is not rounded, after round()
// (halves away from zero) where it is. ORDER BY corate sorts on that whole
// number.
#pragma once

#include <QString>
#include <QStringList>

namespace stats::sql {

// Per question, worst first; ties by correct count, category, keyword, id.
extern const char *const kQuestionRates;
// The same after an answer: ties by correct count, category and id only.
extern const char *const kQuestionRatesAfterAnswer;
// Per middle category, in category-number order.
extern const char *const kCategoryRates;
// Per exam, in exam-name order.
extern const char *const kExamRates;
// Per answer day, oldest first, so the last row is the newest day.
extern const char *const kDayRates;
// Minutes studied per day from the completed runs of the usage log.
extern const char *const kStudyMinutes;

// The menu table's three counts for every middle category in one pass:
// category, questions, answered ("○" or "×") and correct ("○").
extern const char *const kMenuCounts;

} // namespace stats::sql
