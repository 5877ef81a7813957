// The study plan's plain rules: the exam's three fields and their share of
// the exam, the forecast from the menu table's counts, a mock exam's score
// and verdict, and the texts of its countdown.
//
// The exam has 100 questions in 120 minutes: about 35 of the strategy field,
// 20 of the management field and 45 of the technology field. A score is out
// of 1000; it passes with a total of at least 600 and at least 300 in each
// field, each field's score scaled to 1000 on its own.
#pragma once

#include "stats/bands.h"

#include <QString>
#include <QStringList>
#include <array>

namespace plan {

inline constexpr int kFieldCount = 3;
enum Field { Strategy = 0, Management = 1, Technology = 2 };

// Questions of each field in a full exam; also each field's share of the
// total score in percent.
inline constexpr std::array<int, kFieldCount> kQuota = {35, 20, 45};
inline constexpr int kExamQuestions = 100;
inline constexpr qint64 kExamMilliseconds = 120LL * 60 * 1000;
inline constexpr int kFullScore = 1000;
inline constexpr int kTotalPassLine = 600;
inline constexpr int kFieldPassLine = 300;

// "ストラテジ系", "マネジメント系", "テクノロジ系".
QString fieldName(int field);
// The field of a middle category, -1 for a name that is none of the 23.
int fieldOfCategory(const QString &middleCategory);
// The middle categories of a field, in table order.
QStringList categoriesOfField(int field);

// The menu table's counts of a group of questions, from each question's
// latest judgement.
struct Counts
{
    qint64 questions = 0;
    qint64 answered = 0;
    qint64 correct = 0;
};
using FieldCounts = std::array<Counts, kFieldCount>;

// A score out of 1000 per field and in total, and the verdict.
struct Score
{
    std::array<int, kFieldCount> fields{};
    int total = 0;
    bool passed = false;
};

// correct × 1000 / questions, cut down to a whole point (so a shown 299
// never passes a line of 300); 0 without questions.
int scaledScore(qint64 correct, qint64 questions);

// The two pass rules: a total of at least 600 and every field at least 300.
bool passes(int total, const std::array<int, kFieldCount> &fields);

// The forecast: each field's share of questions whose latest answer was
// right, scaled to 1000; the total weights the fields by their share of the
// exam (35 : 20 : 45) and is cut down to a whole point. A field without
// questions scores 0.
Score forecast(const FieldCounts &counts);

// A mock exam: 10 points per question of a 100-question exam, that is all
// right answers scaled to 1000 (also for a smaller exam); each field's right
// answers scaled to 1000. A field without questions scores 0.
Score examScore(const std::array<int, kFieldCount> &questions, const std::array<int, kFieldCount> &correct);

// How many questions of each field an exam draws: its quota, or all the
// bank has when that is fewer.
std::array<int, kFieldCount> drawSizes(const std::array<qint64, kFieldCount> &available);

// The band a score is painted in: below its pass line the low band (this
// field or total would fail), from the line to 699 the middle band, from 700
// (70 %, the window's pass band) the pass band.
stats::Band scoreBand(int score, int passLine);

// A countdown or a time used as "1:05:09"; a negative time reads 0:00:00.
QString clockText(qint64 milliseconds);

} // namespace plan
