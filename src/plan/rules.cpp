/*
 * Maps middle categories to the three exam fields through their major category, and turns counts
 * of questions and right answers into scores out of 1000 with the pass verdict. forecast weights
 * each field by its quota and sums the parts as an exact fraction, while examScore scales all
 * right answers together. passes applies both pass lines to either kind of score. drawSizes caps
 * each field's draw at its quota, and scoreBand and clockText shape what the page shows.
 */
#include "plan/rules.h"

#include "db/schema.h"

#include <numeric>

namespace plan {

namespace {

// The field of each of the nine major categories, in db::majorCategories()
// order: 基礎理論, コンピュータシステム, 技術要素 are technology; 開発技術,
// プロジェクトマネジメント, サービスマネジメント management; システム戦略,
// 経営戦略, 企業と法務 strategy.
const int kFieldOfMajor[9] = {Technology, Technology, Technology, Management, Management,
                              Management, Strategy,   Strategy,   Strategy};

} // namespace

// Any other value, -1 from fieldOfCategory among them, gives an empty string.
QString fieldName(int field)
{
    switch (field) {
    case Strategy:
        return QStringLiteral("ストラテジ系");
    case Management:
        return QStringLiteral("マネジメント系");
    case Technology:
        return QStringLiteral("テクノロジ系");
    default:
        return QString();
    }
}

int fieldOfCategory(const QString &middleCategory)
{
    // indexOf gives -1 for a major that is not listed. kFieldOfMajor has nine entries, so an index
    // of 9 or more would read past it.
    const int major = db::majorCategories().indexOf(db::majorCategoryOf(middleCategory));
    return major < 0 ? -1 : kFieldOfMajor[major];
}

QStringList categoriesOfField(int field)
{
    QStringList categories;
    // Walks every middle category, so the result keeps db::middleCategories() order.
    for (const QString &category : db::middleCategories()) {
        if (fieldOfCategory(category) == field)
            categories.append(category);
    }
    return categories;
}

int scaledScore(qint64 correct, qint64 questions)
{
    if (questions <= 0)
        return 0;
    // Integer division cuts down: 2 right of 3 gives 2000 / 3 = 666.
    return static_cast<int>(correct * kFullScore / questions);
}

bool passes(int total, const std::array<int, kFieldCount> &fields)
{
    if (total < kTotalPassLine)
        return false;
    for (int score : fields) {
        if (score < kFieldPassLine)
            return false;
    }
    return true;
}

Score forecast(const FieldCounts &counts)
{
    Score score;
    // The total is the sum of quota × correct × 10 / questions over the
    // fields, kept as an exact fraction so that no rounding of a part can
    // move it across a whole point.
    qint64 numerator = 0;
    qint64 denominator = 1;
    for (int field = 0; field < kFieldCount; ++field) {
        const Counts &c = counts[field];
        score.fields[field] = scaledScore(c.correct, c.questions);
        if (c.questions <= 0)
            continue;
        // kFullScore / kExamQuestions is 10 points per question, so the field adds part /
        // questions to the total.
        const qint64 part = qint64(kQuota[field]) * c.correct * (kFullScore / kExamQuestions);
        numerator = numerator * c.questions + part * denominator;
        denominator *= c.questions;
        // Reducing after each field keeps the product of the question counts from growing.
        const qint64 common = std::gcd(numerator, denominator);
        if (common > 1) {
            numerator /= common;
            denominator /= common;
        }
    }
    score.total = static_cast<int>(numerator / denominator);
    score.passed = passes(score.total, score.fields);
    return score;
}

Score examScore(const std::array<int, kFieldCount> &questions, const std::array<int, kFieldCount> &correct)
{
    Score score;
    qint64 allQuestions = 0;
    qint64 allCorrect = 0;
    for (int field = 0; field < kFieldCount; ++field) {
        score.fields[field] = scaledScore(correct[field], questions[field]);
        allQuestions += questions[field];
        allCorrect += correct[field];
    }
    // The total is all right answers over all questions, not weighted by quota: 7 right of a
    // 10-question exam gives 700.
    score.total = scaledScore(allCorrect, allQuestions);
    score.passed = passes(score.total, score.fields);
    return score;
}

std::array<int, kFieldCount> drawSizes(const std::array<qint64, kFieldCount> &available)
{
    std::array<int, kFieldCount> sizes{};
    for (int field = 0; field < kFieldCount; ++field)
        sizes[field] = static_cast<int>(qBound<qint64>(0, available[field], qint64(kQuota[field])));
    return sizes;
}

stats::Band scoreBand(int score, int passLine)
{
    if (score < passLine)
        return stats::Band::Low;
    // The 700 line is fixed, whatever passLine is.
    return score < 700 ? stats::Band::Middle : stats::Band::Pass;
}

QString clockText(qint64 milliseconds)
{
    // Hours do not wrap: 90 000 000 ms reads 25:00:00.
    const qint64 seconds = qMax<qint64>(0, milliseconds) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace plan
