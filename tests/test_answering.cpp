// The answer page: its controls, judging and recording an answer, the two
// looks of the answer panel, check marks, and what happens on a failure.
#include "test_answering_helpers.h"

#include "answering/answering.h"

#include <QApplication>
#include <QtTest>

// Covers the answer page end to end: the window runs on fake services, and results are read back
// through the fixture's separate connection.
class TestAnswering : public QObject
{
    Q_OBJECT

private:
    static QList<QVariantList> history(const ts::Fixture &fixture)
    {
        // SELECT * ordered by rowid gives every column in the order of insertion, and the history
        // row comparison depends on that column order.
        return fixture.rows(QStringLiteral("SELECT * FROM \"qbank:qbrecord\" ORDER BY rowid"));
    }

    static QList<bool> answerable(ts::Window &window)
    {
        // The four flags are, in order, for the judge button, the choice list, the mark button and
        // the unmark button. Tests compare them against all-true or all-false lists.
        return {window->Button1->isEnabled(), window->cbxAns->isEnabled(), window->Button11->isEnabled(),
                window->Button12->isEnabled()};
    }

    // A selection that finds nothing: the set is empty.
    static void loadAnEmptySet(ts::Window &window)
    {
        // A text that no question contains makes the search of Button19Click return no rows, which
        // the count then confirms.
        window->edtQuestChar->setText(QStringLiteral("どの問題文にもない文"));
        window->Button19Click();
        QCOMPARE(window->qryQuestSelect->recordCount(), 0);
    }

private slots:
    void pageShowsTheQuestionInTheUnansweredLook()
    {
        // Category ネットワーク makes the fixture fill in category_main 技術要素 and category_number 10, and
        // the ◆ mark must show in dbeCheck.
        ts::Question q = ts::question(7, QStringLiteral("ネットワーク"), QStringLiteral("2021年クオリム2"));
        q.correct = QStringLiteral("ウ");
        q.ckmark = QStringLiteral("◆");
        ts::Fixture fixture({q, ts::question(8)});
        ts::Window window(fixture);

        const QList<std::pair<QWidget *, QString>> fields = {
            {window->dbeID, QStringLiteral("7")},
            {window->dbeExam_name, QStringLiteral("2021年クオリム2")},
            {window->dbeCategory_main, QStringLiteral("技術要素")},
            {window->dbeCategory_number, QStringLiteral("10")},
            {window->dbeCategory, QStringLiteral("ネットワーク")},
            {window->dbeNumber, QStringLiteral("7")},
            {window->dbeKeyword, QStringLiteral("キーワード7")},
            {window->dbeCheck, QStringLiteral("◆")},
            {window->dbeCorrect, QStringLiteral("ウ")},
            {window->edtTimer, QStringLiteral("00:00:00")},
            {window->edtSnow, QStringLiteral("1")},
            {window->edtSall, QStringLiteral("2")},
        };
        // Every widget of this table is cast to QLineEdit, so only line edits may be listed in it.
        for (const auto &[widget, text] : fields)
            QCOMPARE(static_cast<QLineEdit *>(widget)->text(), text);
        QCOMPARE(window->dbmQuest_state->toPlainText(), QStringLiteral("問題文7"));
        QCOMPARE(window->dbmExplain_state->toPlainText(), QStringLiteral("解説"));
        QCOMPARE(window->dbmPoint->toPlainText(), QStringLiteral("ポイント"));

        QCOMPARE(window->cbxAns->count(), 4);
        QCOMPARE(window->cbxAns->itemText(3), QStringLiteral("エ"));
        QCOMPARE(window->cbxAns->toolTip(), QStringLiteral("回答を選択してください。"));
        QVERIFY(!window->cbxAns->isEditable());
        QVERIFY(window->dbeHantei->isHidden());
        QVERIFY(window->dbnQuestAns->isHidden());
        QVERIFY(!window->dbiQuest_fig->isHidden());
        // The answer page has not been made current yet, so the timer is still off. Other tests
        // show it starting once the page is current.
        QVERIFY(at::looksUnanswered(window));
        QVERIFY(window->Button2->isEnabled());
        QVERIFY(!window->Timer1->isActive());

        // Sizes and colours the page is read by.
        QCOMPARE(window->edtTimer->font().pixelSize(), 24);
        QVERIFY(window->edtTimer->font().bold());
        QCOMPARE(at::textColor(window->edtTimer), QColor(0, 128, 0));
        QCOMPARE(window->edtSnow->font().pixelSize(), 24);
        QCOMPARE(at::textColor(window->edtSall), QColor(0, 0, 128));
        QCOMPARE(window->dbeCheck->font().pixelSize(), 32);
        QCOMPARE(at::textColor(window->dbeCheck), QColor(255, 0, 0));
        QCOMPARE(window->edtHantei->font().pixelSize(), 40);
        QVERIFY(window->edtHantei->font().bold());
        QVERIFY(window->edtHantei->isReadOnly());
        QCOMPARE(window->cbxAns->font().pixelSize(), 27);
        QCOMPARE(window->dbeCorrect->font().pixelSize(), 27);
        QVERIFY(window->dbmPoint->font().bold());
        QCOMPARE(window->pnlCommon->height(), 88);
    }

    // Two window sizes check that the layout follows a resize instead of keeping fixed positions.
    void stripAndHalvesFollowTheWindow()
    {
        ts::Fixture fixture(at::questions(1));
        ts::Window window(fixture);
        window->show();
        window->PageControl1->setCurrentIndex(1);
        for (const QSize &size : {QSize(1270, 960), QSize(1500, 1000)}) {
            window->resize(size);
            // Processes events so the resize is laid out before any geometry is read.
            QCoreApplication::processEvents();
            QCOMPARE(window->pnlCommon->width(), window->TabSheet2->width());
            QCOMPARE(window->pnlCommon->height(), 88);
            // The two halves may differ by one pixel when the page width is odd. Together they
            // must still fill the width exactly and reach the page's bottom pixel row.
            QVERIFY(qAbs(window->pnlQuest->width() - window->pnlExplain->width()) <= 1);
            QCOMPARE(window->pnlQuest->width() + window->pnlExplain->width(), window->TabSheet2->width());
            QCOMPARE(window->pnlQuest->geometry().bottom(), window->TabSheet2->height() - 1);
            // Every control of the strip lies inside it, none on another.
            QList<QRect> placed;
            for (QWidget *child : window->pnlCommon->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (child->isHidden())
                    continue;
                QVERIFY2(window->pnlCommon->rect().contains(child->geometry()), qPrintable(child->objectName()));
                for (const QRect &other : std::as_const(placed))
                    QVERIFY2(!other.intersects(child->geometry()), qPrintable(child->objectName()));
                placed.append(child->geometry());
            }
        }
    }

    void noChoiceIsRefusedAndTheTimerRuns()
    {
        ts::Fixture fixture(at::questions(2));
        ts::Window window(fixture);
        window->PageControl1->setCurrentIndex(1);
        // Making the answer page current starts the timer. A refused answer must leave it running.
        QVERIFY(window->Timer1->isActive());
        at::answer(window, QString());
        // An empty choice gets an information message, not an error. Nothing is written to the
        // history or to any judgement.
        QCOMPARE(window.dialogs.messages, QStringList{QStringLiteral("解答が選択されていません")});
        QVERIFY(window.dialogs.errors.isEmpty());
        QVERIFY(window->Timer1->isActive());
        QVERIFY(at::looksUnanswered(window));
        QVERIFY(history(fixture).isEmpty());
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM qbank WHERE hantei IS NOT NULL")).toInt(), 0);
    }

    // The comparison is exact text equality. A trailing blank, a half-width ｱ or an empty correct
    // letter all count as wrong, with mis 1.
    void judgeComparesTheTextsExactly_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("mis");
        QTest::newRow("right") << "ウ" << "ウ" << "○" << 0;
        QTest::newRow("wrong") << "ア" << "ウ" << "×" << 1;
        QTest::newRow("blank after the correct letter") << "ア" << "ア " << "×" << 1;
        QTest::newRow("half-width katakana") << "ア" << "ｱ" << "×" << 1;
        QTest::newRow("no correct letter") << "エ" << "" << "×" << 1;
    }

    void judgeComparesTheTextsExactly()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, correct);
        QFETCH(QString, mark);
        QFETCH(int, mis);
        const answering::Judgement judgement = answering::judge(chosen, correct);
        QCOMPARE(judgement.mark, mark);
        QCOMPARE(judgement.mis, mis);
    }

    void answerIsJudgedShownAndRecorded_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QColor>("markColor");
        QTest::addColumn<int>("mis");
        // A right answer shows ○ in blue, and a wrong one shows × in red.
        QTest::newRow("right") << "ウ" << "○" << QColor(0, 0, 255) << 0;
        QTest::newRow("wrong") << "エ" << "×" << QColor(255, 0, 0) << 1;
    }

    void answerIsJudgedShownAndRecorded()
    {
        QFETCH(QString, letter);
        QFETCH(QString, mark);
        QFETCH(QColor, markColor);
        QFETCH(int, mis);
        ts::Question q = ts::question(42, QStringLiteral("データベース"), QStringLiteral("2019年クオリム1"));
        q.number = 17;
        q.correct = QStringLiteral("ウ");
        q.keyword = QStringLiteral("正規化");
        // The history starts with one row for question 1, which has mis 0, so answering question
        // 42 makes two rows and sets edtAnsRC to 2.
        ts::Fixture fixture({ts::question(1), q}, {{1, 0}});
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 5), QTime(14, 0)), ts::Pages::All);
        // next() moves to the second row of the loaded set, which is question 42.
        window->qryQuestSelect->next();
        window->PageControl1->setCurrentIndex(1);
        // 1 minute 29.7 seconds after the 14:00 start, the manual tick shows 00:01:29. The
        // fraction is dropped, not rounded to 00:01:30.
        window.clock.current = QDateTime(QDate(2023, 10, 5), QTime(14, 1, 29, 700));
        window->Timer1Timer();
        QCOMPARE(window->edtTimer->text(), QStringLiteral("00:01:29"));

        at::answer(window, letter);
        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        QVERIFY(window.dialogs.messages.isEmpty());

        // The answered look.
        QCOMPARE(window->edtHantei->text(), mark);
        QCOMPARE(at::textColor(window->edtHantei), markColor);
        // Once answered, the explanation and the correct letter use the palette's ordinary text
        // colour, and the point memo uses navy.
        const QColor text = QApplication::palette(window->dbmExplain_state).color(QPalette::Text);
        QCOMPARE(at::textColor(window->dbmExplain_state), text);
        QCOMPARE(at::textColor(window->dbeCorrect), text);
        QCOMPARE(at::textColor(window->dbmPoint), QColor(0, 0, 128));
        QVERIFY(!window->dbiExpain_fig->isHidden());
        QVERIFY(!window->Button1->isEnabled());
        QVERIFY(!window->cbxAns->isEnabled());
        QCOMPARE(window->cbxAns->currentText(), letter);
        QVERIFY(window->Button2->isEnabled());
        QVERIFY(!window->Timer1->isActive());
        // The stopped timer also has its interval set to 0.
        QCOMPARE(window->Timer1->interval(), 0);

        // The question row and the history, read on another connection.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT hantei, study_date FROM qbank ORDER BY id")),
                 (QList<QVariantList>{{QVariant(), QVariant()}, {mark, QStringLiteral("2023-10-05")}}));
        const QList<QVariantList> rows = history(fixture);
        QCOMPARE(rows.size(), 2);
        // The history row holds exam, number, category, category_number 9, category_main, keyword,
        // choice, judgement, date_time, id, mis, study_date and ans_time. The date_time 14:01:29
        // also drops the clock's 700 milliseconds.
        QCOMPARE(rows.at(1), (QVariantList{QStringLiteral("2019年クオリム1"), 17, QStringLiteral("データベース"), 9,
                                           QStringLiteral("技術要素"), QStringLiteral("正規化"), letter, mark,
                                           QStringLiteral("2023-10-05 14:01:29"), 42, mis,
                                           QStringLiteral("2023-10-05"), QStringLiteral("00:01:29")}));
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("2"));
        // Current row 1 of the history table is the row just added, after the one from the
        // fixture.
        QCOMPARE(window->tblAnsRecord->currentRow(), 1);

        // The loaded set is not re-read: the list still shows the old values.
        QCOMPARE(window->dbgQuestSelect->cellText(1, 5), QString());
        QCOMPARE(window->dbgQuestSelect->cellText(1, 7), QString());
    }

    void theStoredTimeIsTheTimeOnScreen()
    {
        ts::Fixture fixture(at::questions(1));
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 5), QTime(23, 59, 0)));
        window->PageControl1->setCurrentIndex(1);
        // Starting at 23:59:00, 75 seconds later the tick shows 00:01:15 and the clock reads
        // 00:00:15 on the next day.
        window.clock.current = window.clock.current.addSecs(75);
        window->Timer1Timer();
        // A tick is missed: the answer keeps the time that was shown, and the
        // date of the moment of answering is the day after.
        window.clock.current = window.clock.current.addMSecs(900);
        at::answer(window, QStringLiteral("ア"));
        QCOMPARE(window->edtTimer->text(), QStringLiteral("00:01:15"));
        // ans_time keeps the last time shown, 00:01:15, while date_time and study_date take the
        // clock at the press (00:00:15.9, stored as 00:00:15, on the 6th).
        QCOMPARE(fixture.rows(QStringLiteral("SELECT ans_time, date_time, study_date FROM \"qbank:qbrecord\"")),
                 (QList<QVariantList>{{QStringLiteral("00:01:15"), QStringLiteral("2023-10-06 00:00:15"),
                                       QStringLiteral("2023-10-06")}}));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT study_date FROM qbank")).toString(), QStringLiteral("2023-10-06"));
    }

    void answeringAgainAddsARowAndKeepsTheLastJudgement()
    {
        ts::Fixture fixture(at::questions(2));
        ts::Window window(fixture, ts::Pages::All);
        // Question 1's correct letter is ア, so イ gives × with mis 1. Moving away and back shows it
        // unanswered again.
        at::answer(window, QStringLiteral("イ"));
        window->Button2->click(); // to the second question
        window->Button3->click(); // and back
        QVERIFY(at::looksUnanswered(window));
        at::answer(window, QStringLiteral("ア"));
        // Each answer adds a history row, while the question row keeps only the last judgement, ○.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT id, ans, hantei, mis FROM \"qbank:qbrecord\" ORDER BY rowid")),
                 (QList<QVariantList>{{1, QStringLiteral("イ"), QStringLiteral("×"), 1},
                                      {1, QStringLiteral("ア"), QStringLiteral("○"), 0}}));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT hantei FROM qbank WHERE id = 1")).toString(),
                 QStringLiteral("○"));
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("2"));
    }

    void listMouseMoveGivesBackTheUnansweredLook()
    {
        ts::Fixture fixture(at::questions(1));
        ts::Window window(fixture, ts::Pages::All);
        at::answer(window, QStringLiteral("ア"));
        // With only one question, going on reaches the end of the set.
        window->Button2->click(); // the end of the set disables "次問題"
        QVERIFY(!window->Button2->isEnabled());
        QVERIFY(!window->Timer1->isActive());
        // Moving the mouse over the list gives back the unanswered look and re-enables Button2,
        // but does not start the timer or change the position counter.
        at::moveMouseOverList(window);
        QVERIFY(at::looksUnanswered(window));
        QVERIFY(window->Button2->isEnabled());
        QVERIFY(!window->Timer1->isActive());
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1"));
        // The same question can be answered again.
        at::answer(window, QStringLiteral("イ"));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:qbrecord\"")).toInt(), 2);
    }

    void listGridKeysNeverShowAnotherQuestionAnswered_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("presses");
        // Two clicks on Button2 from the first row leave question 3, row 2, current and answered.
        // The rows below give the row each key should reach among the five.
        QTest::addColumn<int>("row"); // the current row afterwards; the answered question is row 2
        const int none = Qt::NoModifier;
        QTest::newRow("down") << int(Qt::Key_Down) << none << 1 << 3;
        QTest::newRow("up") << int(Qt::Key_Up) << none << 1 << 1;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << none << 1 << 4;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << none << 1 << 0;
        // Home without Ctrl keeps the row, and only Ctrl+Home goes to row 0.
        QTest::newRow("home") << int(Qt::Key_Home) << none << 1 << 2;
        QTest::newRow("ctrl+home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << 1 << 0;
        QTest::newRow("ctrl+end") << int(Qt::Key_End) << int(Qt::ControlModifier) << 1 << 4;
        QTest::newRow("digit of another id") << int(Qt::Key_5) << none << 1 << 2;
        QTest::newRow("letter") << int(Qt::Key_K) << none << 1 << 2;
        // Nine tabs run past the last column without wrapping to the next row.
        QTest::newRow("tab past the row's end") << int(Qt::Key_Tab) << none << 9 << 2;
        QTest::newRow("space") << int(Qt::Key_Space) << none << 1 << 2;
    }

    void listGridKeysNeverShowAnotherQuestionAnswered()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, presses);
        QFETCH(int, row);
        ts::Fixture fixture(at::questions(5));
        ts::Window window(fixture);
        window->Button2->click();
        window->Button2->click();
        at::answer(window, QStringLiteral("イ"));
        window.showPage(window->TabSheet3);
        DBGrid *grid = window->dbgQuestSelect;
        grid->setFocus();
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(window->qryQuestSelect->currentRow(), row);
        // Question ids run from 1 to 5 in row order, so the id shown is always the row plus one.
        QCOMPARE(window->dbeID->text(), QString::number(row + 1));
        QCOMPARE(window->edtSnow->text(), QStringLiteral("3")); // the counter keeps its value
        // Only a change of row drops the answered look. A key that leaves the row leaves the
        // judgement and the disabled Button1 as they were.
        if (row == 2) {
            // Typing and keys that move no row change nothing.
            QCOMPARE(window->edtHantei->text(), QStringLiteral("×"));
            QVERIFY(!window->Button1->isEnabled());
        } else {
            // Another question is shown unanswered, as after a mouse move.
            QVERIFY(at::looksUnanswered(window));
            QVERIFY(window->Button2->isEnabled());
        }
        // Moving through the list never writes a history row, so only the one answer remains.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:qbrecord\"")).toInt(), 1);
    }

    void typingInAnyGridMovesNoRow()
    {
        QList<ts::Answer> answers;
        // Questions 1 to 3 get one history row each, with mis 1, 0 and 1 (id % 2) and dates the
        // 1st to the 3rd.
        for (int id = 1; id <= 3; ++id)
            answers.append({id, id % 2, QStringLiteral("2023-10-0%1 10:00:00").arg(id)});
        ts::Fixture fixture({ts::question(1), ts::question(2, QStringLiteral("ネットワーク"), QStringLiteral("2021年クオリム2")),
                             ts::question(3, QStringLiteral("法務"), QStringLiteral("2020年クオリム1"))},
                            answers);
        // A row in qbank:gcount gives that table's grid data to show.
        fixture.exec(QStringLiteral("INSERT INTO \"qbank:gcount\" (START_DATE_TIME) VALUES ('2023-09-30 10:00:00')"));
        ts::Window window(fixture, ts::Pages::All);
        // Every grid of the ten pages has rows to jump to; a grid of a page
        // beyond them may be empty here.
        int tried = 0;
        for (DBGrid *grid : window->findChildren<DBGrid *>()) {
            db::DataSet *rows = grid->source()->dataSet();
            // A grid with fewer than two rows could not show a move, so it is skipped. The count
            // of grids tried makes sure most grids were exercised.
            if (rows->recordCount() < 2)
                continue;
            ++tried;
            // On the last row, typing that jumped to a row starting with the typed character would
            // leave the last row, and the check would catch it.
            rows->last();
            const int last = rows->currentRow();
            // Each first column starts with one of these in some row.
            for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_A})
                QTest::keyClick(grid, key);
            QVERIFY2(rows->currentRow() == last, qPrintable(grid->objectName()));
        }
        QVERIFY(tried >= 8);
    }

    void resetAnswerPanelShowsTheNewSet()
    {
        ts::Fixture fixture(at::questions(5));
        ts::Window window(fixture);
        window->Button5->click();
        at::answer(window, QStringLiteral("ア"));
        // Replacing the query leaves questions 3 to 5, so the counts become 3 and the position
        // starts again at 1.
        window->qryQuestSelect->replace(QStringLiteral("SELECT * FROM qbank WHERE id > 2"));
        window->ResetAnswerPanel();
        QVERIFY(at::looksUnanswered(window));
        QVERIFY(window->Button2->isEnabled());
        QCOMPARE(window->edtRC->text(), QStringLiteral("3"));
        QCOMPARE(window->edtSall->text(), QStringLiteral("3"));
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1"));
        QCOMPARE(window->positionCounter, 1);
    }

    void checkMarksAreWrittenAtOnce()
    {
        ts::Question marked = ts::question(2);
        marked.ckmark = QStringLiteral("◆");
        ts::Fixture fixture({ts::question(1), marked});
        ts::Window window(fixture, ts::Pages::All);
        // Reads the mark through the fixture's connection, so each check shows what was written at
        // that moment.
        const auto mark = [&](int id) { return fixture.scalar(QStringLiteral("SELECT ckmark FROM qbank WHERE id = ?"), {id}); };

        // Unmarking a question that was never marked writes the blank too.
        window->Button12->click();
        // The blank " " written here differs from the null of a question that was never marked.
        QCOMPARE(mark(1), QVariant(QStringLiteral(" ")));
        // Two presses of Button11 leave ◆, so marking sets the mark rather than toggling it.
        window->Button11->click();
        window->Button11->click();
        QCOMPARE(window->dbeCheck->text(), QStringLiteral("◆"));
        QCOMPARE(mark(1), QVariant(QStringLiteral("◆")));
        window->Button12->click();
        QCOMPARE(window->dbeCheck->text(), QString());
        QCOMPARE(mark(1), QVariant(QStringLiteral(" ")));
        QCOMPARE(mark(2), QVariant(QStringLiteral("◆")));
        // Exactly one ◆ remains in the table, which shows that unmarking question 1 left question
        // 2's mark alone.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM qbank WHERE ckmark = '◆'")).toInt(), 1);
        QVERIFY(window.dialogs.errors.isEmpty());

        // Marks touch neither the panel nor the timer.
        window->Button11->click();
        QVERIFY(at::looksUnanswered(window));
        QVERIFY(!window->Timer1->isActive());

        // The field shows the loaded values again after moving away and back.
        window->Button2->click();
        QCOMPARE(window->dbeCheck->text(), QStringLiteral("◆"));
        window->Button12->click();
        QCOMPARE(window->dbeCheck->text(), QString());
        QCOMPARE(mark(2), QVariant(QStringLiteral(" ")));
        window->Button3->click();
        QCOMPARE(window->dbeCheck->text(), QString());
        window->Button2->click();
        QCOMPARE(window->dbeCheck->text(), QStringLiteral("◆"));
        // Row 0 of the list is question 1, which is marked by now. Its mark cell stays empty
        // because the list is not re-read.
        QCOMPARE(window->dbgQuestSelect->cellText(0, 6), QString());
    }

    void withoutAQuestionNothingCanBeAnsweredOrMarked()
    {
        const QList<bool> disabled{false, false, false, false};
        {
            // A bank without questions opens with nothing to answer.
            ts::Fixture empty;
            // A fixture given no questions yields an empty bank, so all four controls start
            // disabled.
            ts::Window window(empty, ts::Pages::All);
            QCOMPARE(answerable(window), disabled);
        }
        ts::Fixture fixture(at::questions(2));
        ts::Window window(fixture, ts::Pages::All);
        QCOMPARE(answerable(window), (QList<bool>{true, true, true, true}));
        loadAnEmptySet(window);
        QCOMPARE(answerable(window), disabled);
        window->PageControl1->setCurrentIndex(1);
        // The answer page is current but the set is empty, so nothing starts the timer.
        QVERIFY(!window->Timer1->isActive()); // nothing to time

        // Moving through the empty set or over the list changes only the look.
        window->Button4->click();
        window->Button3->click();
        window->Button5->click();
        at::moveMouseOverList(window);
        QCOMPARE(answerable(window), disabled);

        // The handlers, run all the same, judge and write nothing.
        window->cbxAns->setCurrentIndex(0);
        window->Button1Click();
        window->Button11Click();
        window->Button12Click();
        QVERIFY(window.dialogs.errors.isEmpty());
        QVERIFY(window.dialogs.messages.isEmpty());
        QCOMPARE(window->edtHantei->text(), QString());
        QCOMPARE(window->dbeCheck->text(), QString());
        QVERIFY(history(fixture).isEmpty());
        // All three columns stay null, which shows that no handler wrote a judgement, a mark or a
        // study date.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM qbank WHERE hantei IS NOT NULL"
                                               " OR ckmark IS NOT NULL OR study_date IS NOT NULL")).toInt(), 0);
    }

    void everyLoaderOfASetMakesItAnswerable_data()
    {
        // Each row loads the set in a different way: from the menu, the per-question rate page,
        // the history page or the points page.
        QTest::addColumn<int>("loader");
        QTest::newRow("menu selection") << 0;
        QTest::newRow("per-question rate page") << 1;
        QTest::newRow("history page") << 2;
        QTest::newRow("points page") << 3;
    }

    void everyLoaderOfASetMakesItAnswerable()
    {
        QFETCH(int, loader);
        // Question 2's history row, with mis 1, gives the rate, history and points pages something
        // to load.
        ts::Fixture fixture(at::questions(2), {{2, 1}});
        ts::Window window(fixture);
        loadAnEmptySet(window);
        switch (loader) {
        case 0:
            window->rgpAll->setItemIndex(3); // all questions
            window->Button8Click();
            break;
        case 1:
            window->Button17Click();
            break;
        case 2:
            window->Button31Click();
            break;
        case 3:
            window->btnPointSelectDispClick();
            break;
        }
        QVERIFY(window.dialogs.errors.isEmpty());
        QVERIFY(window->qryQuestSelect->recordCount() > 0);
        QCOMPARE(answerable(window), (QList<bool>{true, true, true, true}));
    }

    void aFailedWriteStoresNothingOfTheAnswer_data()
    {
        QTest::addColumn<QString>("trigger");
        // Each trigger makes one of the three writes of an answer fail, and a failure at any one
        // of them must leave none of them stored.
        QTest::newRow("judgement") << "BEFORE UPDATE OF hantei ON qbank";
        QTest::newRow("study date") << "BEFORE UPDATE OF study_date ON qbank";
        QTest::newRow("history row") << "BEFORE INSERT ON \"qbank:qbrecord\"";
    }

    void aFailedWriteStoresNothingOfTheAnswer()
    {
        QFETCH(QString, trigger);
        ts::Fixture fixture(at::questions(1));
        // RAISE(ABORT, 'disk full') makes the write fail with that message, which then appears
        // unchanged as the error the dialog shows.
        fixture.exec(QStringLiteral("CREATE TRIGGER disk_full %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(trigger));
        ts::Window window(fixture, ts::Pages::All);
        window->PageControl1->setCurrentIndex(1);
        at::answer(window, QStringLiteral("イ"));
        QCOMPARE(window.dialogs.errors, QStringList{QStringLiteral("disk full")});
        // Nothing of the answer is stored, and nothing shows it as stored.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT hantei, study_date FROM qbank")),
                 (QList<QVariantList>{{QVariant(), QVariant()}}));
        QVERIFY(history(fixture).isEmpty());
        QCOMPARE(window->tblAnsRecord->recordCount(), 0);
        QCOMPARE(window->dbgAnsRecord->model()->rowCount(), 0);
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("0"));
        QCOMPARE(window->edtHantei->text(), QString());
        QCOMPARE(at::textColor(window->dbmExplain_state), at::baseColor(window->dbmExplain_state));
        QVERIFY(window->dbiExpain_fig->isHidden());
        // The judge button stays enabled and the choice is kept, so the same press can be
        // repeated.
        QVERIFY(window->Button1->isEnabled());
        QCOMPARE(window->cbxAns->currentText(), QStringLiteral("イ"));

        // Once the write works again the same press stores the answer once,
        // with the time of the first press.
        fixture.exec(QStringLiteral("DROP TRIGGER disk_full"));
        // After the trigger is dropped, the repeated press stores everything once, with the
        // fixture clock's date, 2023-10-01, and adds no new error.
        window->Button1->click();
        QCOMPARE(window.dialogs.errors.size(), 1);
        QCOMPARE(fixture.rows(QStringLiteral("SELECT hantei, study_date FROM qbank")),
                 (QList<QVariantList>{{QStringLiteral("×"), QStringLiteral("2023-10-01")}}));
        QCOMPARE(fixture.rows(QStringLiteral("SELECT ans, mis FROM \"qbank:qbrecord\"")),
                 (QList<QVariantList>{{QStringLiteral("イ"), 1}}));
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("1"));
        QCOMPARE(window->edtHantei->text(), QStringLiteral("×"));
        QVERIFY(!window->Button1->isEnabled());
    }

    void aFailedCheckMarkShowsTheErrorAndWritesNothing()
    {
        ts::Fixture fixture(at::questions(1));
        // The trigger fires on any update of qbank, so the mark write fails.
        fixture.exec(QStringLiteral(
            "CREATE TRIGGER disk_full BEFORE UPDATE ON qbank BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        ts::Window window(fixture);
        window->Button11->click();
        QCOMPARE(window.dialogs.errors, QStringList{QStringLiteral("disk full")});
        QVERIFY(fixture.scalar(QStringLiteral("SELECT ckmark FROM qbank")).isNull());
    }

    void aFieldThatIsNoNumberStopsTheAnswerBeforeAnyWrite()
    {
        ts::Fixture fixture(at::questions(1));
        // The text '十二' in the number column cannot be read as a number. The answer stops with an
        // error that names the value, before anything is written.
        fixture.exec(QStringLiteral("UPDATE qbank SET number = '十二'"));
        ts::Window window(fixture);
        at::answer(window, QStringLiteral("ア"));
        QCOMPARE(window.dialogs.errors.size(), 1);
        QVERIFY2(window.dialogs.errors.first().contains(QStringLiteral("十二")), qPrintable(window.dialogs.errors.first()));
        QCOMPARE(fixture.rows(QStringLiteral("SELECT hantei, study_date FROM qbank")),
                 (QList<QVariantList>{{QVariant(), QVariant()}}));
        QVERIFY(history(fixture).isEmpty());
    }
};

// Creates the application and runs every private slot of TestAnswering.
QTEST_MAIN(TestAnswering)
#include "test_answering.moc"
