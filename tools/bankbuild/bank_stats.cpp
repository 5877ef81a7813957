/*
 * Gathers figures about a checked source and lays them out as fixed-width text. computeStats walks
 * the validated questions once, counting by category, major category, field, exam and correct
 * letter. In the same walk it counts the one-longest-choice case, the figures, and the questions
 * that break the house style, keeping their IDs. statsReport turns a BankStats into the report,
 * giving each count a percentage of a base, mostly the question total. The category tables are
 * sized from db and names lists, and statsReport reads those lists in the same order to label the
 * rows.
 */
#include "bankbuild/bank_stats.h"

#include "bankbuild/names.h"
#include "db/schema.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace bankbuild {

namespace {

// Characters of Japanese text: kana, kanji, Japanese punctuation and the
// full-width forms.
const QString kJapanese = QStringLiteral("[\\p{Han}\\p{Hiragana}\\p{Katakana}\\x{3000}-\\x{303F}\\x{FF01}-\\x{FF60}]");

// The text of each choice, without its letter and the full-width space.
QStringList choiceTexts(const QString &answer)
{
    QStringList texts;
    for (const QString &line : answer.split(QLatin1Char('\n')))
        texts << line.mid(2);
    return texts;
}

// Counts code points, not UTF-16 units: the low half of a surrogate pair is skipped, so a
// character outside the BMP counts once.
int characterCount(const QString &text)
{
    int count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

// The index of the one choice longer than every other, or -1.
int longestChoice(const QStringList &choices)
{
    // A longer choice clears any earlier tie: lengths 5, 8, 8, 3 give -1, while 8, 8, 9 give 2.
    int longest = -1;
    int longestLength = -1;
    bool tie = false;
    for (int i = 0; i < choices.size(); ++i) {
        const int length = characterCount(choices.at(i));
        if (length > longestLength) {
            longest = i;
            longestLength = length;
            tie = false;
        } else if (length == longestLength) {
            tie = true;
        }
    }
    return tie ? -1 : longest;
}

QString percent(int part, int whole)
{
    // An empty base gives a dash of the same width as "xx.x%", so the columns stay aligned; 3 of 8
    // gives " 37.5%".
    return whole == 0 ? QStringLiteral("   -  ") : QStringLiteral("%1%").arg(100.0 * part / whole, 5, 'f', 1);
}

// "ID 3, 7, 12" with at most ten IDs, then how many more.
QString idList(QList<int> ids)
{
    // ids is taken by value, so sorting does not reorder the caller's list. With twelve IDs the
    // first ten are shown, followed by " ほか 2 問".
    constexpr int kShown = 10;
    std::sort(ids.begin(), ids.end());
    QStringList shown;
    for (int i = 0; i < ids.size() && i < kShown; ++i)
        shown << QString::number(ids.at(i));
    if (shown.isEmpty())
        return QString();
    QString text = QStringLiteral("ID %1").arg(shown.join(QStringLiteral(", ")));
    if (ids.size() > kShown)
        text += QStringLiteral(" ほか %1 問").arg(ids.size() - kShown);
    return text;
}

// Display columns of the labels, so that the counts line up in a fixed-width font.
constexpr int kLabelColumns = 34;
// Wider than kLabelColumns because the style-check labels are longer.
constexpr int kCheckColumns = 46;

QString countLine(const QString &label, int count, int whole)
{
    return QStringLiteral("  %1%2  %3\n").arg(padded(label, kLabelColumns)).arg(count, 5).arg(percent(count, whole));
}

} // namespace

bool hasSpacedLatin(const QString &line)
{
    // Either a Japanese character, spaces and a printable ASCII character, or the reverse; "32
    // ビット" matches the second form. Static, so the pattern is compiled once.
    static const QRegularExpression spaced(
        QStringLiteral("%1 +[!-~]|[!-~] +%1").arg(kJapanese));
    return spaced.match(line).hasMatch();
}

BankStats computeStats(const CheckedSource &source)
{
    BankStats stats;
    stats.version = source.version;
    // Faults only add to the count; the tallies below still use every question the validator
    // returned.
    stats.faults = int(source.problems.size());
    stats.warnings = int(source.warnings.size());
    stats.perCategory.fill(0, db::middleCategories().size());
    stats.perMajor.fill(0, db::majorCategories().size());
    stats.perField.fill(0, fieldNames().size());
    stats.perExam.fill(0, db::examNames().size());
    stats.perLetter.fill(0, choiceLetters().size());
    QSet<QString> figureFiles;
    static const QRegularExpression verdict(QStringLiteral("よって、([アイウエ])が正しい。"));

    for (const Question &q : source.bank.questions) {
        ++stats.questions;
        const int category = db::categoryNumberOf(q.category);
        // Questions whose category has no number are left out of the category, major category and
        // field tables, but still count in the total.
        if (category > 0) {
            const QString major = db::majorCategoryOf(q.category);
            ++stats.perCategory[category - 1];
            ++stats.perMajor[db::majorCategories().indexOf(major)];
            ++stats.perField[fieldNames().indexOf(fieldOfMajor(major))];
        }
        const qsizetype exam = db::examNames().indexOf(q.exam);
        if (exam >= 0)
            ++stats.perExam[exam];
        // The keyed letter's position in choiceLetters() is also compared with the longest
        // choice's position below, which assumes the answer lines follow that letter order.
        const qsizetype letter = choiceLetters().indexOf(q.correct);
        if (letter >= 0)
            ++stats.perLetter[letter];

        const QStringList choices = choiceTexts(q.answer);
        // Only answers with exactly four choices are judged for a single longest choice.
        const int longest = choices.size() == 4 ? longestChoice(choices) : -1;
        if (longest >= 0) {
            ++stats.withOneLongestChoice;
            if (longest == letter)
                ++stats.longestIsKeyed;
        }

        // The set keeps distinct paths, so a figure shared by several questions counts once in
        // figureFiles.
        if (q.questFig.isSet()) {
            ++stats.questionFigures;
            figureFiles.insert(q.questFig.path);
        }
        if (q.explainFig.isSet()) {
            ++stats.explanationFigures;
            figureFiles.insert(q.explainFig.path);
        }

        int fullStops = 0;
        for (const QString &choice : choices)
            fullStops += choice.endsWith(QStringLiteral("。")) ? 1 : 0;
        stats.choicesWithFullStop += fullStops;
        if (fullStops > 0)
            stats.idsWithFullStopChoice << q.id;

        // First looks for the verdict naming the keyed letter; only when it is missing does the
        // regex check whether a verdict names any letter, which would then be another one.
        if (!q.explain.contains(QStringLiteral("よって、%1が正しい。").arg(q.correct))) {
            stats.idsWithoutVerdict << q.id;
            if (verdict.match(q.explain).hasMatch())
                stats.idsWithOtherVerdict << q.id;
        }

        int spaced = 0;
        // Every line of the question, choices, explanation and point is checked, and each matching
        // line counts once.
        for (const QString &text : {q.question, q.answer, q.explain, q.point}) {
            for (const QString &line : text.split(QLatin1Char('\n')))
                spaced += hasSpacedLatin(line) ? 1 : 0;
        }
        stats.linesWithSpacedLatin += spaced;
        if (spaced > 0)
            stats.idsWithSpacedLatin << q.id;
    }
    stats.figureFiles = int(figureFiles.size());
    return stats;
}

QString statsReport(const BankStats &stats)
{
    const int all = stats.questions;
    QString text;
    text += QStringLiteral("問題集の統計（バージョン %1）\n").arg(stats.version);
    text += QStringLiteral("問題数 %1（誤り %2 件、警告 %3 件）\n").arg(all).arg(stats.faults).arg(stats.warnings);

    text += QStringLiteral("\n分野別\n");
    for (int i = 0; i < stats.perField.size(); ++i)
        text += countLine(fieldNames().at(i), stats.perField.at(i), all);
    text += QStringLiteral("\n大分類別\n");
    for (int i = 0; i < stats.perMajor.size(); ++i)
        text += countLine(db::majorCategories().at(i), stats.perMajor.at(i), all);
    text += QStringLiteral("\n中分類別\n");
    for (int i = 0; i < stats.perCategory.size(); ++i) {
        text += countLine(QStringLiteral("%1 %2").arg(i + 1, 2).arg(db::middleCategories().at(i)),
                          stats.perCategory.at(i), all);
    }
    text += QStringLiteral("\n試験別\n");
    for (int i = 0; i < stats.perExam.size(); ++i)
        text += countLine(db::examNames().at(i), stats.perExam.at(i), all);
    text += QStringLiteral("\n正解の記号\n");
    for (int i = 0; i < stats.perLetter.size(); ++i)
        text += countLine(choiceLetters().at(i), stats.perLetter.at(i), all);

    text += QStringLiteral("\n最も長い選択肢（文字数）\n");
    text += countLine(QStringLiteral("一つだけ最も長い問題"), stats.withOneLongestChoice, all);
    // The base here is the questions with one longest choice, not all questions.
    text += countLine(QStringLiteral("うち、それが正解の問題"), stats.longestIsKeyed, stats.withOneLongestChoice);

    text += QStringLiteral("\n図\n");
    // The file count has no percentage because it is not a share of the questions.
    text += QStringLiteral("  %1%2\n").arg(padded(QStringLiteral("図のファイル"), kLabelColumns)).arg(stats.figureFiles, 5);
    text += countLine(QStringLiteral("問題文に図のある問題"), stats.questionFigures, all);
    text += countLine(QStringLiteral("解説に図のある問題"), stats.explanationFigures, all);

    text += QStringLiteral("\n枠より広い行・途中で改行した行・枠に収まらない選択肢（警告） %1\n").arg(stats.warnings);

    // When the list of IDs is empty the line ends after the count, without trailing spaces.
    const auto check = [](const QString &label, const QString &count, const QList<int> &ids) {
        const QString list = idList(ids);
        return QStringLiteral("  %1%2%3\n").arg(padded(label, kCheckColumns), count,
                                                 list.isEmpty() ? QString() : QStringLiteral("  ") + list);
    };
    text += QStringLiteral("\n文体の確認\n");
    text += check(QStringLiteral("「。」で終わる選択肢"),
                  QStringLiteral("%1 個（%2 問）").arg(stats.choicesWithFullStop).arg(stats.idsWithFullStopChoice.size()),
                  stats.idsWithFullStopChoice);
    text += check(QStringLiteral("解説に「よって、（正解）が正しい。」がない"),
                  QStringLiteral("%1 問").arg(stats.idsWithoutVerdict.size()), stats.idsWithoutVerdict);
    text += check(QStringLiteral("  うち、別の記号を正しいとする"),
                  QStringLiteral("%1 問").arg(stats.idsWithOtherVerdict.size()), stats.idsWithOtherVerdict);
    text += check(QStringLiteral("日本語と半角文字の間の半角空白"),
                  QStringLiteral("%1 行（%2 問）").arg(stats.linesWithSpacedLatin).arg(stats.idsWithSpacedLatin.size()),
                  stats.idsWithSpacedLatin);
    return text;
}

} // namespace bankbuild
