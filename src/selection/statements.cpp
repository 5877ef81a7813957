#include "selection/statements.h"

#include "db/encoding.h"
#include "db/error.h"
#include "db/sql_text.h"

#include <array>

namespace selection {

namespace {

using Texts4 = std::array<const char *, 4>;
using Texts6 = std::array<const char *, 6>;

// ---- Filter panels --------------------------------------------------------
// One statement per status item: never answered, last answer wrong, checked,
// every question. ":value" is the picked category or exam, ":text" the typed
// search text, which stays a pattern ("%" and "_" keep their meaning) but can
// never change the statement.

const Texts4 kAllQuestions = {
    "SELECT * FROM qbank WHERE HANTEI is null order by exam_name desc,number ",
    "SELECT * FROM qbank WHERE HANTEI='×' order by exam_name desc,number ",
    "SELECT * FROM qbank WHERE CKMARK='◆' order by exam_name desc,number ",
    "SELECT * FROM qbank order by exam_name desc,number ",
};

const Texts4 kMajorCategory = {
    "SELECT * FROM qbank WHERE category_main=:value and hantei is null"
    " order by category_number,exam_name desc,number ",
    "SELECT * FROM qbank WHERE category_main=:value and hantei='×'"
    " order by category_number,exam_name desc,number ",
    "SELECT * FROM qbank WHERE category_main=:value and ckmark='◆'"
    " order by category_number,exam_name desc,number ",
    "SELECT * FROM qbank WHERE category_main=:value order by category_number,exam_name desc,number ",
};

const Texts4 kMiddleCategory = {
    "SELECT * FROM qbank WHERE category=:value and hantei is null order by exam_name desc,number ",
    "SELECT * FROM qbank WHERE category=:value and hantei='×' order by exam_name desc,number ",
    "SELECT * FROM qbank WHERE category=:value and ckmark='◆' order by exam_name desc,number ",
    "SELECT * FROM qbank WHERE category=:value order by exam_name desc,number ",
};

const Texts4 kExam = {
    "SELECT * FROM qbank WHERE exam_name=:value and hantei is null order by id",
    "SELECT * FROM qbank WHERE exam_name=:value and hantei='×' order by id",
    "SELECT * FROM qbank WHERE exam_name=:value and ckmark='◆' order by id",
    "SELECT * FROM qbank WHERE exam_name=:value order by id",
};

const Texts4 kQuestionText = {
    "SELECT * FROM qbank WHERE quest_state like '%' || :text || '%' and hantei is null"
    " order by exam_name desc,number ",
    "SELECT * FROM qbank WHERE quest_state like '%' || :text || '%' and hantei='×'"
    " order by exam_name desc,number ",
    "SELECT * FROM qbank WHERE quest_state like '%' || :text || '%' and ckmark='◆'"
    " order by exam_name desc,number ",
    "SELECT * FROM qbank WHERE quest_state like '%' || :text || '%' order by exam_name desc,number ",
};

// ---- Day of the last wrong answer -----------------------------------------
// ":today" is the local date from the program's clock (SQLite's own date is
// UTC). julianday() of two plain dates differ by exactly the number of days
// between them, so the counts compare exactly; a date after today gives a
// negative count and matches no item, a null date matches none.

const Texts6 kMistakeDay = {
    "SELECT * FROM qbank WHERE study_date=:today and hantei='×' order by exam_name desc,number ",
    "SELECT * FROM qbank WHERE (julianday(:today)-julianday(study_date))=1 and hantei='×'"
    " order by exam_name desc,number ",
    "SELECT * FROM qbank WHERE (julianday(:today)-julianday(study_date))=2 and hantei='×'"
    " order by exam_name desc,number",
    "SELECT * FROM qbank WHERE (julianday(:today)-julianday(study_date)) BETWEEN 3 AND 7 and hantei='×'"
    " order by exam_name desc,number",
    "SELECT * FROM qbank WHERE (julianday(:today)-julianday(study_date)) BETWEEN 8 AND 14 and hantei='×'"
    " order by exam_name desc,number",
    "SELECT * FROM qbank WHERE (julianday(:today)-julianday(study_date))>=15 and hantei='×'"
    " order by exam_name desc,number",
};

// ---- Figures over the answer history -------------------------------------
// The history is grouped per question and its copied columns; a question is
// selected when any of its groups meets the condition. The groups are the rows
// of the history's running totals (db/summary.h): answers is count(id) and
// wrong is total(mis), so wrong/answers is a real division and the rate is
// compared uncut (four wrong of five is 19.999999999999996, below 20).

const char *const kHistoryGroupsStart = "SELECT * FROM qbank WHERE id IN (SELECT id FROM history_by_question WHERE ";
const char *const kHistoryGroupsEnd = " ) order by category_number,exam_name desc,number ";

const Texts6 kRateBands = {
    "(1-CAST(wrong AS REAL)/answers)*100=0",
    "(1-CAST(wrong AS REAL)/answers)*100>=1 AND (1-CAST(wrong AS REAL)/answers)*100<20",
    "(1-CAST(wrong AS REAL)/answers)*100>=20 AND (1-CAST(wrong AS REAL)/answers)*100<40",
    "(1-CAST(wrong AS REAL)/answers)*100>=40 AND (1-CAST(wrong AS REAL)/answers)*100<60",
    "(1-CAST(wrong AS REAL)/answers)*100>=60 AND (1-CAST(wrong AS REAL)/answers)*100<80",
    "(1-CAST(wrong AS REAL)/answers)*100>=80 AND (1-CAST(wrong AS REAL)/answers)*100<=100",
};

// ":times" is 1 to 7 for an exact count, 8 for "8 or more".
const char *const kWrongExactly = "wrong=:times";
const char *const kWrongAtLeast = "wrong>=:times";
const char *const kRightExactly = "answers-wrong=:times";
const char *const kRightAtLeast = "answers-wrong>=:times";
const int kCountItems = 8;

// ---- Random draw -------------------------------------------------------------
// Each row of the pool gets its own random() key; the set is the first ":size"
// rows in key order, or the whole pool when it is smaller. The key stays in
// the result as its last column.

const std::array<const char *, 3> kRandomPools = {
    "SELECT *, random() AS key FROM qbank ORDER BY key LIMIT :size",
    "SELECT *, random() AS key FROM qbank WHERE id IN (SELECT id FROM history_by_question WHERE wrong>=1 )"
    " ORDER BY key LIMIT :size",
    "SELECT *, random() AS key FROM qbank where hantei is null ORDER BY key LIMIT :size",
};
const std::array<int, 4> kRandomSizes = {25, 50, 75, 100};

template <typename Table>
const char *pick(const Table &table, int index, const char *what)
{
    if (index < 0 || index >= static_cast<int>(table.size()))
        throw AppError(QStringLiteral("%1の項目 %2 はありません").arg(QString::fromUtf8(what)).arg(index));
    return table[static_cast<std::size_t>(index)];
}

} // namespace

Statement filterStatement(Filter member, int status, const QString &value)
{
    switch (member) {
    case Filter::All:
        return {db::sqlText(pick(kAllQuestions, status, "状態")), {}};
    case Filter::MajorCategory:
        return {db::sqlText(pick(kMajorCategory, status, "状態")), {{QStringLiteral("value"), value}}};
    case Filter::MiddleCategory:
        return {db::sqlText(pick(kMiddleCategory, status, "状態")), {{QStringLiteral("value"), value}}};
    case Filter::Exam:
        return {db::sqlText(pick(kExam, status, "状態")), {{QStringLiteral("value"), value}}};
    case Filter::QuestionText:
        return {db::sqlText(pick(kQuestionText, status, "状態")), {{QStringLiteral("text"), value}}};
    }
    throw AppError(QStringLiteral("不明な選択です"));
}

Statement mistakeDayStatement(int index, const QDate &today)
{
    return {db::sqlText(pick(kMistakeDay, index, "日数")), {{QStringLiteral("today"), db::toStorage(today)}}};
}

Statement rateBandStatement(int index)
{
    return {db::sqlText(QByteArray(kHistoryGroupsStart) + pick(kRateBands, index, "正解率") + kHistoryGroupsEnd),
            {}};
}

Statement answerCountStatement(bool rightAnswers, int countIndex)
{
    if (countIndex < 0 || countIndex >= kCountItems)
        throw AppError(QStringLiteral("回数の項目 %1 はありません").arg(countIndex));
    const bool atLeast = countIndex == kCountItems - 1;
    const char *condition = rightAnswers ? (atLeast ? kRightAtLeast : kRightExactly)
                                         : (atLeast ? kWrongAtLeast : kWrongExactly);
    return {db::sqlText(QByteArray(kHistoryGroupsStart) + condition + kHistoryGroupsEnd),
            {{QStringLiteral("times"), countIndex + 1}}};
}

Statement randomStatement(int pool, int size)
{
    const char *sql = pick(kRandomPools, pool, "出題範囲");
    if (size < 0 || size >= static_cast<int>(kRandomSizes.size()))
        throw AppError(QStringLiteral("問題数の項目 %1 はありません").arg(size));
    return {db::sqlText(sql), {{QStringLiteral("size"), kRandomSizes[static_cast<std::size_t>(size)]}}};
}

} // namespace selection
