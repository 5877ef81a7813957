// The bank builder on a good bank: rows, figures and version read back, the
// source format's text-block rules, refusing to replace a database, cleaning up
// after a failed write, and the command's exit codes.
#include "bankbuild/bank_builder.h"
#include "bankbuild/bank_writer.h"
#include "bankbuild_fixture.h"
#include "db/error.h"
#include "db/schema.h"

#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace bankbuild;
using namespace bankfixture;

class TestBankBuild : public QObject
{
    Q_OBJECT

private slots:
    void buildsSmallBankAndReadsBack();
    void keepsTextBlockLayout();
    void readsWindowsFiles();
    void refusesToReplaceExistingDatabase();
    void failedWriteLeavesNothingBehind();
    void commandExitCodes();

private:
    static QString smallBank() { return QStringLiteral(BRENQUIL_TEST_DATA "/bank_small"); }
};

void TestBankBuild::buildsSmallBankAndReadsBack()
{
    QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("bank.db"));
    const BuildResult result = buildBank(smallBank(), output);
    // Both sides are cast to int so QCOMPARE compares and prints plain numbers when the statuses
    // differ.
    QCOMPARE(int(result.status), int(BuildStatus::Ok));
    QVERIFY(result.problems.isEmpty());
    QCOMPARE(result.summary.questions, 6);
    QCOMPARE(result.summary.figures, 1); // one file named by two questions
    // categoryNumberOf counts from 1 while perCategory is indexed from 0, hence the minus one; the
    // network category is number 10 in the rows below, so it lands at index 9, and rows 3 and 6
    // give its count of two.
    QCOMPARE(result.summary.perCategory.at(db::categoryNumberOf(QStringLiteral("ネットワーク")) - 1), 2);
    // perExam is indexed by position in examNames(); two of the six expected rows, IDs 4 and 5,
    // belong to this exam.
    QCOMPARE(result.summary.perExam.at(db::examNames().indexOf(QStringLiteral("2021年クオリム2"))), 2);
    // Only the output is left in its folder: no temporary file or journal.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bank.db")});

    {
        // The database handle and query live inside this block so they are gone before
        // removeDatabase runs below; Qt warns when a connection is removed while still in use.
        QSqlDatabase database = openBuilt(output, QStringLiteral("small"));
        QSqlQuery query(database);
        // The last column folds three checks into one boolean: HANTEI, CKMARK and study_date must
        // all start NULL in a freshly built bank.
        QVERIFY(query.exec(QStringLiteral(
            "SELECT ID, EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD,"
            " CORRECT, QUEST_FIG, EXPLAIN_FIG, HANTEI IS NULL AND CKMARK IS NULL AND study_date IS NULL"
            " FROM QBANK ORDER BY ID")));
        // Each row's expected values are kept as UTF-8 literals and turned into QString with
        // fromUtf8 at comparison time.
        struct Expected { int id; const char *exam; int number; const char *category; int categoryNumber;
                          const char *major; const char *correct; bool questFig; bool explainFig; };
        // The major column is the larger category a middle category falls under, so different
        // middle categories can share one, as rows 2, 3 and 6 do.
        const Expected expected[] = {
            {1, "2022年クオリム1", 1, "基礎理論", 1, "基礎理論", "ア", false, false},
            {2, "2022年クオリム1", 2, "セキュリティ", 11, "技術要素", "エ", false, true},
            {3, "2022年クオリム1", 3, "ネットワーク", 10, "技術要素", "イ", true, false},
            {4, "2021年クオリム2", 10, "プロジェクトマネジメント", 14, "プロジェクトマネジメント", "ウ", false, false},
            {5, "2021年クオリム2", 11, "法務", 23, "企業と法務", "ア", false, false},
            {6, "2022年クオリム1", 4, "ネットワーク", 10, "技術要素", "ウ", false, false},
        };
        for (const Expected &row : expected) {
            // Every expected row must come back, and the check after the loop forbids extra rows,
            // so the bank must hold exactly these six in ID order.
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), row.id);
            QCOMPARE(query.value(1).toString(), QString::fromUtf8(row.exam));
            QCOMPARE(query.value(2).toInt(), row.number);
            QCOMPARE(query.value(3).toString(), QString::fromUtf8(row.category));
            QCOMPARE(query.value(4).toInt(), row.categoryNumber);
            QCOMPARE(query.value(5).toString(), QString::fromUtf8(row.major));
            QCOMPARE(query.value(7).toString(), QString::fromUtf8(row.correct));
            // A figure column is non-NULL exactly when the row expects that figure: row 2 has only
            // an explanation figure, row 3 only a question figure.
            QCOMPARE(!query.value(8).isNull(), row.questFig);
            QCOMPARE(!query.value(9).isNull(), row.explainFig);
            QVERIFY(query.value(10).toBool());
            // Reads whichever figure column the row uses; for rows with neither, the bytes come
            // from a NULL column and the check below skips them.
            const QByteArray figure = query.value(row.questFig ? 8 : 9).toByteArray();
            if (row.questFig || row.explainFig) {
                // Rendered at the SVG's own size, on white.
                QVERIFY(figure.startsWith("\x89PNG\r\n\x1a\n"));
                const QImage image = QImage::fromData(figure, "PNG");
                // The summary counted one figure file for both questions, so rows 2 and 3 must
                // each hold a 300 by 120 image.
                QCOMPARE(image.size(), QSize(300, 120));
                // Pixel (5, 60) is expected to be background, showing the render is filled with
                // white rather than left transparent.
                QCOMPARE(image.pixelColor(5, 60), QColor(Qt::white));
                QVERIFY(image.pixelColor(150, 40) != QColor(Qt::white)); // the box's top edge
            }
        }
        QVERIFY(!query.next());

        // softver comes from the source folder's version.txt, as the Windows test shows with "v
        // 1"; exactly one version row must exist.
        QVERIFY(query.exec(QStringLiteral("SELECT softver FROM version")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("テスト問題集 1.0"));
        QVERIFY(!query.next());
        // The table name holds a colon, so it must be quoted; a new bank starts with no learner
        // records in it.
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM \"qbank:qbrecord\"")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("small"));
}

void TestBankBuild::keepsTextBlockLayout()
{
    QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("bank.db"));
    // Only the status is checked here; the first test covers the rest of the result.
    QCOMPARE(int(buildBank(smallBank(), output).status), int(BuildStatus::Ok));
    {
        QSqlDatabase database = openBuilt(output, QStringLiteral("layout"));
        QSqlQuery query(database);
        // ID 3's blocks hold an inner empty line, extra indent and trailing empty lines,
        // exercising each layout rule below.
        QVERIFY(query.exec(QStringLiteral(
            "SELECT QUEST_STATE, ANSWER, EXPLAIN_STATE, POINT FROM QBANK WHERE ID = 3")));
        QVERIFY(query.next());
        // An empty line inside a block stays; the indent of two is removed, any
        // further indent kept; empty lines at the end of a block are dropped.
        QCOMPARE(query.value(0).toString(),
                 QStringLiteral("図のネットワーク構成の名称はどれか。\n\n（中央の装置はハブである）"));
        // Each choice is one line, joined by \n with no newline after the last.
        QCOMPARE(query.value(1).toString(),
                 QStringLiteral("ア　バス型\nイ　スター型\nウ　リング型\nエ　メッシュ型"));
        // The four spaces kept on the second line are indent beyond the two that every block line
        // loses.
        QCOMPARE(query.value(2).toString(),
                 QStringLiteral("中央の装置に各端末を接続する形態はスター型である。\n    字下げを保つ行"));
        QCOMPARE(query.value(3).toString(), QStringLiteral("スター型は中央装置の故障で全体が止まる。"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("layout"));
}

// Files saved by Windows editors: a byte-order mark and CR LF line ends.
void TestBankBuild::readsWindowsFiles()
{
    QTemporaryDir source;
    QTemporaryDir out;
    // The UTF-8 byte-order mark is prepended before the LF replacement, so every line end,
    // including those inside text blocks, becomes CR LF.
    QByteArray text = "\xEF\xBB\xBF" + validRecord().toUtf8();
    text.replace("\n", "\r\n");
    // version.txt carries a byte-order mark and CR LF too; softver must come back as "v 1" with
    // neither.
    writeSource(source.path(), {{QStringLiteral("version.txt"), QByteArray("\xEF\xBB\xBFv 1\r\n")},
                                {QStringLiteral("questions/q.txt"), text}});
    const QString output = out.filePath(QStringLiteral("bank.db"));
    const BuildResult result = buildBank(source.path(), output);
    // QList::value(0) yields an empty problem when the list is empty, so the failure message is
    // safe to build on success too.
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.value(0).text()));
    QCOMPARE(int(result.status), int(BuildStatus::Ok));
    {
        QSqlDatabase database = openBuilt(output, QStringLiteral("windows"));
        QSqlQuery query(database);
        // The scalar subquery fetches the version beside the single question row so one next()
        // checks both.
        QVERIFY(query.exec(QStringLiteral("SELECT ID, ANSWER, CORRECT, (SELECT softver FROM version) FROM QBANK")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 1);
        // If CR were not stripped, each choice here would end in \r before the \n.
        QCOMPARE(query.value(1).toString(), QStringLiteral("ア　一\nイ　二\nウ　三\nエ　四"));
        QCOMPARE(query.value(2).toString(), QStringLiteral("ア"));
        QCOMPARE(query.value(3).toString(), QStringLiteral("v 1"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("windows"));
}

void TestBankBuild::refusesToReplaceExistingDatabase()
{
    QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("brenquil.db"));
    // The file holds plain bytes, not a database; the build must refuse on the file's existence
    // alone and leave those bytes unchanged.
    QFile existing(output);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("a learner's history");
    existing.close();

    const BuildResult result = buildBank(smallBank(), output);
    // buildBank reports this as a Failed status with a message rather than throwing.
    QCOMPARE(int(result.status), int(BuildStatus::Failed));
    // The message says what to do instead.
    QCOMPARE(result.error, output + QStringLiteral(" は既にあります。上書きはしません。別の出力ファイル名を指定するか、"
                                                   "要らないファイルなら削除して（学習の記録が入っているなら別の場所へ"
                                                   "移して）から、もう一度実行してください"));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("a learner's history"));

    // The writer itself refuses too, for a file that appears during the build.
    QVERIFY_THROWS_EXCEPTION(AppError, writeBank(output, {}, {}, QStringLiteral("v")));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("brenquil.db")});
}

// A failure in the middle of the transaction removes the temporary database and
// never creates the output.
void TestBankBuild::failedWriteLeavesNothingBehind()
{
    QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("bank.db"));
    // This test bypasses source parsing and hands writeBank built Question values, so the failure
    // comes from the write step itself.
    Question good;
    good.id = 1;
    good.exam = db::examNames().first();
    good.number = 1;
    good.category = db::middleCategories().first();
    // broken differs from good only in id, number and questFig, so the exception can only come
    // from that figure reference.
    Question broken = good;
    broken.id = 2;
    broken.number = 2;
    broken.questFig = FigureRef{QStringLiteral("figures/never_rendered.svg"), 7};
    // good is written before broken in the same transaction, yet the folder must end up empty: no
    // output, no temporary database, no journal.
    QVERIFY_THROWS_EXCEPTION(AppError, writeBank(output, {good, broken}, {}, QStringLiteral("v")));
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestBankBuild::commandExitCodes()
{
    QTemporaryDir out;
    QTemporaryDir badSource;
    // The edited record carries a correct: value the builder rejects; the fault is expected at
    // questions/q.txt:6 below.
    writeSource(badSource.path(), {{QStringLiteral("questions/q.txt"), editedRecord(6, 1, QStringLiteral("correct: オ")).toUtf8()}});
    const QString output = out.filePath(QStringLiteral("bank.db"));

    struct Run { int code; QString out; QString err; };
    // Runs the built bankbuild binary named by BRENQUIL_BANKBUILD with a two-minute limit; -1
    // marks a timeout and -2 a crash, so neither can be mistaken for the tool's own codes 0, 1 and
    // 2.
    const auto run = [](const QStringList &arguments) {
        QProcess process;
        process.start(QStringLiteral(BRENQUIL_BANKBUILD), arguments);
        if (!process.waitForFinished(120000))
            return Run{-1, QString(), QStringLiteral("did not finish")};
        return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
                   QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
    };

    // Help goes to standard output with code 0 and includes the source format's field names, such
    // as answer:.
    Run r = run({QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QStringLiteral("使い方: bankbuild [--quiet] SOURCE_FOLDER OUTPUT.db")));
    QVERIFY(r.out.contains(QStringLiteral("answer:")));

    // Usage errors exit with 2 and print usage to standard error: no arguments, an unknown option
    // such as --fast, and a source folder that does not exist.
    r = run({});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("使い方:")));
    QCOMPARE(run({QStringLiteral("--fast"), smallBank(), output}).code, 2);
    QCOMPARE(run({out.filePath(QStringLiteral("nowhere")), output}).code, 2);

    // Faults in the source give code 1, name file and line, and leave no database behind.
    r = run({badSource.path(), output});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("questions/q.txt:6: correct: ")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("bankbuild: 誤り 1 件、警告 0 件。データベースは作っていません")),
             qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(output));

    // Success gives 0 and prints a summary naming categories and the output path.
    r = run({smallBank(), output});
    QCOMPARE(r.code, 0);
    QVERIFY(QFileInfo::exists(output));
    QVERIFY(r.out.contains(QStringLiteral("ネットワーク")));
    QVERIFY(r.out.contains(output));

    // The output now exists, so a second run is refused with 2, not 1; --quiet keeps standard
    // output empty even on failure.
    r = run({QStringLiteral("--quiet"), smallBank(), output});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("は既にあります")));
    QVERIFY(r.out.isEmpty());

    // A warning is printed and counted, but the database is built and the exit
    // code stays 0; beside a fault it is listed in line order and the code is 1.
    QTemporaryDir warnedSource;
    const QString handWrapped = QStringLiteral("  次の説明のうち、");
    writeSource(warnedSource.path(),
                {{QStringLiteral("questions/q.txt"),
                  editedRecord(8, 1, handWrapped + QStringLiteral("\n  適切なものはどれか。")).toUtf8()}});
    const QString warnedOutput = out.filePath(QStringLiteral("warned.db"));
    r = run({QStringLiteral("--quiet"), warnedSource.path(), warnedOutput});
    QCOMPARE(r.code, 0);
    QVERIFY(QFileInfo::exists(warnedOutput));
    QVERIFY2(r.err.contains(QStringLiteral("questions/q.txt:8: question: 警告: 文の途中（「、」の後）で改行されています")),
             qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("bankbuild: 警告 1 件。データベースは作りました（警告は終了コードを変えません）")),
             qPrintable(r.err));

    writeSource(warnedSource.path(),
                {{QStringLiteral("questions/q.txt"),
                  editedRecord(6, 3, QStringLiteral("correct: オ\nquestion:") + QStringLiteral("\n") + handWrapped
                                         + QStringLiteral("\n  適切なものはどれか。")).toUtf8()}});
    r = run({warnedSource.path(), out.filePath(QStringLiteral("faulty.db"))});
    QCOMPARE(r.code, 1);
    QStringList lines;
    // Keeps only per-line reports and the final tally, dropping any other standard error output.
    for (const QString &line : r.err.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("questions/")) || line.startsWith(QLatin1String("bankbuild:")))
            lines << line;
    }
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("questions/q.txt:6: correct: ")), qPrintable(r.err));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("questions/q.txt:8: question: 警告: ")), qPrintable(r.err));
    QCOMPARE(lines.at(2), QStringLiteral("bankbuild: 誤り 1 件、警告 1 件。データベースは作っていません"
                                         "（誤りを直して、もう一度実行してください）"));
}

QTEST_MAIN(TestBankBuild)
#include "test_bankbuild.moc"
