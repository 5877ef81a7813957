// Moving through the current set, the position counter, the end of a set and
// the question timer with its display.
#include "test_answering_helpers.h"

#include "answering/answering.h"

#include <QtTest>

// Drives the answer page through ts::Window with the test clock. Timer1Timer is called by hand, so
// the display is judged at exact elapsed times and not at whatever real time has passed.
class TestAnsweringNavigation : public QObject
{
    Q_OBJECT

private:
    // The display colour the tests expect while a question is inside its time, and again after its
    // time restarts.
    static const QColor green() { return QColor(0, 128, 0); }
    // The display colour the tests expect once the display has turned; it stays until the
    // question's time restarts.
    static const QColor orange() { return QColor(247, 80, 0); }

    // Moves the fake clock to this long after the last restart and ticks.
    static void tickAt(ts::Window &window, int minutes, int seconds)
    {
        // Elapsed time is measured from questionStart, so questionStart plus 90 s followed by a
        // tick shows 00:01:30, whatever the clock said before.
        window.clock.current = window->questionStart.addSecs(minutes * 60 + seconds);
        window->Timer1Timer();
    }

private slots:
    void timerText_data()
    {
        // Elapsed milliseconds go in and display text comes out. Fractions of a second are cut,
        // not rounded, so 89999 ms is 89 s, 00:01:29. Hours wrap at a day: 90001 s less 86400
        // leaves 3601 s, 01:00:01. A negative time shows as zero.
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << "00:00:00";
        QTest::newRow("parts of a second dropped") << qint64(89999) << "00:01:29";
        QTest::newRow("one and a half minutes") << qint64(90000) << "00:01:30";
        QTest::newRow("hours") << qint64((10 * 3600 + 5 * 60 + 7) * 1000LL) << "10:05:07";
        QTest::newRow("last second of a day") << qint64(86399999) << "23:59:59";
        QTest::newRow("a day and a second") << qint64((86400 + 3601) * 1000LL) << "01:00:01";
        QTest::newRow("clock set back") << qint64(-5000) << "00:00:00";
    }

    void timerText()
    {
        QFETCH(qint64, elapsed);
        QFETCH(QString, text);
        QCOMPARE(answering::timerText(elapsed), text);
    }

    void turnsOrange_data()
    {
        // The check works on the display text alone. A text seen at 00:01:30 or 00:02:30 turns the
        // display, while 00:02:10 does not. The last two rows fix the answer around the hour.
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("orange");
        QTest::newRow("00:01:29") << "00:01:29" << false;
        QTest::newRow("00:01:30") << "00:01:30" << true;
        QTest::newRow("00:00:59") << "00:00:59" << false;
        QTest::newRow("00:02:10") << "00:02:10" << false;
        QTest::newRow("00:02:30") << "00:02:30" << true;
        QTest::newRow("00:59:59") << "00:59:59" << true;
        QTest::newRow("01:00:45") << "01:00:45" << false;
    }

    void turnsOrange()
    {
        QFETCH(QString, display);
        QFETCH(bool, orange);
        QCOMPARE(answering::turnsOrange(display), orange);
    }

    void displayTurnsOrangeAndOnlyARestartMakesItGreen()
    {
        ts::Fixture fixture(at::questions(3));
        ts::Window window(fixture);
        window->PageControl1->setCurrentIndex(1);
        // Opening the answer page starts the 100 ms timer and stamps questionStart with the
        // clock's current time.
        QVERIFY(window->Timer1->isActive());
        QCOMPARE(window->Timer1->interval(), 100);
        QCOMPARE(window->questionStart, window.clock.current);

        tickAt(window, 1, 29);
        QCOMPARE(at::textColor(window->edtTimer), green());
        // 1:29 is still green. The tick that shows 00:01:30 turns the display orange, and the 2:10
        // tick leaves it orange, because only a restart turns it back.
        tickAt(window, 1, 30);
        QCOMPARE(window->edtTimer->text(), QStringLiteral("00:01:30"));
        QCOMPARE(at::textColor(window->edtTimer), orange());
        tickAt(window, 2, 10);
        QCOMPARE(window->edtTimer->text(), QStringLiteral("00:02:10"));
        QCOMPARE(at::textColor(window->edtTimer), orange());

        // Button2 moves to the next question, which restarts the timing: the colour goes back to
        // green and questionStart becomes now, so one second later the display shows 00:00:01.
        window->Button2->click();
        QCOMPARE(at::textColor(window->edtTimer), green());
        QCOMPARE(window->questionStart, window.clock.current);
        tickAt(window, 0, 1);
        QCOMPARE(window->edtTimer->text(), QStringLiteral("00:00:01"));
    }

    void missedTicksWaitForTheNextHalfMinute()
    {
        ts::Fixture fixture(at::questions(1));
        ts::Window window(fixture);
        window->PageControl1->setCurrentIndex(1);
        // Jumping from 1:20 straight to 2:10 skips the 00:01:30 text, so the colour stays green
        // until a tick shows 00:02:30.
        tickAt(window, 1, 20);
        tickAt(window, 2, 10);
        QCOMPARE(window->edtTimer->text(), QStringLiteral("00:02:10"));
        QCOMPARE(at::textColor(window->edtTimer), green());
        tickAt(window, 2, 29);
        QCOMPARE(at::textColor(window->edtTimer), green());
        tickAt(window, 2, 30);
        QCOMPARE(at::textColor(window->edtTimer), orange());
    }

    void theRunningTimerTicksByItself()
    {
        ts::Fixture fixture(at::questions(1));
        ts::Window window(fixture);
        window->PageControl1->setCurrentIndex(1);
        // No manual tick here: the clock jumps 95 s, and QTRY_COMPARE spins the event loop until
        // the real 100 ms timer has fired and redrawn the display.
        window.clock.current = window.clock.current.addSecs(95);
        QTRY_COMPARE(window->edtTimer->text(), QStringLiteral("00:01:35"));
        QCOMPARE(at::textColor(window->edtTimer), orange());
    }

    void changingPagesRestartsOnlyAnUnansweredQuestion()
    {
        ts::Fixture fixture(at::questions(2));
        ts::Window window(fixture);
        window->PageControl1->setCurrentIndex(1);
        tickAt(window, 1, 40);
        // Leaving and reopening the page while the question is unanswered restarts it: green
        // again, and on the next tick at the unchanged clock, 00:00:00.
        window->PageControl1->setCurrentIndex(0);
        window->PageControl1->setCurrentIndex(1);
        QCOMPARE(at::textColor(window->edtTimer), green());
        window->Timer1Timer();
        QCOMPARE(window->edtTimer->text(), QStringLiteral("00:00:00"));

        tickAt(window, 0, 42);
        // Answering at 0:42 stops the timer (inactive, interval 0), so 30 more seconds and a page
        // change still leave 00:00:42 on display.
        at::answer(window, QStringLiteral("ア"));
        window.clock.current = window.clock.current.addSecs(30);
        window->PageControl1->setCurrentIndex(0);
        window->PageControl1->setCurrentIndex(1);
        QVERIFY(!window->Timer1->isActive());
        QCOMPARE(window->Timer1->interval(), 0);
        QCOMPARE(window->edtTimer->text(), QStringLiteral("00:00:42"));
    }

    void nextAtTheLastQuestionEndsTheSet_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("answerLast");
        QTest::newRow("three, last unanswered") << 3 << false;
        QTest::newRow("three, last answered") << 3 << true;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("empty") << 0 << false;
    }

    void nextAtTheLastQuestionEndsTheSet()
    {
        QFETCH(int, size);
        QFETCH(bool, answerLast);
        // qMax keeps at least one question in the bank. The set itself is narrowed by the id
        // filter below, which for size 0 matches nothing.
        ts::Fixture fixture(at::questions(qMax(size, 1)));
        ts::Window window(fixture);
        window->qryQuestSelect->replace(QStringLiteral("SELECT * FROM qbank WHERE id <= :size"),
                                        {{QStringLiteral("size"), size}});
        // ResetAnswerPanel is called after the query is replaced so that the panel and the
        // counters show the narrowed set.
        window->ResetAnswerPanel();
        window->PageControl1->setCurrentIndex(1);
        // size-1 clicks on Next walk to the last question. The counter and the shown id both read
        // 2, 3, ... because ids start at 1.
        for (int step = 1; step < size; ++step) {
            window->Button2->click();
            QCOMPARE(window->edtSnow->text(), QString::number(step + 1));
            QCOMPARE(window->dbeID->text(), QString::number(step + 1));
        }
        if (answerLast) {
            at::answer(window, QStringLiteral("イ"));
        } else if (size == 0) {
            // An empty set has no question to time.
            QVERIFY(!window->Timer1->isActive());
        } else {
            tickAt(window, 1, 45);
            QCOMPARE(at::textColor(window->edtTimer), orange());
        }

        // Next at the last question ends the set: both buttons off and the timer stopped. The
        // counter stays at the last position (1 for an empty set) and the row at size-1, which is
        // -1 when empty. The display is green again even after it had turned orange.
        window->Button2->click();
        QVERIFY(!window->Button1->isEnabled());
        QVERIFY(!window->Button2->isEnabled());
        QVERIFY(!window->Timer1->isActive());
        QCOMPARE(window->Timer1->interval(), 0);
        QCOMPARE(window->edtSnow->text(), QString::number(qMax(size, 1)));
        QCOMPARE(window->qryQuestSelect->currentRow(), size - 1);
        QCOMPARE(at::textColor(window->edtTimer), green());
        // An answered last question keeps its judgement on screen.
        QCOMPARE(window->edtHantei->text(), answerLast ? QStringLiteral("×") : QString());
    }

    void previousAtTheFirstQuestionKeepsOne()
    {
        ts::Fixture fixture(at::questions(3));
        ts::Window window(fixture);
        at::answer(window, QStringLiteral("イ"));
        window.clock.current = window.clock.current.addSecs(10);
        // Previous at the first question cannot go lower, yet it still acts as a move: the judged
        // panel is cleared and the time restarts from the clock 10 s later.
        window->Button3->click();
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1"));
        QCOMPARE(window->qryQuestSelect->currentRow(), 0);
        QVERIFY(at::looksUnanswered(window));
        QVERIFY(window->Timer1->isActive());
        QCOMPARE(window->questionStart, window.clock.current);
    }

    void lastThenPreviousAndFirst()
    {
        ts::Fixture fixture(at::questions(4));
        ts::Window window(fixture);
        // Button5 jumps to the last of four questions; Next is then disabled while answering stays
        // possible.
        window->Button5->click();
        QCOMPARE(window->edtSnow->text(), QStringLiteral("4"));
        QCOMPARE(window->dbeID->text(), QStringLiteral("4"));
        QVERIFY(!window->Button2->isEnabled());
        QVERIFY(window->Button1->isEnabled());
        QVERIFY(window->Timer1->isActive());

        // Button3 steps back one question and enables Next again.
        window->Button3->click();
        QCOMPARE(window->edtSnow->text(), QStringLiteral("3"));
        QCOMPARE(window->dbeID->text(), QStringLiteral("3"));
        QVERIFY(window->Button2->isEnabled());

        at::answer(window, QStringLiteral("ア"));
        // Button4 goes to the first question and drops the answer just given to question 3.
        window->Button4->click();
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1"));
        QCOMPARE(window->dbeID->text(), QStringLiteral("1"));
        QVERIFY(at::looksUnanswered(window));
        QVERIFY(window->Button2->isEnabled());
        QVERIFY(window->Timer1->isActive());
    }

    void aFinishedSetIsLeftWithTheOtherButtons()
    {
        ts::Fixture fixture(at::questions(2));
        ts::Window window(fixture);
        // The first Next reaches question 2 and the second ends the set.
        window->Button2->click();
        window->Button2->click();
        QVERIFY(!window->Button1->isEnabled());
        QCOMPARE(window->edtSnow->text(), QStringLiteral("2"));
        // Previous from the finished set enables both buttons again and shows question 1, one
        // before the counter's 2.
        window->Button3->click();
        QVERIFY(window->Button1->isEnabled());
        QVERIFY(window->Button2->isEnabled());
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1"));
        QCOMPARE(window->dbeID->text(), QStringLiteral("1"));
    }

    void nextResetsTheAnsweredPanel()
    {
        ts::Fixture fixture(at::questions(2));
        ts::Window window(fixture);
        at::answer(window, QStringLiteral("ア"));
        QVERIFY(!at::looksUnanswered(window));
        // Next clears the judged panel and starts timing question 2.
        window->Button2->click();
        QVERIFY(at::looksUnanswered(window));
        QCOMPARE(window->edtSnow->text(), QStringLiteral("2"));
        QVERIFY(window->Timer1->isActive());
    }

    void emptySetMovesChangeOnlyTheCounter()
    {
        // With no questions the counter still moves but no error dialog appears: Last leaves 0,
        // Previous never goes below zero, First sets 1, and Previous then stays at 1.
        ts::Fixture fixture;
        ts::Window window(fixture);
        QCOMPARE(window->edtSall->text(), QStringLiteral("0"));
        window->Button5->click();
        QCOMPARE(window->edtSnow->text(), QStringLiteral("0"));
        window->Button3->click(); // never below zero
        QCOMPARE(window->edtSnow->text(), QStringLiteral("0"));
        window->Button4->click();
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1"));
        window->Button3->click();
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1"));
        QVERIFY(window.dialogs.errors.isEmpty());
    }
};

// QTEST_MAIN builds the application object and runs each private slot in turn, once per row of its
// _data function.
QTEST_MAIN(TestAnsweringNavigation)
#include "test_answering_navigation.moc"
