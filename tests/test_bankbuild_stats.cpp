// The figures `bankbuild --stats` prints for a bank's editors, the category
// listing of `bankbuild --categories`, and the names offered for a misspelt
// category or exam.
#include "bankbuild/bank_stats.h"
#include "bankbuild/command.h"
#include "bankbuild/names.h"
#include "bankbuild_fixture.h"
#include "db/schema.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace bankbuild;
using namespace bankfixture;

// Covers four things: the figures computeStats and statsReport produce for a checked source, the
// hasSpacedLatin line test, the names suggested by nearestNames, and the listing and exit codes of
// runCommand.
class TestBankBuildStats : public QObject
{
    Q_OBJECT

private slots:
    void countsAndStyleChecks();
    void spacedLatin_data();
    void spacedLatin();
    void nearestNames_data();
    void nearestNames();
    void listsCategories();
    void statsCommandExitCodes();
};

namespace {

// The fields fill the recordText template. `choices` holds four indented lines, and `extra` holds
// whole field lines, each ending in a newline, or is empty.
struct Record
{
    int id;
    const char *exam;
    int number;
    const char *category;
    const char *correct;
    const char *choices; // four lines
    const char *explain;
    const char *extra;   // more one-line fields
};

// The first three arg calls fill %1 to %3. The multi-string arg then fills %4 to %8 in order:
// category, correct, extra, choices, explain. So `extra` lands just before the question field.
QString recordText(const Record &r)
{
    return QStringLiteral("=== %1\nexam: %2\nnumber: %3\ncategory: %4\nkeyword: 用語\ncorrect: %5\n%6"
                          "question:\n  問い\nanswer:\n%7\nexplain:\n  %8\npoint:\n  要点\n\n")
        .arg(r.id)
        .arg(QString::fromUtf8(r.exam))
        .arg(r.number)
        .arg(QString::fromUtf8(r.category), QString::fromUtf8(r.correct), QString::fromUtf8(r.extra),
             QString::fromUtf8(r.choices), QString::fromUtf8(r.explain));
}

// stderr is collected and then dropped. Both streams are destroyed on return, which flushes what
// they wrote, so *output is complete when the caller reads it.
int run(const QStringList &arguments, QString *output)
{
    QString err;
    QTextStream out(output);
    QTextStream errStream(&err);
    return runCommand(arguments, out, errStream, false);
}

} // namespace

void TestBankBuildStats::countsAndStyleChecks()
{
    // Each record is built to move specific counters, so every expected figure below can be traced
    // back to a record.
    const Record records[] = {
        // The keyed choice is the one longest; a choice ends with "。"; a figure.
        {1, "2022年クオリム1", 60, "ネットワーク", "ア", "  ア　とても長い選択肢。\n  イ　短い\n  ウ　短い\n  エ　短い",
         "理由。よって、アが正しい。", "quest_fig: figures/ok.svg\n"},
        // All choices equally long; the verdict names another letter; the same
        // figure in the explanation.
        {2, "2021年クオリム2", 11, "法務", "イ", "  ア　一つ\n  イ　二つ\n  ウ　三つ\n  エ　四つ",
         "よって、ウが正しい。", "explain_fig: figures/ok.svg\n"},
        // The longest choice is not the keyed one; no verdict; a spaced "IPv4 アドレス".
        {3, "2021年クオリム2", 40, "プロジェクトマネジメント", "ウ",
         "  ア　短い\n  イ　短い\n  ウ　短い\n  エ　IPv4 アドレスの長い説明", "説明だけ。", ""},
        // Two longest choices: no one longest.
        {4, "2022年クオリム1", 20, "法務", "ウ", "  ア　長い選択肢\n  イ　短い\n  ウ　長い選択肢\n  エ　短い",
         "前置き。\n  よって、ウが正しい。", ""},
    };
    QString text;
    for (const Record &r : records)
        text += recordText(r);
    QTemporaryDir source;
    writeSource(source.path(), {{QStringLiteral("questions/q.txt"), text.toUtf8()}});

    const CheckedSource checked = checkSource(source.path());
    QVERIFY2(checked.problems.isEmpty(), qPrintable(checked.problems.value(0).text()));
    // The expected figures come straight from the records. perField {1, 1, 2} is one ネットワーク, one
    // プロジェクトマネジメント and two 法務 questions. perLetter {1, 1, 2, 0} is the keys ア, イ, ウ, ウ.
    // withOneLongestChoice is records 1 and 3, since record 2 has equal lengths and record 4 a
    // tie. The shared figure file is counted once.
    const BankStats stats = computeStats(checked);
    QCOMPARE(stats.questions, 4);
    QCOMPARE(stats.faults, 0);
    QCOMPARE(stats.perField, (QVector<int>{1, 1, 2}));
    QCOMPARE(stats.perMajor.at(db::majorCategories().indexOf(QStringLiteral("企業と法務"))), 2);
    QCOMPARE(stats.perMajor.at(db::majorCategories().indexOf(QStringLiteral("技術要素"))), 1);
    // Category numbers start at 1, so the count index is the number minus one.
    QCOMPARE(stats.perCategory.at(db::categoryNumberOf(QStringLiteral("法務")) - 1), 2);
    QCOMPARE(stats.perExam.at(db::examNames().indexOf(QStringLiteral("2021年クオリム2"))), 2);
    QCOMPARE(stats.perLetter, (QVector<int>{1, 1, 2, 0}));
    QCOMPARE(stats.withOneLongestChoice, 2);
    QCOMPARE(stats.longestIsKeyed, 1);
    QCOMPARE(stats.figureFiles, 1);
    QCOMPARE(stats.questionFigures, 1);
    QCOMPARE(stats.explanationFigures, 1);
    QCOMPARE(stats.choicesWithFullStop, 1);
    QCOMPARE(stats.idsWithFullStopChoice, QList<int>{1});
    // Record 2's verdict names the wrong letter, so it counts both as lacking the verdict for its
    // key and as naming another one. Record 4's verdict on a later line still counts.
    QCOMPARE(stats.idsWithoutVerdict, (QList<int>{2, 3}));
    QCOMPARE(stats.idsWithOtherVerdict, QList<int>{2});
    QCOMPARE(stats.linesWithSpacedLatin, 1);
    QCOMPARE(stats.idsWithSpacedLatin, QList<int>{3});

    // The report: counts and shares line up after labels of one width.
    const QStringList lines = statsReport(stats).split(QLatin1Char('\n'));
    // Logs a missing line before the check fails, so the failure shows which line was expected.
    const auto has = [&lines](const QString &line) {
        if (!lines.contains(line))
            qWarning().noquote() << "missing line:" << line;
        return lines.contains(line);
    };
    QVERIFY(has(QStringLiteral("問題数 4（誤り 0 件、警告 0 件）")));
    // The shares follow from the records: 2 of 4 questions is 50.0%. The "うち、それが正解の問題" line is 1
    // of the 2 questions with one longest choice, also 50.0%.
    QVERIFY(has(QStringLiteral("  ストラテジ系") + QString(22, QLatin1Char(' ')) + QStringLiteral("    2   50.0%")));
    QVERIFY(has(QStringLiteral("  エ") + QString(32, QLatin1Char(' ')) + QStringLiteral("    0    0.0%")));
    QVERIFY(has(QStringLiteral("  うち、それが正解の問題") + QString(12, QLatin1Char(' '))
                + QStringLiteral("    1   50.0%")));
    // Questions without the verdict are shown as a count plus their IDs, not as a share.
    QVERIFY(has(QStringLiteral("  解説に「よって、（正解）が正しい。」がない") + QString(4, QLatin1Char(' '))
                + QStringLiteral("2 問  ID 2, 3")));
}

void TestBankBuildStats::spacedLatin_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("spaced");
    // The line itself is used as the row name.
    const auto row = [](const char *line, bool spaced) { QTest::newRow(line) << QString::fromUtf8(line) << spaced; };
    // A half-width space between Latin letters or digits and Japanese text counts as spaced.
    // Spaces only between Latin words or digit groups, a full-width space, and words in brackets
    // do not.
    row("IPv4 アドレス", true);
    row("32 ビット", true);
    row("アドレスは 172.16.5.96 である", true);
    row("アは 9 を加える", true);
    row("（A NAND B）の", false);
    row("IPv4アドレス", false);
    row("Plan Do Check Act", false);
    row("0110 0100", false);
    row("ア　16", false);
    row("「TCP」と「UDP」", false);
}

void TestBankBuildStats::spacedLatin()
{
    QFETCH(QString, line);
    QFETCH(bool, spaced);
    QCOMPARE(hasSpacedLatin(line), spaced);
}

void TestBankBuildStats::nearestNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("nearest");
    const auto row = [](const char *name, const char *text, const QStringList &nearest) {
        QTest::newRow(name) << QString::fromUtf8(text) << nearest;
    };
    row("one character wrong", "セキュリテイ", {QStringLiteral("セキュリティ")});
    row("one character short", "データベス", {QStringLiteral("データベース")});
    row("short name, one wrong", "法律", {QStringLiteral("法務")});
    row("a word added", "ネットワーク技術", {QStringLiteral("ネットワーク")});
    // A text that is part of several names gets all of them. The comparison expects exactly these
    // three, in this order.
    row("part of three names", "システム",
        {QStringLiteral("システム監査"), QStringLiteral("システム戦略"), QStringLiteral("システム企画")});
    row("nothing near", "通信", {});
    // A longer text that differs in more places gets no suggestion at all.
    row("too far for its length", "プロジェクト管理", {});
}

void TestBankBuildStats::nearestNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, nearest);
    QCOMPARE(bankbuild::nearestNames(text, db::middleCategories()), nearest);
}

// The listing is a header plus 23 rows. Row numbers 1–11 belong to テクノロジ系, 12–16 to マネジメント系 and
// the rest to ストラテジ系. Splitting each row on half-width spaces must give exactly four columns:
// number, middle, major and field.
void TestBankBuildStats::listsCategories()
{
    QString output;
    QCOMPARE(run({QStringLiteral("--categories")}, &output), 0);
    QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 24);
    QVERIFY(lines.takeFirst().startsWith(QStringLiteral("番号 中分類（category）")));
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        const QString field = number <= 11 ? QStringLiteral("テクノロジ系")
                              : number <= 16 ? QStringLiteral("マネジメント系")
                                             : QStringLiteral("ストラテジ系");
        const QString middle = db::middleCategories().at(i);
        QCOMPARE(lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                 (QStringList{QString::number(number), middle, db::majorCategoryOf(middle), field}));
    }
}

// Exit code 0 means a clean source, and 1 means faults but with the figures still printed. 2 is
// used both for a folder that does not exist and for a missing argument; for those two calls only
// the code is checked.
void TestBankBuildStats::statsCommandExitCodes()
{
    QTemporaryDir good;
    writeSource(good.path(), {{QStringLiteral("questions/q.txt"), validRecord().toUtf8()}});
    QTemporaryDir faulty;
    writeSource(faulty.path(), {{QStringLiteral("questions/q.txt"),
                                 editedRecord(6, 1, QStringLiteral("correct: オ")).toUtf8()}});
    QString output;
    QCOMPARE(run({QStringLiteral("--stats"), good.path()}, &output), 0);
    QVERIFY(output.contains(QStringLiteral("問題数 1（誤り 0 件、警告 0 件）")));
    output.clear();
    // A source with faults still gets its figures, and the code of a fault.
    QCOMPARE(run({QStringLiteral("--stats"), faulty.path()}, &output), 1);
    QVERIFY(output.contains(QStringLiteral("問題数 1（誤り 1 件、警告 0 件）")));
    QCOMPARE(run({QStringLiteral("--stats"), good.filePath(QStringLiteral("none"))}, &output), 2);
    QCOMPARE(run({QStringLiteral("--stats")}, &output), 2);
}

QTEST_MAIN(TestBankBuildStats)
#include "test_bankbuild_stats.moc"
