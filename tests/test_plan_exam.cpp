// The mock exam on the study plan page: the draw, the countdown, storing
// the answers like normal answers in one step, the result and its wrong
// questions, past results, and an exam left by a closed window or a crash.
#include "test_plan_helpers.h"

#include "app/dbcontrols.h"
#include "plan/number_grid.h"
#include "plan/rules.h"
#include "plan/totals_chart.h"

#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QXYSeries>
#include <QtTest>

namespace {

// Every test starts its fake clock at this moment, so stored moments such as "2023-10-01 09:02:05"
// are this start plus the milliseconds the test advanced.
const QDateTime kStart(QDate(2023, 10, 1), QTime(9, 0));

// Splices the table name into the SQL as it is given, so a name that needs quoting must arrive
// already quoted, as historyRows does.
int rows(const ts::Fixture &fixture, const QString &table)
{
    return fixture.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

// The history table's name holds a colon, so it is passed as a double-quoted SQL identifier.
int historyRows(const ts::Fixture &fixture) { return rows(fixture, QStringLiteral("\"qbank:qbrecord\"")); }

// Only the fake clock moves; no timer fires. A test that needs the countdown to react calls
// tmrMockTimer itself after advancing.
void advance(ts::Window &window, qint64 milliseconds)
{
    window.clock.current = window.clock.current.addMSecs(milliseconds);
}

// Answers the first `count` questions, right where right(position) says so,
// ten seconds each, and comes back to the first.
void answerFirst(ts::Window &window, int count, const std::function<bool(int)> &right)
{
    // Because the clock advances after moving to a question and before choosing, each question
    // shown gets 10 seconds. The final click back to position 0 books the last question's 10
    // seconds. For example, 70 questions book 700 s, or 0:11:40.
    for (int position = 0; position < count; ++position) {
        window->grdMockNumbersClick(position);
        advance(window, 10 * 1000);
        pt::choose(window, right(position));
    }
    window->grdMockNumbersClick(0);
}

// The page's stack holds planView, examView and resultView, and tests compare its current widget
// with them to tell which step of the exam is on screen.
QWidget *shownView(ts::Window &window) { return window->planPage->stack->currentWidget(); }

} // namespace

// Each slot builds its own fixture and window, so no slot depends on the order in which the slots
// run or on state another left behind.
class TestPlanExam : public QObject
{
    Q_OBJECT

private slots:
    // The bank is laid out by field, so a question's ID tells its field. The draw must fill
    // positions 0-34 from the first field, 35-54 from the second and 55-99 from the third, which
    // is 35 + 20 + 45 = 100.
    void theDrawTakesEachFieldsQuotaInFieldOrderWithoutRepeats()
    {
        ts::Fixture fixture(pt::bank(50, 30, 60)); // IDs 1-50, 51-80, 81-140
        ts::Window window(fixture, kStart, ts::Pages::All);
        // The label already states the full size of 100 before any exam starts, because each field
        // here has at least its quota.
        QVERIFY2(window->planPage->lblMockSizes->text().contains(QStringLiteral("（計100問）")),
                 qPrintable(window->planPage->lblMockSizes->text()));
        window->btnMockStartClick();
        QVERIFY(window->mockExam);
        const QVector<plan::ExamItem> &items = pt::exam(window).items;
        QCOMPARE(items.size(), 100);
        QSet<qint64> ids;
        for (int position = 0; position < items.size(); ++position) {
            const int field = position < 35 ? 0 : position < 55 ? 1 : 2;
            const qint64 id = items.at(position).questionId;
            QCOMPARE(items.at(position).field, field);
            QVERIFY2(field == 0 ? id <= 50 : field == 1 ? id > 50 && id <= 80 : id > 80, qPrintable(QString::number(id)));
            ids.insert(id);
        }
        // A set of 100 IDs from 100 items proves the draw never repeated a question.
        QCOMPARE(ids.size(), 100);
        // The draw is stored at start, one row per drawn question in mock_exam_question, before
        // any answer is given.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(DISTINCT question_id) FROM mock_exam_question")).toInt(), 100);
        // The exam view shows the first question with its text, unanswered.
        QCOMPARE(shownView(window), window->planPage->examView);
        QCOMPARE(window->planPage->edtMockNumber->text(), QStringLiteral("1 ／ 100"));
        // A fresh exam shows the whole limit, two hours, on its countdown.
        QCOMPARE(window->planPage->edtMockRemaining->text(), QStringLiteral("2:00:00"));
        QCOMPARE(window->planPage->dbmMockQuest->toPlainText(), QStringLiteral("問題文%1").arg(items.at(0).questionId));
        for (QPushButton *letter : window->planPage->btnMockChoice)
            QVERIFY(!letter->isChecked());
        // Nothing is judged while the exam runs.
        pt::choose(window, false);
        QCOMPARE(historyRows(fixture), 0);
        QVERIFY(fixture.scalar(QStringLiteral("SELECT count(*) FROM qbank WHERE hantei IS NOT NULL")).toInt() == 0);
    }

    // The quotas are 35, 20 and 45. A field with fewer questions than its quota gives all it has,
    // so 5 + 3 + 45 = 53. The third field has 50, so only its quota of 45 is taken.
    void aSmallBankGivesASmallerExamAndSaysSo()
    {
        ts::Fixture fixture(pt::bank(5, 3, 50));
        ts::Window window(fixture, kStart, ts::Pages::All);
        const QString sizes = window->planPage->lblMockSizes->text();
        QVERIFY2(sizes.contains(QStringLiteral("ストラテジ系5問・マネジメント系3問・テクノロジ系45問（計53問）")),
                 qPrintable(sizes));
        QVERIFY(sizes.contains(QStringLiteral("53問で出題")));
        window->btnMockStartClick();
        QCOMPARE(pt::exam(window).items.size(), 53);
        QCOMPARE(pt::exam(window).questionsPerField(), (std::array<int, 3>{5, 3, 45}));
        QCOMPARE(window->planPage->edtMockNumber->text(), QStringLiteral("1 ／ 53"));
    }

    // With no questions in one field, starting is refused with a message and the plan view stays.
    // No schema object whose name starts with "mock" exists afterwards, so the exam tables are
    // only created by a start that succeeds.
    void aBankWithoutAFieldIsRefusedAndNothingIsStored()
    {
        ts::Fixture fixture(pt::bank(40, 0, 50));
        ts::Window window(fixture, kStart, ts::Pages::All);
        QVERIFY(window->planPage->lblMockSizes->text().contains(QStringLiteral("マネジメント系の問題がない")));
        window->btnMockStartClick();
        QCOMPARE(window.dialogs.messages,
                 QStringList{QStringLiteral("問題集にマネジメント系の問題がないため、模擬試験を始められません")});
        QVERIFY(!window->mockExam);
        QCOMPARE(shownView(window), window->planPage->planView);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'mock%'")).toInt(), 0);
    }

    void choicesChangeUntilTheEndAndTheNumbersShowWhatIsAnsweredAndMarked()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        ts::Window window(fixture, kStart);
        window.showPage(window->TabSheet11);
        window->btnMockStartClick();
        // A second choice replaces the first; the item keeps only the letter of the last button,
        // here the third.
        window->btnMockChoiceClick(0);
        window->btnMockChoiceClick(2);
        QCOMPARE(pt::exam(window).items.at(0).chosen, QStringLiteral("ウ"));
        QVERIFY(window->planPage->btnMockChoice[2]->isChecked());
        // Next moves to position 1, and the review mark lands there; the button's caption switches
        // to its undo text.
        window->btnMockNextClick();
        window->btnMockReviewClick();
        QCOMPARE(window->planPage->btnMockReview->text(), QStringLiteral("見直しを外す"));
        // On the last position there is no next question, so Next is disabled.
        window->grdMockNumbersClick(99);
        QVERIFY(!window->planPage->btnMockNext->isEnabled());
        QCOMPARE(window->planPage->edtMockNumber->text(), QStringLiteral("100 ／ 100"));
        // The cells reflect the items: position 0 is answered and not marked, position 1 is marked
        // but unanswered, and the counts label sums them as 1 answered, 99 not, 1 marked.
        const QVector<plan::NumberGrid::Cell> cells = window->planPage->grdMockNumbers->cells();
        QVERIFY(cells.at(0).answered && !cells.at(0).marked);
        QVERIFY(!cells.at(1).answered && cells.at(1).marked);
        QVERIFY(!cells.at(99).answered);
        QCOMPARE(window->planPage->grdMockNumbers->current(), 99);
        QCOMPARE(window->planPage->lblMockCounts->text(), QStringLiteral("解答済み 1問　未解答 99問　見直し 1問"));
        // Each change is stored at once.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT position, chosen, marked FROM mock_exam_question"
                                             " WHERE chosen IS NOT NULL OR marked <> 0 ORDER BY position")),
                 (QList<QVariantList>{{0, QStringLiteral("ウ"), 0}, {1, QVariant(), 1}}));
        // The shown position is stored too, which is what lets a resumed exam reopen on it.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT current_position FROM mock_exam")).toInt(), 99);
        // The grid moves to a number when it is clicked.
        QTest::mouseClick(window->planPage->grdMockNumbers, Qt::LeftButton, {}, QPoint(45, 5));
        QCOMPARE(pt::exam(window).current, 1);
    }

    // The times booked are: position 0 gets 30 s; position 1 gets 45 + 15 = 60 s; position 2 gets
    // 20 s before the jump to 99; position 99 gets 10 + 5 = 15 s at finishing. That totals 125 s,
    // so the finishing moment is 09:02:05. Three of the four answers end right.
    void finishingStoresTheAnswersLikeNormalAnswersAndScoresThem()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        ts::Window window(fixture, kStart, ts::Pages::All);
        window->btnMockStartClick();
        const QVector<plan::ExamItem> items = pt::exam(window).items;
        advance(window, 30 * 1000);
        pt::choose(window, true);
        window->btnMockNextClick();
        advance(window, 45 * 1000);
        pt::choose(window, false);
        advance(window, 15 * 1000);
        pt::choose(window, true); // changed: right in the end
        window->btnMockNextClick();
        advance(window, 20 * 1000);
        pt::choose(window, false);
        window->btnMockReviewClick();
        window->grdMockNumbersClick(99);
        advance(window, 10 * 1000);
        pt::choose(window, true);
        advance(window, 5 * 1000);

        window->btnMockFinishClick();
        // Finishing asks once, and the question names the 96 unanswered, which is 100 minus the 4
        // answered.
        QCOMPARE(window.dialogs.questions.size(), 1);
        QVERIFY2(window.dialogs.questions.first().contains(QStringLiteral("未解答の問題が96問")),
                 qPrintable(window.dialogs.questions.first()));
        QVERIFY(window.dialogs.errors.isEmpty());
        QVERIFY(!window->mockExam);

        // One history row per answer given, with the time spent on it.
        const QString moment = QStringLiteral("2023-10-01 09:02:05");
        QList<QVariantList> expected;
        // One entry per answered position, with whether its last choice was right and the time
        // booked to it as stored.
        const struct
        {
            int position;
            bool right;
            const char *time;
        } given[] = {{0, true, "00:00:30"}, {1, true, "00:01:00"}, {2, false, "00:00:20"}, {99, true, "00:00:15"}};
        for (const auto &g : given) {
            const qint64 id = items.at(g.position).questionId;
            // The expected wrong letter is the one after the correct letter in kLetters, wrapping
            // after the fourth. The expected right letter is the correct one itself.
            const QString letter = g.right ? pt::correctLetter(id)
                                           : pt::kLetters.at((pt::kLetters.indexOf(pt::correctLetter(id)) + 1) % 4);
            // Every row carries the same finishing moment and day. MIS is 0 for a right answer and
            // 1 for a wrong one. The mark is the circle or the cross.
            expected.append({id, letter, g.right ? QStringLiteral("○") : QStringLiteral("×"), g.right ? 0 : 1, moment,
                             QStringLiteral("2023-10-01"), QString::fromLatin1(g.time)});
        }
        QCOMPARE(fixture.rows(QStringLiteral("SELECT ID, ANS, HANTEI, MIS, DATE_TIME, study_date, ans_time"
                                             " FROM \"qbank:qbrecord\" ORDER BY rowid")),
                 expected);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT exam_name FROM \"qbank:qbrecord\" LIMIT 1")).toString(),
                 QStringLiteral("2022年クオリム1"));
        // The questions carry the mark and the day; unanswered ones nothing.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM qbank WHERE hantei IS NOT NULL")).toInt(), 4);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM qbank WHERE study_date = '2023-10-01'")).toInt(), 4);

        // Every statistic counts them, as after an answer.
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("4"));
        QCOMPARE(window->edtAns[23]->text(), QStringLiteral("4"));
        QCOMPARE(window->edtOk[23]->text(), QStringLiteral("3"));
        QCOMPARE(window->planPage->edtForecast[3][1]->text(), QStringLiteral("4"));
        QCOMPARE(window->qryExamCRate->recordCount(), 1);

        // The result: 3 right of 100, unanswered counted wrong.
        QCOMPARE(shownView(window), window->planPage->resultView);
        QCOMPARE(window->planPage->lblMockVerdict->text(), QStringLiteral("不合格"));
        const QString summary = window->planPage->lblMockSummary->text();
        QVERIFY2(summary.contains(QStringLiteral("合計 30点")) && summary.contains(QStringLiteral("正解 3／100問")) &&
                     summary.contains(QStringLiteral("所要時間 0:02:05")),
                 qPrintable(summary));
        // The answer list has a row for every drawn question, answered or not.
        QCOMPARE(window->planPage->qryMockAnswers->recordCount(), 100);
        QStringList marks;
        // Row 3 was never answered and still shows the cross, so an unanswered question reads as
        // wrong.
        for (int row : {0, 1, 2, 3, 99})
            marks << window->planPage->dbgMockAnswers->cellText(row, 8);
        QCOMPARE(marks, (QStringList{QStringLiteral("○"), QStringLiteral("○"), QStringLiteral("×"),
                                     QStringLiteral("×"), QStringLiteral("○")}));
        // The stored result matches the screen: 125 used seconds, not timed out, and a finishing
        // moment set.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT total_score, passed, correct_count, used_seconds, timed_out,"
                                             " finished IS NOT NULL FROM mock_exam")),
                 (QList<QVariantList>{{30, 0, 3, 125, 0, 1}}));
        // The page lists it among the past results.
        QCOMPARE(window->planPage->qryMockResults->recordCount(), 1);
    }

    // When the learner declines the confirmation, the exam keeps running on the exam view. Nothing
    // is written to history, and finished stays NULL.
    void finishingIsAskedFirst()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        ts::Window window(fixture, kStart, ts::Pages::All);
        window->btnMockStartClick();
        pt::choose(window, true);
        window.dialogs.answer = false;
        window->btnMockFinishClick();
        QCOMPARE(window.dialogs.questions.size(), 1);
        QVERIFY(window->mockExam);
        QCOMPARE(shownView(window), window->planPage->examView);
        QCOMPARE(historyRows(fixture), 0);
        QVERIFY(fixture.scalar(QStringLiteral("SELECT finished FROM mock_exam")).isNull());
    }

    void theCountdownEndsTheExamAtZero()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        ts::Window window(fixture, kStart, ts::Pages::All);
        window->btnMockStartClick();
        QVERIFY(window->planPage->tmrMock->isActive());
        pt::choose(window, true);
        // One millisecond before the limit the exam still runs. The display shows 0:00:00, so the
        // remaining time is shown in whole seconds rounded down, and the text turns red.
        advance(window, plan::kExamMilliseconds - 1);
        window->tmrMockTimer();
        QVERIFY(window->mockExam);
        QCOMPARE(window->planPage->edtMockRemaining->text(), QStringLiteral("0:00:00"));
        QCOMPARE(window->planPage->edtMockRemaining->palette().color(QPalette::Text), QColor(255, 0, 0));
        // The last millisecond makes the next tick end the exam and stop the timer, with no
        // confirmation asked.
        advance(window, 1);
        window->tmrMockTimer();
        QVERIFY(!window->mockExam);
        QVERIFY(!window->planPage->tmrMock->isActive());
        QVERIFY(window.dialogs.questions.isEmpty()); // the clock ends it without a question
        QCOMPARE(shownView(window), window->planPage->resultView);
        QVERIFY2(window->planPage->lblMockSummary->text().contains(QStringLiteral("所要時間 2:00:00")),
                 qPrintable(window->planPage->lblMockSummary->text()));
        QVERIFY(window->planPage->lblMockSummary->text().contains(QStringLiteral("時間切れ")));
        // Only position 0 was ever shown, so it is booked the full two hours. Its one right answer
        // gives 10 points, with 7200 used seconds and the time-out flag set.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT ans_time FROM \"qbank:qbrecord\"")),
                 (QList<QVariantList>{{QStringLiteral("02:00:00")}}));
        QCOMPARE(fixture.rows(QStringLiteral("SELECT used_seconds, timed_out, total_score FROM mock_exam")),
                 (QList<QVariantList>{{7200, 1, 10}}));
    }

    // ExamSession is used here without a window. Position 0 is shown from kStart. Moving at +40 s
    // books 40 s to it. The move at +30 s is before the last one, so position 2 is booked nothing,
    // and +30 s becomes the new reference. Settling at +100 s then books 70 s to position 1. That
    // makes 110 s used.
    void timeIsBookedToTheQuestionShownAndNeverRunsBackOrPastZero()
    {
        plan::MockExam exam;
        exam.items.resize(3);
        plan::ExamSession session(exam, kStart);
        session.moveTo(2, kStart.addSecs(40));
        session.moveTo(1, kStart.addSecs(30)); // the clock set back: nothing booked
        session.settle(kStart.addSecs(100));
        QCOMPARE(session.exam().items.at(0).spentMs, 40000);
        QCOMPARE(session.exam().items.at(2).spentMs, 0);
        QCOMPARE(session.exam().items.at(1).spentMs, 70000);
        QCOMPARE(session.remainingMs(kStart.addSecs(100)), plan::kExamMilliseconds - 110000);
        QCOMPARE(session.usedMs(), 110000);
        // A jump far past the end books only the time there was.
        session.settle(kStart.addSecs(5 * 3600));
        QCOMPARE(session.remainingMs(kStart.addSecs(5 * 3600)), 0);
        QCOMPARE(session.usedMs(), plan::kExamMilliseconds);
        QVERIFY(session.timeIsUp(kStart.addSecs(5 * 3600)));
    }

    // The trigger aborts any insert once two history rows exist, so finishing with three answers
    // fails on its third row. The test then checks that the two already written are gone as well.
    void aFailedFinalStoreStoresNothingAndTheExamGoesOn()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        // The third history row of the exam fails, after two were written.
        fixture.exec(QStringLiteral("CREATE TRIGGER disk_full BEFORE INSERT ON \"qbank:qbrecord\""
                                    " WHEN (SELECT count(*) FROM \"qbank:qbrecord\") >= 2"
                                    " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        ts::Window window(fixture, kStart, ts::Pages::All);
        window->btnMockStartClick();
        answerFirst(window, 3, [](int) { return true; });
        window->btnMockFinishClick();
        // The database's error text reaches the learner. History, qbank, the stored outcomes and
        // the finished moment are all back as before, and the exam stays open on its view with the
        // counters unchanged.
        QCOMPARE(window.dialogs.errors, QStringList{QStringLiteral("disk full")});
        QCOMPARE(historyRows(fixture), 0);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM qbank WHERE hantei IS NOT NULL OR study_date IS NOT NULL"))
                     .toInt(),
                 0);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM mock_exam_question WHERE outcome IS NOT NULL")).toInt(),
                 0);
        QVERIFY(fixture.scalar(QStringLiteral("SELECT finished FROM mock_exam")).isNull());
        QVERIFY(window->mockExam);
        QCOMPARE(shownView(window), window->planPage->examView);
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("0"));

        // Once the trigger is gone, finishing again succeeds without a second error and stores all
        // three answers.
        fixture.exec(QStringLiteral("DROP TRIGGER disk_full"));
        window->btnMockFinishClick();
        QCOMPARE(window.dialogs.errors.size(), 1);
        QCOMPARE(historyRows(fixture), 3);
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("3"));
    }

    void theWrongOnesBecomeTheCurrentSetInExamOrder()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        ts::Window window(fixture, kStart, ts::Pages::All);
        window->btnMockStartClick();
        // Right on even positions of the first ten, wrong on odd ones, the
        // other ninety unanswered.
        answerFirst(window, 10, [](int position) { return position % 2 == 0; });
        const QVector<plan::ExamItem> items = pt::exam(window).items;
        window->btnMockFinishClick();
        window->btnMockWrongClick();
        QList<qint64> expected;
        for (int position = 0; position < items.size(); ++position) {
            // The expected set keeps the exam's order: every position that is not a right answer,
            // in ascending position.
            if (position >= 10 || position % 2 == 1)
                expected.append(items.at(position).questionId);
        }
        QList<qint64> loaded;
        for (int row = 0; row < window->qryQuestSelect->recordCount(); ++row)
            loaded.append(window->qryQuestSelect->value(row, QStringLiteral("ID")).toLongLong());
        QCOMPARE(loaded, expected);
        // The loaded set drives the normal answer page, whose counters show 95, whose first record
        // is the first wrong question, and whose explanation field is filled.
        QCOMPARE(window->edtRC->text(), QStringLiteral("95"));
        QCOMPARE(window->edtSall->text(), QStringLiteral("95"));
        QCOMPARE(window->dbeID->text(), QString::number(expected.first()));
        QVERIFY(window->Button1->isEnabled());
        QVERIFY(window->planPage->lblMockLoaded->text().contains(QStringLiteral("95問")));
        // The answer page shows them with their explanations.
        QCOMPARE(window->dbmExplain_state->toPlainText(), QStringLiteral("解説"));
    }

    void closingTheWindowKeepsTheExamWithItsTime()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        QVector<plan::ExamItem> items;
        {
            ts::Window window(fixture, kStart, ts::Pages::All);
            window->btnMockStartClick();
            advance(window, 60 * 1000);
            pt::choose(window, true);
            window->btnMockReviewClick();
            window->grdMockNumbersClick(40);
            advance(window, 90 * 1000);
            items = pt::exam(window).items;
        } // closed 2.5 minutes into the exam
        // The window is reopened a day later, yet the remaining time is unchanged, so time while
        // no window is open is never charged.
        ts::Window window(fixture, kStart.addDays(1), ts::Pages::All);
        QVERIFY2(window->planPage->lblUnfinished->text().contains(QStringLiteral("残り時間 1:57:30")),
                 qPrintable(window->planPage->lblUnfinished->text()));
        QVERIFY(window->planPage->btnMockResume->isEnabled());
        QCOMPARE(historyRows(fixture), 0);
        window->btnMockResumeClick();
        QVERIFY(window->mockExam);
        // Resuming restores the shown position, the choice, the review mark and the time booked
        // per question, and it shows position 40's text again.
        QCOMPARE(pt::exam(window).current, 40);
        QCOMPARE(pt::exam(window).items.at(0).chosen, pt::correctLetter(items.at(0).questionId));
        QVERIFY(pt::exam(window).items.at(0).marked);
        QCOMPARE(pt::exam(window).items.at(0).spentMs, 60000);
        QCOMPARE(pt::exam(window).items.at(40).spentMs, 90000);
        QCOMPARE(window->planPage->edtMockRemaining->text(), QStringLiteral("1:57:30"));
        QCOMPARE(window->planPage->dbmMockQuest->toPlainText(), QStringLiteral("問題文%1").arg(items.at(40).questionId));
    }

    // The stored changes are these. Position 0's choice is stored at 60 s. The review mark on
    // position 1 is stored at 90 s. The jump to 50 books 30 s to position 1. Position 50's choice
    // is stored at 120 s. The last 5 s store nothing.
    void aCrashDuringAnExamLeavesItResumableAndNothingHalfStored()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        ts::Window window(fixture, kStart, ts::Pages::All);
        window->btnMockStartClick();
        advance(window, 60 * 1000);
        pt::choose(window, true);
        window->btnMockNextClick();
        advance(window, 30 * 1000);
        window->btnMockReviewClick();
        window->grdMockNumbersClick(50);
        advance(window, 30 * 1000);
        pt::choose(window, false);
        advance(window, 5 * 1000);

        // The program is killed now: what is on disk is what a new start finds.
        QTemporaryDir crashed;
        // The copy is what a killed program leaves on disk. A new form opens it ten minutes after
        // start, using its own clock and dialogs.
        pt::copyAsCrashed(fixture, crashed.path());
        ts::FakeClock clock;
        clock.current = kStart.addSecs(600);
        ts::FakeDialogs dialogs;
        TForm1 again(crashed.path(), Services{&clock, &dialogs, nullptr});
        again.completeStartUp();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join(QLatin1Char('\n'))));
        QVERIFY2(again.planPage->lblUnfinished->text().contains(QStringLiteral("解答 2／100問")),
                 qPrintable(again.planPage->lblUnfinished->text()));
        // The counts label reports the two stored answers, and no answer history exists, so
        // nothing of the exam was written half way.
        QCOMPARE(again.tblAnsRecord->recordCount(), 0);
        again.btnMockResumeClick();
        const plan::MockExam &resumed = again.mockExam->exam();
        QCOMPARE(resumed.current, 50);
        QVERIFY(resumed.items.at(1).marked);
        QCOMPARE(resumed.answeredCount(), 2);
        // The time since the last stored change is not charged.
        QCOMPARE(resumed.remainingMs, plan::kExamMilliseconds - 90 * 1000);
        QCOMPARE(again.planPage->edtMockRemaining->text(), QStringLiteral("1:58:30"));
        // Finishing the resumed exam stores the two answers as normal answers.
        again.btnMockFinishClick();
        QCOMPARE(again.tblAnsRecord->recordCount(), 2);
        QVERIFY(dialogs.errors.isEmpty());
    }

    void aLeftExamIsDiscardedOnlyWhenTheLearnerSaysSo()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        {
            ts::Window window(fixture, kStart, ts::Pages::All);
            window->btnMockStartClick();
            pt::choose(window, true);
        }
        // The exam left by the closed window, with its one choice, is remembered by ID to show
        // later that declining keeps it whole.
        const qint64 left = fixture.scalar(QStringLiteral("SELECT exam_id FROM mock_exam")).toLongLong();
        ts::Window window(fixture, kStart.addDays(1), ts::Pages::All);
        window.dialogs.answer = false;
        // Starting anew while an exam is left asks whether to discard it. Declining starts nothing
        // and keeps the left exam's 100 questions.
        window->btnMockStartClick();
        QCOMPARE(window.dialogs.questions.size(), 1);
        QVERIFY2(window.dialogs.questions.first().contains(QStringLiteral("破棄")), qPrintable(window.dialogs.questions.first()));
        QVERIFY(!window->mockExam);
        QCOMPARE(fixture.rows(QStringLiteral("SELECT exam_id, count(*) FROM mock_exam_question GROUP BY exam_id")),
                 (QList<QVariantList>{{left, 100}}));

        window.dialogs.answer = true;
        // Accepting leaves a single exam row, started on the second day, with 100 fresh unanswered
        // questions. The discarded exam's choice never reaches the history.
        window->btnMockStartClick();
        QVERIFY(window->mockExam);
        QCOMPARE(fixture.rows(QStringLiteral("SELECT started FROM mock_exam")),
                 (QList<QVariantList>{{QStringLiteral("2023-10-02 09:00:00")}}));
        QCOMPARE(rows(fixture, QStringLiteral("mock_exam_question")), 100);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM mock_exam_question WHERE chosen IS NOT NULL")).toInt(), 0);
        QCOMPARE(historyRows(fixture), 0);
    }

    void pastResultsAreListedWithAChartOfTheirTotals()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        ts::Window window(fixture, kStart);
        window.showPage(window->TabSheet11);
        // Each round answers the first questions right at 10 s each, finishes, returns to the plan
        // view, and moves the clock a day on, so the two results fall on different days.
        for (int right : {70, 40}) {
            window->btnMockStartClick();
            answerFirst(window, right, [](int) { return true; });
            window->btnMockFinishClick();
            window->btnMockBackClick();
            advance(window, 24 * 3600 * 1000);
        }
        QCOMPARE(shownView(window), window->planPage->planView);
        QCOMPARE(window->planPage->qryMockResults->recordCount(), 2);
        QStringList first;
        for (int column = 0; column < 7; ++column)
            first << window->planPage->dbgMockResults->cellText(0, column);
        // 70 right: strategy 35 of 35, management 20 of 20, technology 15 of 45.
        QCOMPARE(first, (QStringList{QStringLiteral("2023/10/01 09:11"), QStringLiteral("0:11:40"),
                                     QStringLiteral("700"), QStringLiteral("1000"), QStringLiteral("1000"),
                                     QStringLiteral("333"), QStringLiteral("合格")}));
        // The second exam's 40 right cover only the first field and 5 of the second, giving 400
        // and a fail.
        QCOMPARE(window->planPage->dbgMockResults->cellText(1, 6), QStringLiteral("不合格"));
        QXYSeries *totals = nullptr;
        QXYSeries *passLine = nullptr;
        // The series are found by object name, not by their order in the chart.
        for (QAbstractSeries *series : window->planPage->chtMockTotals->chart()->series()) {
            if (series->objectName() == QStringLiteral("totals"))
                totals = qobject_cast<QXYSeries *>(series);
            if (series->objectName() == QStringLiteral("passLine"))
                passLine = qobject_cast<QXYSeries *>(series);
        }
        QVERIFY(totals && passLine);
        // The totals are plotted against the exam's number in the list; the pass line sits at 600.
        QCOMPARE(totals->points(), (QList<QPointF>{{1, 700}, {2, 400}}));
        QCOMPARE(passLine->points().first().y(), 600.0);
        // A past result can be shown again.
        window->planPage->qryMockResults->moveTo(0);
        window->btnMockShowResultClick();
        QCOMPARE(shownView(window), window->planPage->resultView);
        QCOMPARE(window->planPage->lblMockVerdict->text(), QStringLiteral("合格"));
        QCOMPARE(window->planPage->edtMockScore[2]->text(), QStringLiteral("333点"));
    }
};

QTEST_MAIN(TestPlanExam)
#include "test_plan_exam.moc"
