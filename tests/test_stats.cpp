// The menu page's category table and the three correct-rate pages.
#include "support/testsupport.h"

#include "db/encoding.h"
#include "db/schema.h"
#include "stats/bands.h"
#include "stats/fitlabel.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QtTest>

namespace {

// The three band fills: below 60 is low, 60 to 69 is middle, and 70 and up is pass, as the band
// rows below fix.
const QColor kLow(255, 155, 255);
const QColor kMiddle(255, 255, 128);
const QColor kPass(132, 198, 251);

// Questions of one category with the given latest judgements: "○", "×" or
// null for never answered. Ids follow on from nextId.
QList<ts::Question> judged(int &nextId, const QString &category, int right, int wrong, int unanswered = 0)
{
    // Builds right + wrong + unanswered questions. The first `right` get kRight, the next `wrong`
    // get kWrong, and the rest keep what ts::question gives them. For example, with nextId = 1,
    // judged(id, …, 1, 7, 1) makes ids 1 to 9 and leaves nextId at 10, so the next call continues
    // without reusing ids.
    QList<ts::Question> questions;
    for (int i = 0; i < right + wrong + unanswered; ++i) {
        ts::Question q = ts::question(nextId++, category);
        if (i < right)
            q.hantei = db::kRight;
        else if (i < right + wrong)
            q.hantei = db::kWrong;
        questions.append(q);
    }
    return questions;
}

// Answers to one question: `right` right ones, then `wrong` wrong ones.
QList<ts::Answer> answers(int id, int right, int wrong, const QString &dateTime = QStringLiteral("2023-10-01 10:00:00"))
{
    // The second field is 0 for a right answer and 1 for a wrong one. For example, answers(2, 1,
    // 4) gives question 2 one right and four wrong answers, all at the same time.
    QList<ts::Answer> list;
    for (int i = 0; i < right + wrong; ++i)
        list.append({id, i < right ? 0 : 1, dateTime});
    return list;
}

// Reads the Disabled group by default, because the menu table's panel is disabled and its fields
// are drawn with that group.
QColor fillOf(const QLineEdit *field, QPalette::ColorGroup group = QPalette::Disabled)
{
    return field->palette().color(group, QPalette::Base);
}

QStringList ids(const db::DataSet *rows)
{
    QStringList list;
    for (int row = 0; row < rows->recordCount(); ++row)
        list.append(rows->value(row, QStringLiteral("id")).toString());
    return list;
}

// Each value is widened to qlonglong so it compares equal to the LL literals in the expected
// QVariantLists.
QVariantList rowValues(const db::DataSet *rows, int row, const QStringList &columns)
{
    QVariantList values;
    for (const QString &column : columns)
        values.append(rows->value(row, column).toLongLong());
    return values;
}

} // namespace

// Each test builds its own fixture and window, so no state carries between tests.
class TestStats : public QObject
{
    Q_OBJECT

private slots:
    // ---- Rounding and bands ----------------------------------------------

    void menuRateRoundsHalvesToEven_data()
    {
        // Exact halves round to the even neighbour: 12.5 gives 12, 37.5 gives 38, 62.5 gives 62,
        // 57.5 gives 58, 0.5 gives 0 and 1.5 gives 2. Other values round to the nearest, so 2 of 3
        // (66.7) gives 67.
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("rate");
        QTest::newRow("1 of 8 is 12.5") << 1 << 8 << 12;
        QTest::newRow("3 of 8 is 37.5") << 3 << 8 << 38;
        QTest::newRow("5 of 8 is 62.5") << 5 << 8 << 62;
        QTest::newRow("23 of 40 is 57.5") << 23 << 40 << 58;
        QTest::newRow("2 of 3") << 2 << 3 << 67;
        QTest::newRow("1 of 3") << 1 << 3 << 33;
        QTest::newRow("none right") << 0 << 7 << 0;
        QTest::newRow("all right") << 9 << 9 << 100;
        QTest::newRow("1 of 200 is 0.5") << 1 << 200 << 0;
        QTest::newRow("3 of 200 is 1.5") << 3 << 200 << 2;
    }

    void menuRateRoundsHalvesToEven()
    {
        QFETCH(int, correct);
        QFETCH(int, answered);
        QFETCH(int, rate);
        // QCOMPARE needs both sides of one type, so the expected rate is widened to qint64.
        QCOMPARE(stats::menuRate(correct, answered), qint64(rate));
    }

    void bandsAndTheirFills_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QColor>("fill");
        // Both edges of each band are checked: 59 and 60, 69 and 70.
        QTest::newRow("0") << 0 << kLow;
        QTest::newRow("59") << 59 << kLow;
        QTest::newRow("60") << 60 << kMiddle;
        QTest::newRow("69") << 69 << kMiddle;
        QTest::newRow("70") << 70 << kPass;
        QTest::newRow("100") << 100 << kPass;
    }

    void bandsAndTheirFills()
    {
        QFETCH(int, rate);
        QFETCH(QColor, fill);
        QCOMPARE(stats::bandFill(rate), fill);
    }

    // ---- Menu table --------------------------------------------------------

    void panelHasItsFieldsCaptionsAndLegend()
    {
        ts::Fixture fixture({ts::question(1)});
        ts::Window window(fixture);
        QWidget *panel = window->Panel7;
        // The whole panel is disabled; every field in it is read-only as well.
        QCOMPARE(panel->geometry(), QRect(624, 39, 635, 882));
        QVERIFY(!panel->isEnabled());
        // 24 rows of four fields each, named from the templates with rows 1 to 24.
        for (int row = 1; row <= 24; ++row) {
            for (const QString &name : {QStringLiteral("edt%1all"), QStringLiteral("edt%1ans"),
                                        QStringLiteral("edt%1ok"), QStringLiteral("edtok%1rate")}) {
                auto *field = panel->findChild<QLineEdit *>(name.arg(row));
                QVERIFY2(field, qPrintable(name.arg(row)));
                QVERIFY(field->isReadOnly());
            }
        }
        // The field arrays are 0-based, so index 23 is the field named for row 24.
        QCOMPARE(window->edtOkRate[23]->objectName(), QStringLiteral("edtok24rate"));
        QCOMPARE(window->edtOkRate[23]->geometry(), QRect(558, 848, 58, 32));
        QCOMPARE(window->edtAll[0]->geometry(), QRect(356, 36, 58, 32));

        // Label texts are collected from anywhere under the panel, then each expected caption and
        // legend text must appear among them.
        QStringList texts;
        for (const QLabel *label : panel->findChildren<QLabel *>())
            texts.append(label->text());
        for (const char *caption : {" 2.アルゴリズムとプログラミング-", "13.ソフトウェア開発管理技術",
                                    "23.法務------------------------", "合計", "最後の解答から計算→",
                                    "大分類　　 　中分類", "正解率%", "～59", "60～69", "70～合格圏"})
            QVERIFY2(texts.contains(QString::fromUtf8(caption)), caption);
        for (const char *swatch : {"Edit1", "Edit2", "Edit3"})
            QVERIFY(panel->findChild<QLineEdit *>(QString::fromLatin1(swatch)));
        // The swatch's fill is read in the Disabled group, like the rate fields.
        QCOMPARE(fillOf(panel->findChild<QLineEdit *>(QStringLiteral("Edit3"))), QColor(134, 197, 249));

        // Button14 stays hidden; later tests call its click handler directly to recompute the
        // table.
        QVERIFY(window->Button14->isHidden());
        QCOMPARE(window->Button14->geometry(), QRect(4, 810, 113, 27));
        QCOMPARE(window->Button14->text(), QStringLiteral("正解率更新"));
    }

    void captionsTooWideForTheirPlaceAreNarrowedNotCut()
    {
        ts::Fixture fixture({ts::question(1)});
        ts::Window window(fixture);
        for (const auto *label : window->Panel7->findChildren<stats::FitLabel *>()) {
            // The column of count fields starts at x = 356, as edtAll[0] shows. Each caption must
            // either end at or before that column or start at or after it.
            QVERIFY(label->x() + label->width() <= 356 || label->x() >= 356);
            // Each line's width times its squeeze factor must fit the label, within half a pixel
            // to allow for rounding.
            for (const QString &line : label->lines())
                QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(line) * label->squeezeOf(line) <=
                             label->width() + 0.5,
                         qPrintable(line));
        }
    }

    void unansweredBankShowsZeroRatesInTheWindowColour()
    {
        int id = 1;
        // Three unanswered questions in the first category and two in the last, with ids 1 to 5.
        ts::Fixture fixture(judged(id, QStringLiteral("基礎理論"), 0, 0, 3) + judged(id, QStringLiteral("法務"), 0, 0, 2));
        ts::Window window(fixture);
        QVERIFY(window.dialogs.errors.isEmpty());
        // A rate field with no answered question takes the application's active Base colour, not a
        // band fill.
        const QColor windowColour = QApplication::palette().color(QPalette::Active, QPalette::Base);
        for (int row = 0; row < 24; ++row) {
            QCOMPARE(window->edtAns[row]->text(), QStringLiteral("0"));
            QCOMPARE(window->edtOk[row]->text(), QStringLiteral("0"));
            QCOMPARE(window->edtOkRate[row]->text(), QStringLiteral("0"));
            QCOMPARE(fillOf(window->edtOkRate[row]), windowColour);
        }
        // Row 24 (index 23) holds the totals: 3 + 2 = 5 questions. Index 22 is the last category's
        // row.
        QCOMPARE(window->edtAll[0]->text(), QStringLiteral("3"));
        QCOMPARE(window->edtAll[1]->text(), QStringLiteral("0"));
        QCOMPARE(window->edtAll[22]->text(), QStringLiteral("2"));
        QCOMPARE(window->edtAll[23]->text(), QStringLiteral("5"));
    }

    void countsRatesAndBandsPerCategoryAndInTotal()
    {
        int id = 1;
        QList<ts::Question> bank;
        // 1 right out of 8 answered gives 12.5, which rounds down to 12. The unanswered question
        // counts only in the question column.
        bank += judged(id, QStringLiteral("基礎理論"), 1, 7, 1);                   // 12.5 → 12
        bank += judged(id, QStringLiteral("アルゴリズムとプログラミング"), 5, 3); // 62.5 → 62
        bank += judged(id, QStringLiteral("コンピュータ構成要素"), 3, 5);         // 37.5 → 38
        bank += judged(id, QStringLiteral("システム構成要素"), 23, 17);           // 57.5 → 58
        bank += judged(id, QStringLiteral("ソフトウェア"), 2, 1);                 // 66.7 → 67
        bank += judged(id, QStringLiteral("ハードウェア"), 2, 0);                 // 100
        bank += judged(id, QStringLiteral("法務"), 0, 1);                         // 0, painted low
        // No category row matches this one. Totals: 72 questions, 71 answered, 37 correct, and 37
        // / 71 ≈ 52.1 gives 52.
        bank += judged(id, QStringLiteral("その他"), 1, 0);                       // only in the total
        ts::Fixture fixture(bank);
        ts::Window window(fixture);

        struct Expected
        {
            int row;
            const char *questions, *answered, *correct, *rate;
            QColor fill;
        };
        const QColor windowColour = QApplication::palette().color(QPalette::Active, QPalette::Base);
        // Index 6 has no questions and keeps the window colour. Index 22 has one wrong answer, so
        // its rate of 0 is painted low: a zero rate gets a band only when something was answered.
        const Expected expected[] = {
            {0, "9", "8", "1", "12", kLow},      {1, "8", "8", "5", "62", kMiddle},
            {2, "8", "8", "3", "38", kLow},      {3, "40", "40", "23", "58", kLow},
            {4, "3", "3", "2", "67", kMiddle},   {5, "2", "2", "2", "100", kPass},
            {6, "0", "0", "0", "0", windowColour}, {22, "1", "1", "0", "0", kLow},
            {23, "72", "71", "37", "52", kLow},
        };
        for (const Expected &e : expected) {
            const QByteArray where = QByteArray::number(e.row + 1);
            QVERIFY2(window->edtAll[e.row]->text() == QLatin1String(e.questions), where);
            QVERIFY2(window->edtAns[e.row]->text() == QLatin1String(e.answered), where);
            QVERIFY2(window->edtOk[e.row]->text() == QLatin1String(e.correct), where);
            QVERIFY2(window->edtOkRate[e.row]->text() == QLatin1String(e.rate), where);
            // The fill must be the same in the Disabled and Active groups.
            QVERIFY2(fillOf(window->edtOkRate[e.row]) == e.fill, where);
            QVERIFY2(fillOf(window->edtOkRate[e.row], QPalette::Active) == e.fill, where);
        }
    }

    void fillShowsInTheDisabledPanelAndTheTextStaysReadable()
    {
        int id = 1;
        // Two wrong answers give a rate of 0, which falls in the low band.
        ts::Fixture fixture(judged(id, QStringLiteral("基礎理論"), 0, 2));
        ts::Window window(fixture);
        QLineEdit *rate = window->edtOkRate[0];
        QVERIFY(!rate->isEnabled());
        // The field is rendered and sampled a quarter of the way in, at mid-height, to see the
        // fill as actually drawn while disabled.
        const QImage shot = rate->grab().toImage();
        QCOMPARE(QColor(shot.pixel(rate->width() / 4, rate->height() / 2)), kLow);
        // The disabled text colour equals the active one, so the text is not greyed out.
        QCOMPARE(rate->palette().color(QPalette::Disabled, QPalette::Text),
                 rate->palette().color(QPalette::Active, QPalette::Text));
    }

    void latestJudgementCountsAndARowWithoutAnswersKeepsItsFill()
    {
        int id = 1;
        ts::Fixture fixture(judged(id, QStringLiteral("ネットワーク"), 1, 1));
        ts::Window window(fixture);
        // The network category is row 10 (index 9). 1 right of 2 answered gives 50.
        QCOMPARE(window->edtOkRate[9]->text(), QStringLiteral("50"));
        // Wrong then right counts as right; right then wrong as answered only.
        fixture.exec(QStringLiteral("UPDATE QBANK SET HANTEI = CASE ID WHEN 1 THEN ? ELSE ? END"),
                     {db::kWrong, db::kRight});
        window->Button14Click();
        QCOMPARE(window->edtOk[9]->text(), QStringLiteral("1"));
        QCOMPARE(window->edtAns[9]->text(), QStringLiteral("2"));
        // No answered question left: the rate is 0 and the fill stays.
        fixture.exec(QStringLiteral("UPDATE QBANK SET HANTEI = NULL"));
        window->Button14Click();
        QCOMPARE(window->edtOkRate[9]->text(), QStringLiteral("0"));
        QCOMPARE(fillOf(window->edtOkRate[9]), kLow);
        QVERIFY(window.dialogs.errors.isEmpty());
    }

    void aFailingCountIsReportedAndLeavesTheOtherFields()
    {
        int id = 1;
        ts::Fixture fixture(judged(id, QStringLiteral("基礎理論"), 1, 0));
        ts::Window window(fixture);
        // Renaming the table makes the recount query fail.
        fixture.exec(QStringLiteral("ALTER TABLE QBANK RENAME TO QBANK_GONE"));
        window->Button14Click();
        QCOMPARE(window.dialogs.errors.size(), 1);
        // The failure is reported once, and fields filled before it, like this 100, are left as
        // they were.
        QCOMPARE(window->edtOkRate[0]->text(), QStringLiteral("100"));
    }

    // ---- Rate pages --------------------------------------------------------

    void perQuestionRatesAreCutAndPainted()
    {
        // Question 1 has 2 of 3 right, question 2 has 1 of 5, and question 3 has 4 of 4.
        ts::Fixture fixture({ts::question(1), ts::question(2), ts::question(3)},
                            answers(1, 2, 1) + answers(2, 1, 4) + answers(3, 4, 0));
        ts::Window window(fixture, ts::Pages::All);
        const db::DataSet *rows = window->qryQuestCRate;
        QCOMPARE(ids(rows), (QStringList{"2", "1", "3"})); // worst first
        const QStringList columns{"ansa", "coa", "misa", "corate"};
        QCOMPARE(rowValues(rows, 0, columns), (QVariantList{5LL, 1LL, 4LL, 19LL}));
        // 2 of 3 gives 66 here, where rounding would give 67, so per-question rates are cut rather
        // than rounded.
        QCOMPARE(rowValues(rows, 1, columns), (QVariantList{3LL, 2LL, 1LL, 66LL}));
        QCOMPARE(rowValues(rows, 2, columns), (QVariantList{4LL, 4LL, 0LL, 100LL}));
        // Column 8 is the rate column, the ninth title.
        QCOMPARE(window->dbgQuestCRate->cellText(1, 8), QStringLiteral("66"));

        // Every row but the selected one is band-coloured.
        const auto &hook = window->dbgQuestCRate->cellColorHook();
        QVERIFY(hook);
        QCOMPARE(rows->currentRow(), 0);
        QVERIFY(!hook(0, 3, true).isValid());
        QCOMPARE(hook(0, 3, false), kLow);
        QCOMPARE(hook(1, 0, false), kMiddle);
        QCOMPARE(hook(2, 8, false), kPass);
        // The detail fields follow the current row, row 0, which holds question 2.
        QCOMPARE(window->dbeMisID->text(), QStringLiteral("2"));
        QCOMPARE(window->DBEdit4->text(), QStringLiteral("キーワード2"));
    }

    void roundedRatesPerCategoryExamAndDay()
    {
        QList<ts::Question> bank{ts::question(1, QStringLiteral("基礎理論"), QStringLiteral("2022年クオリム1")),
                                 ts::question(2, QStringLiteral("ネットワーク"), QStringLiteral("2021年クオリム2")),
                                 ts::question(3, QStringLiteral("法務"), QStringLiteral("2020年クオリム1"))};
        // The same counts give 62 and 58 from menuRate, so these pages round halves differently
        // from the menu table.
        QList<ts::Answer> history = answers(1, 5, 3, QStringLiteral("2023-09-01 10:00:00")) // 62.5 → 63
                                    + answers(2, 23, 17, QStringLiteral("2023-09-02 10:00:00")) // 57.499… → 57
                                    + answers(3, 0, 10, QStringLiteral("2023-09-03 10:00:00"));
        ts::Fixture fixture(bank, history);
        ts::Window window(fixture, ts::Pages::All);
        QVERIFY(window.dialogs.errors.isEmpty());

        const QStringList counts{"ansa", "coa", "misa", "corate"};
        const db::DataSet *category = window->qryMcatCRate;
        // One row per category with answers. Row 0 is the first question's category.
        QCOMPARE(category->recordCount(), 3);
        QCOMPARE(category->value(0, QStringLiteral("category")).toString(), QStringLiteral("基礎理論"));
        QCOMPARE(rowValues(category, 0, counts), (QVariantList{8LL, 5LL, 3LL, 63LL}));
        QCOMPARE(rowValues(category, 1, counts), (QVariantList{40LL, 23LL, 17LL, 57LL}));
        QCOMPARE(rowValues(category, 2, counts), (QVariantList{10LL, 0LL, 10LL, 0LL}));

        // The exam names sort 2020, 2021, 2022, so the rows hold questions 3, 2 and 1.
        const db::DataSet *exam = window->qryExamCRate; // in exam-name order
        QCOMPARE(exam->value(0, QStringLiteral("exam_name")).toString(), QStringLiteral("2020年クオリム1"));
        QCOMPARE(rowValues(exam, 1, counts), (QVariantList{40LL, 23LL, 17LL, 57LL}));
        QCOMPARE(rowValues(exam, 2, counts), (QVariantList{8LL, 5LL, 3LL, 63LL}));

        const db::DataSet *day = window->qryAnsDateCRate;
        const QStringList dayColumns{"ansc", "correctc", "misc", "crate", "pass"};
        // The pass column is 70 on every day.
        QCOMPARE(rowValues(day, 0, dayColumns), (QVariantList{8LL, 5LL, 3LL, 63LL, 70LL}));
        QCOMPARE(rowValues(day, 1, dayColumns), (QVariantList{40LL, 23LL, 17LL, 57LL, 70LL}));
        QCOMPARE(rowValues(day, 2, dayColumns), (QVariantList{10LL, 0LL, 10LL, 0LL, 70LL}));
        // The grid shows the date with slashes.
        QCOMPARE(window->dbgAnsDateCRate->cellText(2, 0), QStringLiteral("2023/09/03"));
        QCOMPARE(day->currentRow(), 2); // the newest day

        // Every cell of these grids is painted, the focused one too.
        QCOMPARE(window->dbgMcatCRate->cellColorHook()(0, 0, true), kMiddle);
        // The hook's third argument is whether the cell is focused. These cells are coloured by
        // band whether focused or not: 63 gives middle, 57 and 0 give low.
        QCOMPARE(window->dbgMcatCRate->cellColorHook()(1, 6, false), kLow);
        QCOMPARE(window->dbgExamCRate->cellColorHook()(2, 4, true), kMiddle);
        QCOMPARE(window->dbgAnsDateCRate->cellColorHook()(2, 1, true), kLow);
        QCOMPARE(window->dbgAnsDateCRate->cellColorHook()(0, 0, false), kMiddle);
    }

    void theFocusedCellIsPaintedInItsBandToo_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::newRow("per category") << "dbgMcatCRate";
        QTest::newRow("per exam") << "dbgExamCRate";
        QTest::newRow("per day") << "dbgAnsDateCRate";
    }

    void theFocusedCellIsPaintedInItsBandToo()
    {
        QFETCH(QString, grid);
        // 0 of 10 right gives 0, so every grid's only row is in the low band.
        ts::Fixture fixture({ts::question(1)}, answers(1, 0, 10));
        ts::Window window(fixture, ts::Pages::All);
        auto *shown = window->findChild<DBGrid *>(grid);
        QVERIFY(shown);
        // The grid's page is brought up and the window activated, so setFocus takes effect and
        // focus frames can be drawn.
        window.showPage(shown->parentWidget());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.form.get()));
        // A learner who reached the grid with the keyboard: it has the focus
        // and the window draws focus frames.
        shown->setFocus(Qt::TabFocusReason);
        // The attribute tells the style that focus came from the keyboard, which makes it draw
        // focus frames.
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        QVERIFY(shown->hasFocus());
        const QRect cell = shown->visualRect(shown->currentIndex());
        // The cell must be large enough for points 2 pixels inside its edges.
        QVERIFY(cell.width() > 8 && cell.height() > 8);
        const QImage shot = shown->viewport()->grab().toImage();
        // The cell's edge and its inside away from the text: the band's fill,
        // with no tint and no frame.
        for (const QPoint &at : {QPoint(cell.left(), cell.center().y()), QPoint(cell.left() + 2, cell.top() + 2),
                                 QPoint(cell.left() + 2, cell.bottom() - 2), QPoint(cell.center().x(), cell.top())}) {
            const QColor drawn = shot.pixel(at);
            QVERIFY2(drawn == kLow, qPrintable(QStringLiteral("%1 at %2,%3").arg(drawn.name()).arg(at.x()).arg(at.y())));
        }
    }

    void gridBandsAtTheirEdges_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<QColor>("fill");
        // 100 answers each: the rate is the number of right answers.
        QTest::newRow("59") << 59 << kLow;
        QTest::newRow("60") << 60 << kMiddle;
        QTest::newRow("69") << 69 << kMiddle;
        QTest::newRow("70") << 70 << kPass;
    }

    void gridBandsAtTheirEdges()
    {
        QFETCH(int, right);
        QFETCH(QColor, fill);
        ts::Fixture fixture({ts::question(1)}, answers(1, right, 100 - right));
        ts::Window window(fixture, ts::Pages::All);
        // Confirms that the rate equals the right count before the fills are compared.
        QCOMPARE(window->qryMcatCRate->value(0, QStringLiteral("corate")).toInt(), right);
        // The per-question grid is asked for an unselected cell, because it leaves the selected
        // row uncoloured. The other grids are asked for a focused cell.
        QCOMPARE(window->dbgQuestCRateDrawColumnCell(0, 0, false), fill);
        QCOMPARE(window->dbgMcatCRateDrawColumnCell(0, 0, true), fill);
        QCOMPARE(window->dbgExamCRateDrawColumnCell(0, 0, true), fill);
        QCOMPARE(window->dbgAnsDateCRateDrawColumnCell(0, 0, true), fill);
    }

    // Both questions have 1 of 2 right. Only the keywords differ, and they sort against the ids.
    void orderAfterAnAnswerDropsTheKeyword()
    {
        // Same rate, correct count and category; keywords against the ids.
        ts::Question first = ts::question(1);
        first.keyword = QStringLiteral("ぶ");
        ts::Question second = ts::question(2);
        second.keyword = QStringLiteral("あ");
        ts::Fixture fixture({first, second}, answers(1, 1, 1) + answers(2, 1, 1));
        ts::Window window(fixture, ts::Pages::All);
        // At first the tie is broken by keyword, so あ (id 2) comes before ぶ (id 1).
        QCOMPARE(ids(window->qryQuestCRate), (QStringList{"2", "1"}));
        window->refreshStatisticsAfterAnswer();
        // After an answer the order falls back to id. Button16 restores the keyword order.
        QCOMPARE(ids(window->qryQuestCRate), (QStringList{"1", "2"}));
        window->Button16Click();
        QCOMPARE(ids(window->qryQuestCRate), (QStringList{"2", "1"}));
        QVERIFY(window.dialogs.errors.isEmpty());
    }

    void refreshAfterAnAnswerReopensEverything()
    {
        int id = 1;
        // The one question is unjudged but has one wrong answer in its history, so the menu table
        // shows 0 answered.
        ts::Fixture fixture(judged(id, QStringLiteral("基礎理論"), 0, 0, 1), answers(1, 0, 1));
        ts::Window window(fixture, ts::Pages::All);
        QCOMPARE(window->edtAns[0]->text(), QStringLiteral("0"));
        // Two right answers on two later days, and the question is marked right: 3 answers, 2
        // right, so 67 on the rate pages and 100 in the menu table.
        fixture.addAnswers(answers(1, 1, 0, QStringLiteral("2023-10-02 09:00:00")) +
                           answers(1, 1, 0, QStringLiteral("2023-10-03 09:00:00")));
        fixture.exec(QStringLiteral("UPDATE QBANK SET HANTEI = ?"), {db::kRight});
        // The day cursor is moved to the first row so the refresh must move it back to the newest
        // day.
        window->qryAnsDateCRate->first();
        window->refreshStatisticsAfterAnswer();
        QCOMPARE(window->qryQuestCRate->value(0, QStringLiteral("ansa")).toInt(), 3);
        QCOMPARE(window->qryMcatCRate->value(0, QStringLiteral("corate")).toInt(), 67);
        QCOMPARE(window->qryExamCRate->value(0, QStringLiteral("ansa")).toInt(), 3);
        // Three distinct days now. The query cursor and the grid's current index both end on the
        // last, newest one.
        QCOMPARE(window->qryAnsDateCRate->recordCount(), 3);
        QCOMPARE(window->qryAnsDateCRate->currentRow(), 2);
        QCOMPARE(window->dbgAnsDateCRate->currentIndex().row(), 2);
        QCOMPARE(window->edtOkRate[0]->text(), QStringLiteral("100"));
    }

    void showTheSelectedQuestion()
    {
        // Question 1 has no answers, so only questions 2 and 3 appear on the rate page, and row 1
        // is question 3.
        ts::Fixture fixture({ts::question(1), ts::question(2), ts::question(3)}, answers(2, 0, 1) + answers(3, 1, 0));
        ts::Window window(fixture, ts::Pages::All);
        QCOMPARE(window->qryQuestSelect->recordCount(), 3);
        window->dbgQuestCRate->selectRow(1);
        QCOMPARE(window->dbeMisID->text(), QStringLiteral("3"));
        // Showing narrows the question set to question 3 alone, disables Button2, sets edtRC to
        // "1" and leaves the rate page's list as it was.
        window->Button17->click();
        QVERIFY(window.dialogs.errors.isEmpty());
        QCOMPARE(window->qryQuestSelect->recordCount(), 1);
        QCOMPARE(window->qryQuestSelect->field(QStringLiteral("ID")).toInt(), 3);
        QVERIFY(!window->Button2->isEnabled());
        QCOMPARE(window->edtRC->text(), QStringLiteral("1"));
        QCOMPARE(window->PageControl1->currentIndex(), 0); // the page stays
        QCOMPARE(window->qryQuestCRate->recordCount(), 2);
    }

    void showWithAnEmptyHistoryKeepsTheCurrentSet()
    {
        // With no answer history all rate pages are empty, and no question is current.
        ts::Fixture fixture({ts::question(1), ts::question(2)});
        ts::Window window(fixture, ts::Pages::All);
        QCOMPARE(window->qryQuestCRate->recordCount(), 0);
        QCOMPARE(window->dbeMisID->text(), QString());
        QCOMPARE(window->qryMcatCRate->recordCount(), 0);
        QCOMPARE(window->qryAnsDateCRate->recordCount(), 0);
        // Clicking with no row reports no error and keeps the two-question set, with Button2 still
        // enabled.
        window->Button17->click();
        QVERIFY(window.dialogs.errors.isEmpty());
        QCOMPARE(window->qryQuestSelect->recordCount(), 2);
        QVERIFY(window->Button2->isEnabled());
    }

    void gridsNeedNoSidewaysScrollingAndAllCategoriesFit()
    {
        QList<ts::Question> bank;
        QList<ts::Answer> history;
        // One question per middle category, each with 1 right and 1 wrong answer, so the category
        // page has 23 rows.
        for (int number = 1; number <= 23; ++number) {
            bank.append(ts::question(number, db::middleCategories().at(number - 1)));
            history += answers(number, 1, 1);
        }
        ts::Fixture fixture(bank, history);
        ts::Window window(fixture, ts::Pages::All);
        window->show();
        const std::pair<QWidget *, QList<DBGrid *>> pages[] = {
            {window->TabSheet7, {window->dbgQuestCRate}},
            {window->TabSheet9, {window->dbgMcatCRate}},
            {window->TabSheet8, {window->dbgExamCRate, window->dbgAnsDateCRate}},
        };
        for (const auto &[page, grids] : pages) {
            // The page is made current and events are processed so the grids are laid out before
            // their scroll bars are read.
            window->PageControl1->setCurrentWidget(page);
            QApplication::processEvents();
            for (DBGrid *grid : grids)
                QVERIFY2(grid->horizontalScrollBar()->maximum() == 0, qPrintable(grid->objectName()));
        }
        QCOMPARE(window->qryMcatCRate->recordCount(), 23);
        // All 23 category rows fit with no vertical scrolling.
        QCOMPARE(window->dbgMcatCRate->verticalScrollBar()->maximum(), 0);
    }

    void ratePageControls()
    {
        ts::Fixture fixture({ts::question(1)}, answers(1, 1, 0));
        ts::Window window(fixture, ts::Pages::All);
        // The caption is kept whole: the font gives way where the button is too narrow.
        QCOMPARE(window->Button17->text(), QStringLiteral("選択中の問題を［問題と解答］画面に表示(&D)"));
        QVERIFY(QFontMetrics(window->Button17->font()).horizontalAdvance(QStringLiteral(
                    "選択中の問題を［問題と解答］画面に表示(D)")) < window->Button17->width());
        QVERIFY(window->Button16->isHidden());
        QVERIFY(window->DBNavigator5 && window->DBNavigator5->isHidden());
        // The per-question grid's nine column titles, in order.
        const QStringList titles{"ID", "試験", "問題", "中分類", "キーワード", "解答数", "正解数", "間違い数", "正解率（％）"};
        QAbstractItemModel *model = window->dbgQuestCRate->model();
        QCOMPARE(model->columnCount(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(model->headerData(i, Qt::Horizontal).toString(), titles.at(i));
        // Every detail field on the page is read-only.
        for (DBEdit *field : {window->dbeMisID, window->DBEdit1, window->DBEdit2, window->DBEdit3, window->DBEdit4})
            QVERIFY(field->isReadOnly());
        // DBEdit1 shows the exam name of the current row's question.
        QCOMPARE(window->DBEdit1->text(), QStringLiteral("2022年クオリム1"));
    }
};

QTEST_MAIN(TestStats)
#include "test_stats.moc"
