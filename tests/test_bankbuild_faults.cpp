// Faults in a bank's source: each is reported once as "file:line: field: ...",
// every fault of every file is collected, and nothing is written.
#include "bankbuild/bank_builder.h"
#include "bankbuild_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace bankbuild;
using namespace bankfixture;

class TestBankBuildFaults : public QObject
{
    Q_OBJECT

private slots:
    void reportsFault_data();
    void reportsFault();
    void collectsFaultsOfAllFiles();
};

namespace {

const QString kFile = QStringLiteral("questions/q.txt");

QByteArray utf8(const QString &text) { return text.toUtf8(); }

// Adds a row whose question file q.txt holds `content`, plus `extra` files.
void addRow(const char *name, const QByteArray &content, const QString &where,
            const QString &fragment, const SourceFiles &extra = {})
{
    SourceFiles files = extra;
    files.insert(kFile, content);
    QTest::newRow(name) << files << where << fragment;
}

void addRow(const char *name, const QString &text, const QString &where, const QString &fragment,
            const SourceFiles &extra = {})
{
    addRow(name, utf8(text), where, fragment, extra);
}

} // namespace

void TestBankBuildFaults::reportsFault_data()
{
    QTest::addColumn<SourceFiles>("files");
    QTest::addColumn<QString>("where");    // expected start of the report line
    QTest::addColumn<QString>("fragment"); // expected part of its message

    // Layout of the file.
    addRow("unknown field", editedRecord(6, 1, QStringLiteral("correct: ア\ncolor: red")),
           kFile + ":7: color: ", QStringLiteral("unknown field name"));
    addRow("duplicate field", editedRecord(5, 1, QStringLiteral("keyword: LAN\nkeyword: WAN")),
           kFile + ":6: keyword: ", QStringLiteral("duplicate field (first given on line 5)"));
    addRow("missing single-line field", editedRecord(5, 1, QString()),
           kFile + ":1: keyword: ", QStringLiteral("missing"));
    addRow("missing block field", editedRecord(16, 2, QString()),
           kFile + ":1: point: ", QStringLiteral("missing"));
    addRow("text outside a record", QStringLiteral("前書き\n") + validRecord(),
           kFile + ":1: record: ", QStringLiteral("text outside a record"));
    addRow("line that is no field", editedRecord(6, 1, QStringLiteral("correct: ア\nこれは何か")),
           kFile + ":7: record: ", QStringLiteral("not a field line"));
    addRow("block text on the name line", editedRecord(7, 2, QStringLiteral("question: 問題文")),
           kFile + ":7: question: ", QStringLiteral("following lines"));
    addRow("block line indented by one", editedRecord(8, 1, QStringLiteral(" 問題文")),
           kFile + ":8: question: ", QStringLiteral("indented by exactly two spaces"));
    addRow("indented text after a one-line field", editedRecord(5, 1, QStringLiteral("keyword: LAN\n  続き")),
           kFile + ":6: keyword: ", QStringLiteral("outside a text block"));
    addRow("invalid UTF-8", utf8(validRecord()).replace("  問題文", "  問題\xff文"),
           kFile + ":8: question: ", QStringLiteral("invalid UTF-8"));

    // IDs.
    addRow("ID zero", editedRecord(1, 1, QStringLiteral("=== 0")),
           kFile + ":1: ID: ", QStringLiteral("not a positive integer"));
    addRow("ID not a number", editedRecord(1, 1, QStringLiteral("=== 1a")),
           kFile + ":1: ID: ", QStringLiteral("not a positive integer"));
    addRow("ID missing", editedRecord(1, 1, QStringLiteral("===")),
           kFile + ":1: ID: ", QStringLiteral("not a positive integer"));
    // A second record after a blank line has its header on line 19.
    addRow("ID used twice", validRecord() + QStringLiteral("\n") + validRecord(1, 2),
           kFile + ":19: ID: ", QStringLiteral("1 is already used (first at questions/q.txt:1)"));
    addRow("ID used in another file", validRecord(),
           QStringLiteral("questions/r.txt:1: ID: "),
           QStringLiteral("1 is already used (first at questions/q.txt:1)"),
           {{QStringLiteral("questions/r.txt"), utf8(validRecord(1, 2))}});

    // Values.
    addRow("unknown exam", editedRecord(2, 1, QStringLiteral("exam: 2023年クオリム1")),
           kFile + ":2: exam: ", QStringLiteral("unknown exam name"));
    addRow("number zero", editedRecord(3, 1, QStringLiteral("number: 0")),
           kFile + ":3: number: ", QStringLiteral("not a positive integer"));
    addRow("number not a number", editedRecord(3, 1, QStringLiteral("number: 一")),
           kFile + ":3: number: ", QStringLiteral("not a positive integer"));
    addRow("exam and number used twice", validRecord() + QStringLiteral("\n") + validRecord(2, 1),
           kFile + ":21: number: ", QStringLiteral("already given (first at questions/q.txt:3)"));
    addRow("unknown category", editedRecord(4, 1, QStringLiteral("category: 通信")),
           kFile + ":4: category: ", QStringLiteral("unknown middle category"));
    addRow("wrong major category",
           editedRecord(4, 1, QStringLiteral("category: ネットワーク\ncategory_main: 基礎理論")),
           kFile + ":5: category_main: ", QStringLiteral("\"ネットワーク\" belongs to \"技術要素\""));
    addRow("correct not a choice", editedRecord(6, 1, QStringLiteral("correct: オ")),
           kFile + ":6: correct: ", QStringLiteral("not one of"));
    addRow("correct two letters", editedRecord(6, 1, QStringLiteral("correct: アイ")),
           kFile + ":6: correct: ", QStringLiteral("not one of"));
    addRow("correct empty", editedRecord(6, 1, QStringLiteral("correct:")),
           kFile + ":6: correct: ", QStringLiteral("not one of"));
    addRow("answer with three lines", editedRecord(13, 1, QString()),
           kFile + ":9: answer: ", QStringLiteral("found 3 lines"));
    addRow("answer with five lines", editedRecord(13, 1, QStringLiteral("  エ　四\n  オ　五")),
           kFile + ":9: answer: ", QStringLiteral("found 5 lines"));
    addRow("answer out of order", editedRecord(11, 2, QStringLiteral("  ウ　三\n  イ　二")),
           kFile + ":9: answer: ", QStringLiteral("line 2 of the block"));
    addRow("answer with a half-width space", editedRecord(10, 1, QStringLiteral("  ア 一")),
           kFile + ":9: answer: ", QStringLiteral("line 1 of the block"));
    addRow("empty keyword", editedRecord(5, 1, QStringLiteral("keyword:")),
           kFile + ":5: keyword: ", QStringLiteral("must not be empty"));
    addRow("empty question", editedRecord(8, 1, QString()),
           kFile + ":7: question: ", QStringLiteral("must not be empty"));
    addRow("blank explain", editedRecord(15, 1, QStringLiteral("  ")),
           kFile + ":14: explain: ", QStringLiteral("must not be empty"));
    addRow("empty point", editedRecord(17, 1, QString()),
           kFile + ":16: point: ", QStringLiteral("must not be empty"));

    // Figures.
    const QString withFigure = QStringLiteral("correct: ア\nquest_fig: %1");
    addRow("figure missing", editedRecord(6, 1, withFigure.arg(QStringLiteral("figures/none.svg"))),
           kFile + ":7: quest_fig: ", QStringLiteral("file not found"));
    addRow("figure unreadable", editedRecord(6, 1, withFigure.arg(QStringLiteral("figures/folder.svg"))),
           kFile + ":7: quest_fig: ", QStringLiteral("not a regular file"),
           {{QStringLiteral("figures/folder.svg/inside.txt"), QByteArray("x")}});
    addRow("SVG not renderable", editedRecord(6, 1, withFigure.arg(QStringLiteral("figures/bad.svg"))),
           kFile + ":7: quest_fig: ", QStringLiteral("not a valid SVG image"),
           {{QStringLiteral("figures/bad.svg"), QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect")}});
    addRow("SVG without a size", editedRecord(6, 1, withFigure.arg(QStringLiteral("figures/nosize.svg"))),
           kFile + ":7: quest_fig: ", QStringLiteral("no size"),
           {{QStringLiteral("figures/nosize.svg"),
             QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>")}});
    addRow("PNG not loadable",
           editedRecord(6, 1, QStringLiteral("correct: ア\nexplain_fig: figures/bad.png")),
           kFile + ":7: explain_fig: ", QStringLiteral("not a valid PNG image"),
           {{QStringLiteral("figures/bad.png"), QByteArray("\x89PNG but not really")}});
    addRow("figure outside the bank", editedRecord(6, 1, withFigure.arg(QStringLiteral("../ok.svg"))),
           kFile + ":7: quest_fig: ", QStringLiteral("relative path inside the bank folder"));
    addRow("figure of another kind", editedRecord(6, 1, withFigure.arg(QStringLiteral("figures/a.gif"))),
           kFile + ":7: quest_fig: ", QStringLiteral("not an .svg or .png file"));

    // The bank as a whole.
    addRow("version missing", validRecord(), QStringLiteral("version.txt: version: "),
           QStringLiteral("missing"), {{QStringLiteral("version.txt"), QByteArray()}});
    addRow("version empty", validRecord(), QStringLiteral("version.txt:1: version: "),
           QStringLiteral("empty"), {{QStringLiteral("version.txt"), QByteArray("\n2026\n")}});
    addRow("no questions", QStringLiteral("# 準備中\n\n"), QStringLiteral("questions: record: "),
           QStringLiteral("no questions at all"));
}

void TestBankBuildFaults::reportsFault()
{
    QFETCH(SourceFiles, files);
    QFETCH(QString, where);
    QFETCH(QString, fragment);

    QTemporaryDir source;
    QTemporaryDir out;
    writeSource(source.path(), files);
    if (QTest::currentTestFailed())
        return;
    const QString output = out.filePath(QStringLiteral("bank.db"));
    const BuildResult result = buildBank(source.path(), output);

    QCOMPARE(int(result.status), int(BuildStatus::Invalid));
    QStringList lines;
    for (const Problem &problem : result.problems)
        lines << problem.text();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(where) && lines.first().contains(fragment), qPrintable(lines.first()));
    QVERIFY(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Faults in several files and in version.txt are all reported, in file and line
// order, before anything is written.
void TestBankBuildFaults::collectsFaultsOfAllFiles()
{
    QTemporaryDir source;
    QTemporaryDir out;
    writeSource(source.path(),
                {{QStringLiteral("version.txt"), QByteArray()},
                 {QStringLiteral("questions/a.txt"), utf8(editedRecord(6, 1, QStringLiteral("correct: x")))},
                 {QStringLiteral("questions/b.txt"),
                  utf8(validRecord(5, 7) + QStringLiteral("\n") + validRecord(6, 8).replace(
                      QStringLiteral("ネットワーク"), QStringLiteral("通信")))},
                 {QStringLiteral("questions/c.txt"), utf8(validRecord(7, 9))}});
    const QString output = out.filePath(QStringLiteral("bank.db"));
    const BuildResult result = buildBank(source.path(), output);

    QCOMPARE(int(result.status), int(BuildStatus::Invalid));
    QStringList wheres;
    for (const Problem &problem : result.problems)
        wheres << QStringLiteral("%1:%2:%3").arg(problem.file).arg(problem.line).arg(problem.field);
    QCOMPARE(wheres, (QStringList{QStringLiteral("questions/a.txt:6:correct"),
                                  QStringLiteral("questions/b.txt:22:category"),
                                  QStringLiteral("version.txt:0:version")}));
    QVERIFY(!QFileInfo::exists(output));
}

QTEST_MAIN(TestBankBuildFaults)
#include "test_bankbuild_faults.moc"
