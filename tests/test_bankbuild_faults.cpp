// Faults in a bank's source: each is reported once as "file:line: field: ...",
// every fault of every file is collected, and nothing is written.
#include "bankbuild/bank_builder.h"
#include "bankbuild_fixture.h"
#include "export/csv.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace bankbuild;
using namespace bankfixture;

// Each row of reportsFault writes a source tree, runs buildBank on it and expects exactly one
// problem. collectsFaultsOfAllFiles checks that faults from several files are gathered in order,
// and figureSizeLimit checks the figure size boundary for both SVG and PNG.
class TestBankBuildFaults : public QObject
{
    Q_OBJECT

private slots:
    void reportsFault_data();
    void reportsFault();
    void collectsFaultsOfAllFiles();
    void figureSizeLimit_data();
    void figureSizeLimit();
};

namespace {

// Every reportsFault row puts its record in this question file, so most expected report lines
// start with this path.
const QString kFile = QStringLiteral("questions/q.txt");

QByteArray utf8(const QString &text) { return text.toUtf8(); }

// Adds a row whose question file q.txt holds `content`, plus `extra` files.
void addRow(const char *name, const QByteArray &content, const QString &where,
            const QString &fragment, const SourceFiles &extra = {})
{
    SourceFiles files = extra;
    files.insert(kFile, content);
    // The values go in the column order that reportsFault_data declares: files, then where, then
    // fragment.
    QTest::newRow(name) << files << where << fragment;
}

// Encodes the text as UTF-8. Rows that need Shift_JIS, UTF-16 or stray bytes call the QByteArray
// overload instead.
void addRow(const char *name, const QString &text, const QString &where, const QString &fragment,
            const SourceFiles &extra = {})
{
    addRow(name, utf8(text), where, fragment, extra);
}

} // namespace

// `where` must be the exact start of the single report line ("file:line: field: "), and `fragment`
// only has to appear somewhere in it. So each row pins the place exactly but checks just part of
// the message.
void TestBankBuildFaults::reportsFault_data()
{
    QTest::addColumn<SourceFiles>("files");
    QTest::addColumn<QString>("where");    // expected start of the report line
    QTest::addColumn<QString>("fragment"); // expected part of its message

    // Layout of the file.
    addRow("unknown field", editedRecord(6, 1, QStringLiteral("correct: ア\ncolor: red")),
           kFile + ":7: color: ", QStringLiteral("「color」という項目はありません"));
    addRow("duplicate field", editedRecord(5, 1, QStringLiteral("keyword: LAN\nkeyword: WAN")),
           kFile + ":6: keyword: ", QStringLiteral("既にあります（最初は 5 行目）"));
    addRow("missing single-line field", editedRecord(5, 1, QString()),
           kFile + ":1: keyword: ", QStringLiteral("「keyword: 値」の行を加えて"));
    addRow("missing block field", editedRecord(16, 2, QString()),
           kFile + ":1: point: ", QStringLiteral("「point:」の行と"));
    addRow("text outside a record", QStringLiteral("前書き\n") + validRecord(),
           kFile + ":1: record: ", QStringLiteral("レコードの外に文があります"));
    // A line that is neither a field nor indented text is also reported under "record", at its own
    // line.
    addRow("line that is no field", editedRecord(6, 1, QStringLiteral("correct: ア\nこれは何か")),
           kFile + ":7: record: ", QStringLiteral("項目の行（「名前: 値」）でも"));
    addRow("block text on the name line", editedRecord(7, 2, QStringLiteral("question: 問題文")),
           kFile + ":7: question: ", QStringLiteral("「question:」の次の行から"));
    // An indent of a single half-width space is refused. The report names the block field whose
    // text it would belong to.
    addRow("block line indented by one", editedRecord(8, 1, QStringLiteral(" 問題文")),
           kFile + ":8: question: ", QStringLiteral("字下げが半角空白1文字です"));
    addRow("indented text after a one-line field", editedRecord(5, 1, QStringLiteral("keyword: LAN\n  続き")),
           kFile + ":6: keyword: ", QStringLiteral("字下げした行が文章の項目の外に"));
    addRow("block by a tab, text misplaced", editedRecord(8, 1, QStringLiteral("\t問題文\n\t\t続き\n 一字")),
           kFile + ":10: question: ", QStringLiteral("字下げが半角空白1文字です"));
    addRow("record header in full width", editedRecord(1, 1, QStringLiteral("＝＝＝ 1")),
           kFile + ":1: ID: ", QStringLiteral("「＝＝＝」が全角です"));
    addRow("full-width colon after a field name", editedRecord(2, 1, QStringLiteral("exam：2022年クオリム1")),
           kFile + ":2: exam: ", QStringLiteral("コロンが全角の「：」です"));
    addRow("full-width colon after a block name", editedRecord(7, 1, QStringLiteral("question：")),
           kFile + ":7: question: ", QStringLiteral("コロンが全角の「：」です"));
    // A name that matches no field is reported under "record", even though its only visible fault
    // is the full-width colon.
    addRow("full-width colon after an unknown name", editedRecord(2, 1, QStringLiteral("exam: 2022年クオリム1\n試験：2022年")),
           kFile + ":3: record: ", QStringLiteral("半角の「:」を書きます"));
    // A name that is close to a known field name gets that field offered as a likely misspelling.
    addRow("misspelt field name", editedRecord(6, 1, QStringLiteral("correct: ア\nquest_figure: figures/ok.svg")),
           kFile + ":7: quest_figure: ", QStringLiteral("「quest_fig」の書き誤りではありませんか"));

    // Faults of a whole file are reported once, at their first line.
    const QString twoRecords = validRecord() + QStringLiteral("\n") + validRecord(2, 2);
    // A fault that affects the whole file is reported once, at its first affected line. The
    // message lists the first few affected lines and the total count.
    addRow("file in Shift_JIS", csv::toCp932(twoRecords),
           kFile + ":2: file: ", QStringLiteral("（2、4、6、8、10 行目ほか、全 20 行）。Shift_JIS（CP932）で保存されているようです"));
    addRow("stray bytes in a UTF-8 file",
           utf8(twoRecords).replace("  問題文", "  問題\xff文").replace("  解説", "  解\xe8"),
           kFile + ":8: file: ", QStringLiteral("UTF-8 として読めない文字があります（8、15、26、33 行目）。文字コードを"));
    addRow("file in UTF-16", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(twoRecords.utf16()),
                                                              twoRecords.size() * 2),
           kFile + ":1: file: ", QStringLiteral("UTF-16 で保存されています"));
    addRow("indented by full-width spaces",
           utf8(twoRecords).replace("  問題文", "\xe3\x80\x80\xe3\x80\x80問題文").replace("  エ　四", "\xe3\x80\x80エ　四"),
           kFile + ":8: file: ", QStringLiteral("全角空白で字下げした行があります（8、13、26、31 行目）"));
    // An encoding fault in version.txt is reported against that file, under the field "version",
    // while q.txt stays valid.
    addRow("version in Shift_JIS", validRecord(), QStringLiteral("version.txt:1: version: "),
           QStringLiteral("Shift_JIS（CP932）で保存されているようです"),
           {{QStringLiteral("version.txt"), csv::toCp932(u"試験用 1\n")}});

    // IDs.
    addRow("ID zero", editedRecord(1, 1, QStringLiteral("=== 0")),
           kFile + ":1: ID: ", QStringLiteral("0 は使えません"));
    // The whole ID text is quoted, so a trailing letter is shown rather than silently ignored.
    addRow("ID not a number", editedRecord(1, 1, QStringLiteral("=== 1a")),
           kFile + ":1: ID: ", QStringLiteral("「1a」は正の整数ではありません"));
    // Full-width digits get their own hint, which spells out the half-width form to type.
    addRow("ID in full-width digits", editedRecord(1, 1, QStringLiteral("=== １")),
           kFile + ":1: ID: ", QStringLiteral("「１」は全角数字です。半角数字で「1」と"));
    addRow("ID missing", editedRecord(1, 1, QStringLiteral("===")),
           kFile + ":1: ID: ", QStringLiteral("空です"));
    // A second record after a blank line has its header on line 19.
    addRow("ID used twice", validRecord() + QStringLiteral("\n") + validRecord(1, 2),
           kFile + ":19: ID: ", QStringLiteral("ID 1 は既に使われています（最初は questions/q.txt:1）"));
    // IDs must be unique across all question files. The report goes to r.txt and names the first
    // use, at q.txt:1.
    addRow("ID used in another file", validRecord(),
           QStringLiteral("questions/r.txt:1: ID: "),
           QStringLiteral("ID 1 は既に使われています（最初は questions/q.txt:1）"),
           {{QStringLiteral("questions/r.txt"), utf8(validRecord(1, 2))}});

    // Values.
    addRow("unknown exam", editedRecord(2, 1, QStringLiteral("exam: 2023年クオリム1")),
           kFile + ":2: exam: ", QStringLiteral("試験名「2023年クオリム1」はありません"));
    // A name that differs only in character width gets a hint naming the exact form to write.
    addRow("exam in full-width digits", editedRecord(2, 1, QStringLiteral("exam: ２０２２年クオリム１")),
           kFile + ":2: exam: ", QStringLiteral("全角と半角の違いです（数字と英字は半角、カタカナは全角）。「2022年クオリム1」と"));
    // An exam whose year-and-half does not exist gets a message naming that exam.
    addRow("exam of a half that does not exist", editedRecord(2, 1, QStringLiteral("exam: 2008年クオリム1")),
           kFile + ":2: exam: ", QStringLiteral("「2008年クオリム」"));
    // A text near no exam name gets no suggestion; the message instead refers to the full set of
    // exam names.
    addRow("exam far from every name", editedRecord(2, 1, QStringLiteral("exam: 春期")),
           kFile + ":2: exam: ", QStringLiteral("33 の試験名"));
    addRow("number zero", editedRecord(3, 1, QStringLiteral("number: 0")),
           kFile + ":3: number: ", QStringLiteral("0 は使えません"));
    addRow("number negative", editedRecord(3, 1, QStringLiteral("number: -3")),
           kFile + ":3: number: ", QStringLiteral("「-3」は正の整数ではありません"));
    addRow("number in full-width digits", editedRecord(3, 1, QStringLiteral("number: １２")),
           kFile + ":3: number: ", QStringLiteral("「１２」は全角数字です。半角数字で「12」と"));
    // 2147483648 is one past the largest 32-bit signed int, so it is the smallest value refused.
    // The message gives 2147483647 as the limit.
    addRow("number just too large", editedRecord(3, 1, QStringLiteral("number: 2147483648")),
           kFile + ":3: number: ", QStringLiteral("「2147483648」は大きすぎます。2147483647 以下の"));
    // These are 24 digits, and the leading zeros do not help: the value is still too large rather
    // than misread.
    addRow("number with many digits", editedRecord(3, 1, QStringLiteral("number: 000123456789012345678901")),
           kFile + ":3: number: ", QStringLiteral("は大きすぎます"));
    addRow("number not a number", editedRecord(3, 1, QStringLiteral("number: 一")),
           kFile + ":3: number: ", QStringLiteral("「一」は正の整数ではありません"));
    addRow("exam and number used twice", validRecord() + QStringLiteral("\n") + validRecord(2, 1),
           kFile + ":21: number: ", QStringLiteral("「2022年クオリム1」の問 1 は既にあります（最初は questions/q.txt:3）"));
    // An unknown name with nothing close gets a pointer to the --categories listing instead of
    // suggestions.
    addRow("unknown category", editedRecord(4, 1, QStringLiteral("category: 通信")),
           kFile + ":4: category: ", QStringLiteral("中分類「通信」はありません。（23 の中分類は bankbuild --categories"));
    addRow("category with a typo", editedRecord(4, 1, QStringLiteral("category: ネットワ－ク")),
           kFile + ":4: category: ", QStringLiteral("近い名前: 「ネットワーク」（"));
    // Only the first suggestion is checked, so the row passes whatever else the message offers.
    addRow("category near two names", editedRecord(4, 1, QStringLiteral("category: システム監視")),
           kFile + ":4: category: ", QStringLiteral("近い名前: 「システム監査」（"));
    addRow("category with a word added", editedRecord(4, 1, QStringLiteral("category: 情報セキュリティ管理")),
           kFile + ":4: category: ", QStringLiteral("近い名前: 「セキュリティ」（"));
    addRow("category in half-width katakana", editedRecord(4, 1, QStringLiteral("category: ﾈｯﾄﾜｰｸ")),
           kFile + ":4: category: ", QStringLiteral("全角と半角の違いです（数字と英字は半角、カタカナは全角）。「ネットワーク」と"));
    // A category_main that does not match the major category of `category` is reported on the
    // category_main line. The message names the right major category.
    addRow("wrong major category",
           editedRecord(4, 1, QStringLiteral("category: ネットワーク\ncategory_main: 基礎理論")),
           kFile + ":5: category_main: ", QStringLiteral("「ネットワーク」は「技術要素」に属します"));
    addRow("correct not a choice", editedRecord(6, 1, QStringLiteral("correct: オ")),
           kFile + ":6: correct: ", QStringLiteral("「オ」はア、イ、ウ、エのどれでもありません"));
    addRow("correct in half-width katakana", editedRecord(6, 1, QStringLiteral("correct: ｱ")),
           kFile + ":6: correct: ", QStringLiteral("「ｱ」は半角カタカナです。全角で「ア」と"));
    addRow("correct two letters", editedRecord(6, 1, QStringLiteral("correct: アイ")),
           kFile + ":6: correct: ", QStringLiteral("「アイ」はア、イ、ウ、エのどれでもありません"));
    // An empty value is still quoted, so the message shows empty brackets.
    addRow("correct empty", editedRecord(6, 1, QStringLiteral("correct:")),
           kFile + ":6: correct: ", QStringLiteral("「」はア、イ、ウ、エのどれでもありません"));
    addRow("answer with three lines", editedRecord(13, 1, QString()),
           kFile + ":9: answer: ", QStringLiteral("選択肢が 3 行あります"));
    addRow("answer with five lines", editedRecord(13, 1, QStringLiteral("  エ　四\n  オ　五")),
           kFile + ":9: answer: ", QStringLiteral("選択肢が 5 行あります"));
    addRow("answer out of order", editedRecord(11, 2, QStringLiteral("  ウ　三\n  イ　二")),
           kFile + ":11: answer: ", QStringLiteral("2行目が「イ　」で始まっていません"));
    addRow("answer with a half-width space", editedRecord(10, 1, QStringLiteral("  ア 一")),
           kFile + ":10: answer: ", QStringLiteral("記号「ア」の後の空白が半角です"));
    addRow("answer without the space", editedRecord(12, 1, QStringLiteral("  ウ三")),
           kFile + ":12: answer: ", QStringLiteral("記号「ウ」の後に全角空白"));
    addRow("empty keyword", editedRecord(5, 1, QStringLiteral("keyword:")),
           kFile + ":5: keyword: ", QStringLiteral("空です"));
    // An empty block field is reported at its name line: question at 7, explain at 14, point at
    // 16. The blank explain row shows that a line of only spaces also counts as empty.
    addRow("empty question", editedRecord(8, 1, QString()),
           kFile + ":7: question: ", QStringLiteral("空です"));
    addRow("blank explain", editedRecord(15, 1, QStringLiteral("  ")),
           kFile + ":14: explain: ", QStringLiteral("空です"));
    addRow("empty point", editedRecord(17, 1, QString()),
           kFile + ":16: point: ", QStringLiteral("空です"));

    // Figures.
    const QString withFigure = QStringLiteral("correct: ア\nquest_fig: %1");
    addRow("figure missing", editedRecord(6, 1, withFigure.arg(QStringLiteral("figures/none.svg"))),
           kFile + ":7: quest_fig: ", QStringLiteral("図のファイル"));
    // Writing a file inside figures/folder.svg makes that path a directory, so it exists but is
    // not a file.
    addRow("figure unreadable", editedRecord(6, 1, withFigure.arg(QStringLiteral("figures/folder.svg"))),
           kFile + ":7: quest_fig: ", QStringLiteral("はファイルではありません"),
           {{QStringLiteral("figures/folder.svg/inside.txt"), QByteArray("x")}});
    // This SVG is cut off in the middle of an element, so it cannot be rendered.
    addRow("SVG not renderable", editedRecord(6, 1, withFigure.arg(QStringLiteral("figures/bad.svg"))),
           kFile + ":7: quest_fig: ", QStringLiteral("SVG の図として読めません"),
           {{QStringLiteral("figures/bad.svg"), QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect")}});
    // An SVG that parses but has zero width and height is refused for having no size.
    addRow("SVG without a size", editedRecord(6, 1, withFigure.arg(QStringLiteral("figures/nosize.svg"))),
           kFile + ":7: quest_fig: ", QStringLiteral("SVG に大きさがありません"),
           {{QStringLiteral("figures/nosize.svg"),
             QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>")}});
    // The content starts like a PNG but is not a valid image.
    addRow("PNG not loadable",
           editedRecord(6, 1, QStringLiteral("correct: ア\nexplain_fig: figures/bad.png")),
           kFile + ":7: explain_fig: ", QStringLiteral("PNG の図として読めません"),
           {{QStringLiteral("figures/bad.png"), QByteArray("\x89PNG but not really")}});
    // A path that climbs out of the source folder is refused even though it ends in .svg.
    addRow("figure outside the bank", editedRecord(6, 1, withFigure.arg(QStringLiteral("../ok.svg"))),
           kFile + ":7: quest_fig: ", QStringLiteral("問題集のフォルダの外を指しています"));
    // Only the .svg and .png extensions are accepted.
    addRow("figure of another kind", editedRecord(6, 1, withFigure.arg(QStringLiteral("figures/a.gif"))),
           kFile + ":7: quest_fig: ", QStringLiteral("は .svg でも .png でもありません"));

    // The bank as a whole.
    addRow("version missing", validRecord(), QStringLiteral("version.txt: version: "),
           QStringLiteral("version.txt を作ってください"), {{QStringLiteral("version.txt"), QByteArray()}});
    addRow("version empty", validRecord(), QStringLiteral("version.txt:1: version: "),
           QStringLiteral("1行目が空です"), {{QStringLiteral("version.txt"), QByteArray("\n2026\n")}});
    // A question file with no record gives a bank with no questions. That is reported against the
    // questions folder, with no line number.
    addRow("no questions", QStringLiteral("# 準備中\n\n"), QStringLiteral("questions: record: "),
           QStringLiteral("問題が一つもありません"));
}

// The same steps run for every row: write the source, build into a separate empty folder, then
// check the status, the single report line and that the output folder is still empty.
void TestBankBuildFaults::reportsFault()
{
    QFETCH(SourceFiles, files);
    QFETCH(QString, where);
    QFETCH(QString, fragment);

    QTemporaryDir source;
    QTemporaryDir out;
    writeSource(source.path(), files);
    // writeSource reports its own failures through QTest. Returning here stops a half-written
    // source from being built and checked.
    if (QTest::currentTestFailed())
        return;
    // The output goes into its own empty folder, so the check below can see any file the build
    // leaves, hidden temporaries included.
    const QString output = out.filePath(QStringLiteral("bank.db"));
    const BuildResult result = buildBank(source.path(), output);

    QCOMPARE(int(result.status), int(BuildStatus::Invalid));
    QStringList lines;
    for (const Problem &problem : result.problems)
        lines << problem.text();
    // Exactly one problem is allowed, which checks both that the fault is reported once and that
    // it causes no follow-on reports.
    QCOMPARE(lines.size(), 1);
    // On failure, the actual report line is printed.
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
    // Even with faults in several files, the output file is never created.
    QVERIFY(!QFileInfo::exists(output));
}

// For each kind there are four rows: the exact limit of 600 × 300 is accepted, and one pixel over
// in width, one over in height, or double the size is refused.
void TestBankBuildFaults::figureSizeLimit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("accepted");
    // The lambda captures the loop's `kind` by reference, so every row name and value gets the
    // current kind, for example "svg one pixel too wide".
    for (const QString kind : {QStringLiteral("svg"), QStringLiteral("png")}) {
        const auto row = [&kind](const char *name, QSize size, bool accepted) {
            QTest::addRow("%s %s", qPrintable(kind), name) << kind << size << accepted;
        };
        row("at the largest size", QSize(600, 300), true);
        row("one pixel too wide", QSize(601, 300), false);
        row("one pixel too tall", QSize(600, 301), false);
        row("twice the largest size", QSize(1200, 600), false);
    }
}

// A figure up to 600 x 300 px is stored; a larger one is refused with its size.
void TestBankBuildFaults::figureSizeLimit()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(bool, accepted);
    QByteArray figure;
    // An SVG takes its size from its width and height attributes. The small rect just gives it
    // some content to draw.
    if (kind == QLatin1String("svg")) {
        figure = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                                "<rect x=\"1\" y=\"1\" width=\"10\" height=\"10\"/></svg>")
                     .arg(size.width()).arg(size.height()).toUtf8();
    } else {
        // A PNG is actually drawn at the tested size. Filling it makes every pixel defined before
        // the image is encoded.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The buffer writes the PNG bytes straight into `figure`.
        QBuffer buffer(&figure);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(image.save(&buffer, "PNG"));
    }
    // The same relative path is used for the figure file and for the quest_fig value, so the
    // record always points at the file written next to it.
    const QString path = QStringLiteral("figures/f.") + kind;
    QTemporaryDir source;
    QTemporaryDir out;
    writeSource(source.path(), {{kFile, utf8(editedRecord(6, 1, QStringLiteral("correct: ア\nquest_fig: ") + path))},
                                {path, figure}});
    const BuildResult result = buildBank(source.path(), out.filePath(QStringLiteral("bank.db")));
    if (accepted) {
        QCOMPARE(int(result.status), int(BuildStatus::Ok));
        return;
    }
    QCOMPARE(int(result.status), int(BuildStatus::Invalid));
    QCOMPARE(result.problems.size(), 1);
    // The whole message is compared, including the refused figure's own width and height. For 601
    // × 300, for example, those two numbers come first.
    QCOMPARE(result.problems.first().text(),
             kFile + QStringLiteral(":7: quest_fig: 図が %1 × %2 px で、大きすぎます。幅 600 px、高さ 300 px 以内で"
                                    "描いてください").arg(size.width()).arg(size.height()));
}

QTEST_MAIN(TestBankBuildFaults)
#include "test_bankbuild_faults.moc"
