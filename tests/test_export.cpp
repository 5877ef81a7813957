// The history, points and usage pages: the two CSV exports end to end, the
// slow-answer painting, the points filters and the show-question buttons.
#include "support/testsupport.h"

#include "db/encoding.h"
#include "db/schema.h"
#include "export/history.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Turns a hex string into raw bytes, so each expected file can be written byte for byte whatever
// encoding this source file is compiled with.
QByteArray cp(const char *hex) { return QByteArray::fromHex(hex); }

// CP932 bytes of the texts the expected files are made of (from iconv).
const QByteArray kHistoryHeader =
    cp("8e8e8cb12c96e291e82c928695aa97de2c928695aa97de94d48d862c91e595aa97de2c834c815b838f815b83682c89f0939a2c94bb92e8"
       "2c89f0939a93fa8e9e2c49442c90b389f030957390b389f0312c89f0939a93fa2c89f0939a8e9e8ad4");
// The first line of every points export: whole files are compared against it, and one test checks
// it only as a prefix.
const QByteArray kPointsHeader =
    cp("4e6f2e2c91e595aa97de2c928695aa97de2c834c815b838f815b83682c49442c8e8e8cb196bc2c837c834383938367");
const QByteArray kExam2022 = cp("32303232944e834e8349838a838031"); // 2022年クオリム1
const QByteArray kExam2021 = cp("32303231944e834e8349838a838032"); // 2021年クオリム2
const QByteArray kKiso = cp("8aee9162979d985f");                   // 基礎理論
const QByteArray kNetwork = cp("836c83628367838f815b834e");         // ネットワーク
const QByteArray kGijutsu = cp("8b5a8f7097769166");                 // 技術要素
const QByteArray kPoint = cp("837c834383938367");                   // ポイント

// A file that is missing or can't be opened yields an empty array instead of stopping the test, so
// the next QCOMPARE shows the difference.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lists hidden entries too, leaving out only . and .., so a test can prove the export left no
// other file beside its target.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Reads the id column row by row in the query's current order, so a comparison checks both which
// rows a filter kept and how they are sorted.
QList<int> pointIds(const ts::Window &window)
{
    QList<int> ids;
    for (int row = 0; row < window->qryPointSelect->recordCount(); ++row)
        ids.append(window->qryPointSelect->value(row, QStringLiteral("id")).toInt());
    return ids;
}

// The judgement and check-mark values default to null QVariants, the state a question has when it
// was never answered or never marked.
ts::Question pointQuestion(int id, const QString &category, const QString &keyword, const QString &exam, int number,
                           const QVariant &hantei = {}, const QVariant &ckmark = {})
{
    ts::Question q = ts::question(id, category, exam);
    q.keyword = keyword;
    q.number = number;
    q.hantei = hantei;
    q.ckmark = ckmark;
    return q;
}

// Five questions whose filters and orders differ: ids by category number,
// keyword and id are 2 4 5 1 3; by keyword, exam descending and number
// 5 4 2 1 3.
QList<ts::Question> pointBank()
{
    const QString kiso = QStringLiteral("基礎理論");
    const QString exam1 = QStringLiteral("2022年クオリム1");
    // The filter rows below follow from these values: a null judgement (ids 1 and 5) counts as
    // unanswered, db::kWrong (2 and 4) as wrong, and db::kChecked (3 and 5) as checked. Only id 3
    // is outside 基礎理論.
    return {
        pointQuestion(1, kiso, QStringLiteral("B"), exam1, 1),
        pointQuestion(2, kiso, QStringLiteral("A"), QStringLiteral("2021年クオリム1"), 5, db::kWrong),
        pointQuestion(3, QStringLiteral("ネットワーク"), QStringLiteral("A"), QStringLiteral("2022年クオリム2"), 1,
                      db::kRight, db::kChecked),
        pointQuestion(4, kiso, QStringLiteral("A"), exam1, 3, db::kWrong, db::kUnchecked),
        pointQuestion(5, kiso, QStringLiteral("A"), exam1, 2, QVariant(), db::kChecked),
    };
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data fills the table that the slot of
// the same name reads through QFETCH.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    // ---- History --------------------------------------------------------------

    void historyFileByteForByte()
    {
        // The first keyword holds a space, a comma and quotes, to test CSV quoting. The second
        // mixes characters, and its last two can't be written in the file's code page. The answer
        // times 1:29 and 1:30 sit on either side of the slow-answer limit.
        ts::Fixture fixture({ts::question(1), ts::question(2, QStringLiteral("ネットワーク"), QStringLiteral("2021年クオリム2"))},
                            {{1, 0, QStringLiteral("2023-10-01 10:00:00"), QStringLiteral("00:01:29"),
                              QStringLiteral("a b,\"c\"")},
                             {2, 1, QStringLiteral("2023-10-02 00:00:00"), QStringLiteral("00:01:30"),
                              QStringLiteral("～①髙😀𠮷")}});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.csv"));
        {
            // The 5000 bytes are longer than the whole export, so any of them left over would show
            // that the file was written over in place rather than replaced.
            QFile old(path); // an existing file is replaced without a question
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(5000, 'x'));
        }
        ts::Window window(fixture, ts::Pages::All);
        // The export starts from the first row here, and the checks at the end show it leaves the
        // grid on the last one.
        window->tblAnsRecord->first();
        // The name the test dialogs will return from the save dialog; an empty name acts as a
        // cancel, as cancelWritesNothing shows.
        window.dialogs.saveName = path;
        // Clicks the button itself, so the signal connection is tested too; other cases call
        // Button30Click directly.
        window->Button30->click();

        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        // Worked from the rows: "a b,\"c\"" is quoted with its quotes doubled, and 00:01:29
        // becomes 0:01:29 with no leading zero. The time of day is dropped when it is midnight,
        // which is why the second timestamp is plain 2023/10/02. The first timestamp contains a
        // space, so it is quoted.
        const QByteArray expected =
            kHistoryHeader + "\r\n" +
            kExam2022 + ",1," + kKiso + ",1," + kKiso + ",\"a b,\"\"c\"\"\"," + cp("8341") + "," + cp("819b") +
            ",\"2023/10/01 10:00:00\",1,0,2023/10/01,0:01:29\r\n" +
            kExam2021 + ",2," + kNetwork + ",10," + kGijutsu + "," + cp("81608740fbfc") + "??," + cp("8343") + "," +
            cp("817e") + ",2023/10/02,2,1,2023/10/02,0:01:30\r\n";
        QCOMPARE(readAll(path), expected);
        // Exactly one entry: no temporary or backup file is left after the replace.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("history.csv")});
        // The export went through the whole history: the grid ends on its last row.
        QCOMPARE(window->tblAnsRecord->currentRow(), 1);
        // The ID field follows the grid's current row, so it must now show the second record.
        QCOMPARE(window->dbeAnsRecordID->text(), QStringLiteral("2"));
    }

    void emptyHistoryGivesTheHeaderOnly()
    {
        ts::Fixture fixture({ts::question(1)});
        QTemporaryDir dir;
        ts::Window window(fixture);
        window.dialogs.saveName = dir.filePath(QStringLiteral("h.csv"));
        window->Button30Click();
        // No history rows still gives a file: the header and its CRLF, nothing more.
        QCOMPARE(readAll(window.dialogs.saveName), kHistoryHeader + "\r\n");
        QVERIFY(window.dialogs.errors.isEmpty());
    }

    void answersAfterStartUpAreExportedToo()
    {
        ts::Fixture fixture({ts::question(1)});
        QTemporaryDir dir;
        ts::Window window(fixture, ts::Pages::All);
        // A row appended during the run, as answering does.
        window->tblAnsRecord->append();
        window->tblAnsRecord->setField(QStringLiteral("ID"), 1);
        window->tblAnsRecord->setField(QStringLiteral("KEYWORD"), QStringLiteral("x y"));
        window->tblAnsRecord->setField(QStringLiteral("DATE_TIME"), QDateTime(QDate(2023, 10, 3), QTime(7, 8, 9)));
        // Moves the navigator to the last row before exporting, the position the appended row
        // takes.
        window->dbnAnsRecord->last();
        window.dialogs.saveName = dir.filePath(QStringLiteral("h.csv"));
        window->Button30Click();
        QCOMPARE(readAll(window.dialogs.saveName),
                 kHistoryHeader + "\r\n,,,,,\"x y\",,,\"2023/10/03 7:08:09\",1,,,\r\n");
    }

    // The limit is inclusive at 1:30, a selected row is never painted whatever its time, and a
    // missing time is treated as zero and so is not slow.
    void slowAnswerFill_data()
    {
        QTest::addColumn<QVariant>("ansTime");
        QTest::addColumn<bool>("selectedRow");
        QTest::addColumn<bool>("orange");
        QTest::newRow("0:01:29") << QVariant(QStringLiteral("00:01:29")) << false << false;
        QTest::newRow("0:01:30") << QVariant(QStringLiteral("00:01:30")) << false << true;
        QTest::newRow("an hour") << QVariant(QStringLiteral("01:00:00")) << false << true;
        QTest::newRow("selected slow row") << QVariant(QStringLiteral("00:01:30")) << true << false;
        QTest::newRow("no time counts as 0") << QVariant() << false << false;
    }

    void slowAnswerFill()
    {
        QFETCH(QVariant, ansTime);
        QFETCH(bool, selectedRow);
        QFETCH(bool, orange);
        // An invalid QColor means "no fill", so the grid keeps its normal colours.
        QCOMPARE(history::slowAnswerFill(ansTime, selectedRow), orange ? QColor(247, 80, 0) : QColor());
    }

    void historyGridPaintsSlowRowsButNeverTheSelectedOne()
    {
        ts::Fixture fixture({ts::question(1)},
                            {{1, 0, QStringLiteral("2023-10-01 10:00:00"), QStringLiteral("00:01:29")},
                             {1, 0, QStringLiteral("2023-10-01 10:05:00"), QStringLiteral("00:01:30")},
                             {1, 0, QStringLiteral("2023-10-01 10:09:00"), QStringLiteral("00:05:00")}});
        // A fourth history row with no answer time, used as row 3 below to check that a null time
        // stays unpainted.
        fixture.exec(QStringLiteral("INSERT INTO \"qbank:qbrecord\" (ID, MIS) VALUES (1, 0)")); // no ans_time
        ts::Window window(fixture, ts::Pages::All);
        const auto &hook = window->dbgAnsRecord->cellColorHook();
        QVERIFY(hook);
        const QColor orange(247, 80, 0);
        // Every column is checked, because the colour covers the whole row and not just the time
        // cell.
        for (int column = 0; column < window->dbgAnsRecord->model()->columnCount(); ++column) {
            QCOMPARE(hook(0, column, false), QColor());
            QCOMPARE(hook(1, column, false), orange);
            QCOMPARE(hook(1, column, true), QColor());
            // Row 2 (five minutes) is not checked here; rows 0, 1 and 3 cover the limit, the
            // selection and the null case.
            QCOMPARE(hook(3, column, false), QColor());
        }
    }

    void showHistoryQuestionLoadsItAlone()
    {
        // Two history rows whose first entry points at question 3, so the question that gets shown
        // can't be mistaken for the first question of the set.
        ts::Fixture fixture({ts::question(1), ts::question(2), ts::question(3)}, {{3, 1}, {2, 0}});
        ts::Window window(fixture);
        window->PageControl1->setCurrentIndex(3);
        window->tblAnsRecord->first();
        QCOMPARE(window->dbeAnsRecordID->text(), QStringLiteral("3"));
        window->Button31->click();
        QVERIFY(window.dialogs.errors.isEmpty());
        // The question query is narrowed to that single question: one record, id 3.
        QCOMPARE(window->qryQuestSelect->recordCount(), 1);
        QCOMPARE(window->qryQuestSelect->field(QStringLiteral("id")).toInt(), 3);
        QVERIFY(!window->Button2->isEnabled());
        // The page doesn't change: showing the question leaves the history page open.
        QCOMPARE(window->PageControl1->currentIndex(), 3);
    }

    void showQuestionWithNothingSelectedKeepsTheSet()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2)});
        ts::Window window(fixture, ts::Pages::All);
        // With no history row selected, the button must do nothing and raise no error.
        window->Button31->click(); // empty history
        // 法務 has no question in this fixture, so the category filter leaves the points list empty.
        window->cbxPointCategorySelect->setCurrentText(QStringLiteral("法務"));
        window->btnPointcategory->click(); // an empty points list
        QCOMPARE(window->edtPointAllRC->text(), QStringLiteral("0"));
        window->btnPointSelectDisp->click();
        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        QCOMPARE(window->qryQuestSelect->recordCount(), 2);
        // Neither click replaced the question query: it still holds the full-set SQL and both
        // questions.
        QCOMPARE(window->qryQuestSelect->sqlText(), QStringLiteral("select * from QBANK"));
    }

    // ---- Save dialog and file errors, shared by both exports ------------------

    void cancelWritesNothing()
    {
        ts::Fixture fixture({ts::question(1)}, {{1, 0}});
        ts::Window window(fixture);
        window->tblAnsRecord->first();
        // saveName is empty, so both dialogs are cancelled.
        window->Button30Click();
        window->btnPointCSVClick();
        // Both dialogs were opened, and each proposed an empty name because nothing had been
        // chosen yet.
        QCOMPARE(window.dialogs.proposedNames, (QStringList{QString(), QString()}));
        QVERIFY(window.dialogs.errors.isEmpty());
        QVERIFY(window->saveDialogFileName.isEmpty());
        // Cancelling must not walk the history table: the cursor stays on row 0.
        QCOMPARE(window->tblAnsRecord->currentRow(), 0);
    }

    void chosenNameGetsCsvAndIsProposedByBothExports()
    {
        ts::Fixture fixture({ts::question(1)});
        QTemporaryDir dir;
        ts::Window window(fixture);
        // A name without an extension; the export adds .csv, so the only file created is
        // history.csv.
        window.dialogs.saveName = dir.filePath(QStringLiteral("history"));
        window->Button30Click();
        const QString history = dir.filePath(QStringLiteral("history.csv"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("history.csv")});
        // The full chosen name is kept, and both exports propose it the next time the dialog
        // opens.
        QCOMPARE(window->saveDialogFileName, history);

        const QString points = dir.filePath(QStringLiteral("points.csv"));
        window.dialogs.saveName = points;
        window->btnPointCSVClick();
        // Cleared, so the third export is a cancel that only records what it proposed, and the
        // history file keeps its header-only content.
        window.dialogs.saveName.clear();
        window->Button30Click();
        // The proposals, in order: nothing at first, then the history path for the points export,
        // then the points path for the history export.
        QCOMPARE(window.dialogs.proposedNames, (QStringList{QString(), history, points}));
        QCOMPARE(readAll(points).left(kPointsHeader.size()), kPointsHeader);
        QCOMPARE(readAll(history), kHistoryHeader + "\r\n");
    }

    void unwritableTargetShowsTheErrorBoxAndLeavesNoFile_data()
    {
        QTest::addColumn<bool>("pointsExport");
        QTest::addColumn<QString>("relative");
        // Two ways a target can't be written: a folder that doesn't exist, and a name that an
        // existing folder already takes.
        QTest::newRow("history, missing folder") << false << "missing/h.csv";
        QTest::newRow("history, a folder's name") << false << "taken.csv";
        QTest::newRow("points, missing folder") << true << "missing/p.csv";
        QTest::newRow("points, a folder's name") << true << "taken.csv";
    }

    void unwritableTargetShowsTheErrorBoxAndLeavesNoFile()
    {
        QFETCH(bool, pointsExport);
        QFETCH(QString, relative);
        ts::Fixture fixture({ts::question(1)}, {{1, 0}});
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.csv")));
        ts::Window window(fixture, ts::Pages::All);
        window.dialogs.saveName = dir.filePath(relative);
        if (pointsExport)
            window->btnPointCSV->click();
        else
            window->Button30->click();
        // Exactly one error box, and it names the target path.
        QCOMPARE(window.dialogs.errors.size(), 1);
        QVERIFY2(window.dialogs.errors.first().contains(window.dialogs.saveName),
                 qPrintable(window.dialogs.errors.first()));
        // No message box appears alongside the error.
        QVERIFY(window.dialogs.messages.isEmpty());
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("taken.csv")});
        // The folder made above is still empty, and nothing was created inside it either.
        QVERIFY(entries(dir.filePath(QStringLiteral("taken.csv"))).isEmpty());
    }

    // ---- Points ------------------------------------------------------------------

    void pointsFilters_data()
    {
        // Item indexes 0 to 3 match the radio texts checked in pointsPageControls: unanswered,
        // wrong, checked, all.
        QTest::addColumn<QString>("category"); // empty: over all questions
        QTest::addColumn<int>("item");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("all, unanswered") << QString() << 0 << QList<int>{5, 1};
        QTest::newRow("all, wrong") << QString() << 1 << QList<int>{4, 2};
        QTest::newRow("all, checked") << QString() << 2 << QList<int>{5, 3};
        QTest::newRow("all") << QString() << 3 << QList<int>{5, 4, 2, 1, 3};
        QTest::newRow("category, unanswered") << "基礎理論" << 0 << QList<int>{5, 1};
        QTest::newRow("category, wrong") << "基礎理論" << 1 << QList<int>{4, 2};
        // Only 5, because the other checked question, 3, belongs to ネットワーク.
        QTest::newRow("category, checked") << "基礎理論" << 2 << QList<int>{5};
        QTest::newRow("category, all") << "基礎理論" << 3 << QList<int>{5, 4, 2, 1};
        // Question 3 is the only ネットワーク question, and it is judged right, so the wrong filter
        // keeps nothing.
        QTest::newRow("category, nothing matches") << "ネットワーク" << 1 << QList<int>{};
    }

    void pointsFilters()
    {
        QFETCH(QString, category);
        QFETCH(int, item);
        QFETCH(QList<int>, ids);
        ts::Fixture fixture(pointBank());
        ts::Window window(fixture, ts::Pages::All);
        // The start-up order differs from the order the filters give (5 4 2 1 3), so both orders
        // are compared.
        QCOMPARE(pointIds(window), (QList<int>{2, 4, 5, 1, 3})); // the start-up list
        QCOMPARE(window->edtPointAllRC->text(), QStringLiteral("5"));
        if (category.isEmpty()) {
            window->rgpPointAll->setItemIndex(item);
            window->btnPointAll->click();
        } else {
            window->cbxPointCategorySelect->setCurrentText(category);
            window->rgpPointCategory->setItemIndex(item);
            window->btnPointcategory->click();
        }
        QVERIFY(window.dialogs.errors.isEmpty());
        QCOMPARE(pointIds(window), ids);
        // The count box always shows the number of rows left after the filter.
        QCOMPARE(window->edtPointAllRC->text(), QString::number(ids.size()));
    }

    void categoryFilterWithoutCategoryIsRefused()
    {
        ts::Fixture fixture(pointBank());
        ts::Window window(fixture, ts::Pages::All);
        window->rgpPointAll->setItemIndex(1);
        window->btnPointAll->click();
        // The category combo still has no selection, so the category filter must be refused.
        window->btnPointcategory->click();
        QCOMPARE(window.dialogs.messages, QStringList{QStringLiteral("中分類が選択されていません")});
        // The refused click leaves the list and the count as the previous filter set them.
        QCOMPARE(pointIds(window), (QList<int>{4, 2}));
        QCOMPARE(window->edtPointAllRC->text(), QStringLiteral("2"));
    }

    void pointsFileFollowsTheLastFilter()
    {
        ts::Question multiLine = ts::question(1);
        multiLine.keyword = QStringLiteral("A");
        // A point with a line break, to show how an embedded newline is written.
        multiLine.point = QStringLiteral("一行目\n二行目");
        ts::Question plain = ts::question(2);
        plain.keyword = QStringLiteral("B");
        // The question with keyword B comes first in the fixture, so its first place in the file
        // shows the list's sort order and not insertion order.
        ts::Fixture fixture({plain, multiLine, ts::question(3, QStringLiteral("ネットワーク"))});
        QTemporaryDir dir;
        ts::Window window(fixture, ts::Pages::All);
        window->cbxPointCategorySelect->setCurrentText(QStringLiteral("基礎理論"));
        window->rgpPointCategory->setItemIndex(3);
        window->btnPointcategory->click();
        window->qryPointSelect->first();
        window.dialogs.saveName = dir.filePath(QStringLiteral("points.csv"));
        window->btnPointCSV->click();

        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        // The multi-line point is quoted, and its inner break stays a bare LF while records end in
        // CRLF. The plain question keeps the fixture's default point text, and ネットワーク question 3
        // is filtered out.
        QCOMPARE(readAll(window.dialogs.saveName),
                 kPointsHeader + "\r\n" +
                     "1," + kKiso + "," + kKiso + ",A,1," + kExam2022 + ",\"" + cp("88ea8d7396da") + "\n" +
                     cp("93f18d7396da") + "\"\r\n" +
                     "1," + kKiso + "," + kKiso + ",B,2," + kExam2022 + "," + kPoint + "\r\n");
        // The list itself is unchanged and stands on its last row.
        QCOMPARE(pointIds(window), (QList<int>{1, 2}));
        // The export walks the list and leaves it on the last row, so the ID box shows 2.
        QCOMPARE(window->dbeIDDisp->text(), QStringLiteral("2"));

        // A filter with no rows; saveName is still set, so the same file is written again and now
        // holds only the header.
        window->cbxPointCategorySelect->setCurrentText(QStringLiteral("法務"));
        window->btnPointcategory->click();
        window->btnPointCSV->click();
        QCOMPARE(readAll(window.dialogs.saveName), kPointsHeader + "\r\n");
    }

    void showPointQuestionLoadsItAndKeepsTheList()
    {
        ts::Fixture fixture(pointBank());
        ts::Window window(fixture, ts::Pages::All);
        // Row 3 of the start-up order 2 4 5 1 3 is question 1, which is why the ID box shows 1.
        window->dbgPointSelect->selectRow(3);
        QCOMPARE(window->dbeIDDisp->text(), QStringLiteral("1"));
        window->btnPointSelectDisp->click();
        QVERIFY(window.dialogs.errors.isEmpty());
        QCOMPARE(window->qryQuestSelect->recordCount(), 1);
        QCOMPARE(window->qryQuestSelect->field(QStringLiteral("id")).toInt(), 1);
        QVERIFY(!window->Button2->isEnabled());
        // Unlike the question query, the points list keeps its rows and its order.
        QCOMPARE(pointIds(window), (QList<int>{2, 4, 5, 1, 3}));
    }

    // ---- The pages' controls ----------------------------------------------------

    void historyPageControls()
    {
        ts::Fixture fixture({ts::question(1)}, {{1, 0}});
        ts::Window window(fixture, ts::Pages::All);
        QCOMPARE(window->Button31->text(), QStringLiteral("選択中の問題を［問題と解答］画面に表示(&D)"));
        QCOMPARE(window->Button30->text(), QStringLiteral("全解答履歴をCSV出力"));
        auto *legend = window->TabSheet4->findChild<QLabel *>(QStringLiteral("Label137"));
        QVERIFY(legend);
        QCOMPARE(legend->text(), QStringLiteral("解答時間が1分30秒以上"));
        QVERIFY(legend->font().bold());
        QCOMPARE(legend->palette().color(QPalette::WindowText), QColor(247, 80, 0));
        auto *swatch = window->TabSheet4->findChild<QLineEdit *>(QStringLiteral("Edit14"));
        QVERIFY(swatch);
        QCOMPARE(swatch->palette().color(QPalette::Base), QColor(247, 80, 0));
        QVERIFY(window->edtAnsRC->isReadOnly());
        QVERIFY(window->edtAnsRC->alignment() & Qt::AlignRight);
        QVERIFY(window->dbnAnsRecord->isHidden());

        const QStringList titles = {"ID", "試験", "問題", "中分類", "キーワード", "解答", "判定", "解答時間", "解答日時"};
        // -1 marks a column whose width isn't checked: the ID column is only checked for its
        // title.
        const QList<int> widths = {-1, 214, 52, 205, 238, 49, 48, 88, 207};
        QAbstractItemModel *model = window->dbgAnsRecord->model();
        QCOMPARE(model->columnCount(), titles.size());
        for (int column = 0; column < titles.size(); ++column) {
            QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), titles.at(column));
            if (widths.at(column) > 0)
                QCOMPARE(window->dbgAnsRecord->columnWidth(column), widths.at(column));
        }
        QVERIFY(!window->dbgAnsRecord->horizontalHeader()->sectionsMovable());
        QCOMPARE(window->dbgAnsRecord->cellText(0, 8), QStringLiteral("2023/10/01 10:00:00"));
        // The fixture's default history row shows its date with a padded hour and its answer time
        // with an unpadded one.
        QCOMPARE(window->dbgAnsRecord->cellText(0, 7), QStringLiteral("0:00:30"));
    }

    void pointsPageControls()
    {
        ts::Fixture fixture(pointBank());
        ts::Window window(fixture, ts::Pages::All);
        QComboBox *categories = window->cbxPointCategorySelect;
        // The combo holds the 23 middle categories, in the order db::middleCategories returns
        // them.
        QCOMPARE(categories->count(), 23);
        for (int i = 0; i < categories->count(); ++i)
            QCOMPARE(categories->itemText(i), db::middleCategories().at(i));
        // No category is chosen at start-up, which is what categoryFilterWithoutCategoryIsRefused
        // relies on.
        QCOMPARE(categories->currentIndex(), -1);
        // At least 23 visible items means the whole list shows at once, with no scrolling.
        QVERIFY(categories->maxVisibleItems() >= 23);
        QVERIFY(!categories->isEditable());
        QCOMPARE(categories->toolTip(), QStringLiteral("プルダウンで中分類を選択してください"));
        const QStringList items = {"未解答の問題", "間違えている問題※", "チェックした問題", "全ての問題"};
        for (RadioGroup *group : {window->rgpPointAll, window->rgpPointCategory}) {
            QCOMPARE(group->count(), items.size());
            for (int i = 0; i < items.size(); ++i)
                QCOMPARE(group->itemText(i), items.at(i));
            QCOMPARE(group->itemIndex(), 0);
        }
        QCOMPARE(window->btnPointSelectDisp->text(), QStringLiteral("選択中の問題を［問題と解答］画面に表示(&D)"));
        QCOMPARE(window->btnPointCSV->text(), QStringLiteral("ポイント一覧をCSV出力(&C)"));
        QVERIFY(window->edtPointAllRC->isReadOnly());
        QCOMPARE(window->dbmPointDisp->palette().color(QPalette::Base), QColor(255, 255, 170));
        QCOMPARE(window->dbmPointDisp->palette().color(QPalette::Text), QColor(0, 0, 128));
        QVERIFY(window->dbmPointDisp->font().bold());
        QVERIFY(window->dbgPointSelect->horizontalHeader()->sectionsMovable());
        QCOMPARE(window->dbgPointSelect->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No."));
        QCOMPARE(window->dbgPointSelect->columnWidth(1), 234);
        QCOMPARE(window->dbgPointSelect->columnWidth(2), 276);
        // The start-up list begins with question 2, so its text fills the question box.
        QCOMPARE(window->dbmQuestStateDisp->toPlainText(), QStringLiteral("問題文2"));
    }

    void usagePageOnAFirstRun()
    {
        // No history rows, and a version text that the page must show as it is.
        ts::Fixture fixture({ts::question(1)}, {}, QStringLiteral("2023.1"));
        // A fixed start time, so the single row in the start-up log can be compared exactly.
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 1), QTime(9, 5, 7)), ts::Pages::All);
        const QWidget *page = window->TabSheet5;
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("Label48"))->text(), QStringLiteral("現在"));
        QCOMPARE(window->edtStartRC->text(), QStringLiteral("1"));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("Label49"))->text(), QStringLiteral("回目のプログラム起動です。"));
        QVERIFY(window->edtStartRC->isReadOnly());

        DBGrid *log = window->dbgProgSDateTime;
        QCOMPARE(log->model()->rowCount(), 1);
        // This run's start time, with an unpadded hour; the other two columns stay empty while the
        // program is still running.
        QCOMPARE(log->cellText(0, 0), QStringLiteral("2023/10/01 9:05:07"));
        QCOMPARE(log->cellText(0, 1), QString());
        QCOMPARE(log->cellText(0, 2), QString());
        QCOMPARE(log->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("プログラム終了時間"));

        QCOMPARE(window->dbeSoftver->text(), QStringLiteral("2023.1"));
        QVERIFY(!window->dbeSoftver->isEnabled());
        QVERIFY(window->dbeSoftver->isReadOnly());
        QVERIFY(window->dbnProgSCount->isHidden());
        // The study-time chart's area along the bottom stays free.
        for (const QWidget *own : {window->edtStartRC->parentWidget(), static_cast<QWidget *>(log),
                                   static_cast<QWidget *>(window->dbeSoftver),
                                   page->findChild<QWidget *>(QStringLiteral("Label153"))})
            QVERIFY2(own->geometry().bottom() < 579, qPrintable(own->objectName()));
    }
};

// QTEST_MAIN provides main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestExport)
#include "test_export.moc"
