// Start-up, shutdown and the usage log; the error box's message rule; the
// list and help pages.
#include "support/testsupport.h"

#include "app/lifecycle.h"

#include <QLocale>
#include <QtTest>

class TestLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void remainingDays_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<qint64>("days");
        QTest::newRow("exam day") << QDate(2023, 10, 15) << qint64(0);
        QTest::newRow("day before") << QDate(2023, 10, 14) << qint64(1);
        QTest::newRow("after the exam") << QDate(2023, 10, 18) << qint64(-3);
    }

    void remainingDays()
    {
        QFETCH(QDate, today);
        QFETCH(qint64, days);
        QCOMPARE(lifecycle::remainingDays(today), days);
    }

    void remainingDaysDropTheTimeOfDay()
    {
        ts::Fixture fixture({ts::question(1)});
        for (const QTime &time : {QTime(0, 0), QTime(23, 59, 59)}) {
            ts::Window window(fixture, QDateTime(QDate(2023, 10, 15), time));
            QCOMPARE(window->edtRemainderday->text(), QStringLiteral("0"));
        }
        ts::Window late(fixture, QDateTime(QDate(2023, 10, 14), QTime(23, 59)));
        QCOMPARE(late->edtRemainderday->text(), QStringLiteral("1"));
    }

    void studySeconds_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("seconds");
        const QDate day(2023, 10, 1);
        QTest::newRow("over midnight") << QDateTime(day, QTime(23, 50)) << QDateTime(day.addDays(1), QTime(0, 20))
                                       << 1800;
        QTest::newRow("25 hours 10 seconds") << QDateTime(day, QTime(8, 0)) << QDateTime(day.addDays(1), QTime(9, 0, 10))
                                             << 3610;
        QTest::newRow("milliseconds dropped") << QDateTime(day, QTime(8, 0, 0, 0))
                                              << QDateTime(day, QTime(8, 0, 59, 999)) << 59;
        QTest::newRow("clock set back") << QDateTime(day, QTime(8, 0)) << QDateTime(day, QTime(7, 0)) << 0;
    }

    void studySeconds()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, seconds);
        QCOMPARE(lifecycle::studySeconds(start, end), seconds);
    }

    void dateCaptionUsesKanjiAndTheLongWeekday()
    {
        const QDate day(2023, 10, 5);
        QCOMPARE(lifecycle::dateCaption(day),
                 QStringLiteral("2023年10月5日(%1)").arg(QLocale::system().dayName(4, QLocale::LongFormat)));
    }

    void startupFillsTheCountersAndLogsTheRun()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2), ts::question(3)},
                            {{1, 0}, {2, 1}});
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 5), QTime(9, 30, 15)));
        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        QCOMPARE(window->edtAllRC->text(), QStringLiteral("3"));
        QCOMPARE(window->edtRC->text(), QString());
        QCOMPARE(window->edtSall->text(), QStringLiteral("3"));
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1"));
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("2"));
        QCOMPARE(window->edtPointAllRC->text(), QStringLiteral("3"));
        QCOMPARE(window->edtStartRC->text(), QStringLiteral("1"));
        QCOMPARE(window->edtRemainderday->text(), QStringLiteral("10"));
        QCOMPARE(window->Label44->text(), lifecycle::dateCaption(QDate(2023, 10, 5)));
        QCOMPARE(window->tblAnsRecord->currentRow(), 1);
        QCOMPARE(window->PageControl1->currentIndex(), 0);
        QCOMPARE(window->PageControl1->count(), 11);
        QCOMPARE(window->windowTitle(), QStringLiteral("Brenquil 1.0"));
        QCOMPARE(fixture.rows(QStringLiteral("SELECT START_DATE_TIME, END_DATE_TIME, STUDY_SEC FROM \"qbank:gcount\"")),
                 (QList<QVariantList>{{QStringLiteral("2023-10-05 09:30:15"), QVariant(), QVariant()}}));
    }

    void menuIsFilledBeforeTheWindowAppearsAndTheRestFollowsItsFirstDrawing()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2), ts::question(3)}, {{1, 0}, {2, 1}});
        ts::FakeClock clock;
        clock.current = QDateTime(QDate(2023, 10, 5), QTime(9, 30));
        ts::FakeDialogs dialogs;
        TForm1 window(fixture.folder(), Services{&clock, &dialogs, nullptr});
        const auto menuTable = [&window] {
            QStringList texts;
            for (int row = 0; row < 24; ++row) {
                texts << window.edtAll[row]->text() << window.edtAns[row]->text() << window.edtOk[row]->text()
                      << window.edtOkRate[row]->text();
            }
            return texts;
        };
        // Before the window is first drawn: the menu page only, nothing logged.
        QCOMPARE(window.edtAllRC->text(), QStringLiteral("3"));
        QCOMPARE(window.edtRemainderday->text(), QStringLiteral("10"));
        QCOMPARE(window.Label44->text(), lifecycle::dateCaption(QDate(2023, 10, 5)));
        QCOMPARE(window.edtAll[23]->text(), QStringLiteral("3"));
        const QStringList early = menuTable();
        QVERIFY(!window.cbxAns);
        QVERIFY(!window.edtStartRC);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:gcount\"")).toInt(), 0);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.cbxAns);
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        QCOMPARE(window.edtStartRC->text(), QStringLiteral("1"));
        QCOMPARE(window.edtSall->text(), QStringLiteral("3"));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:gcount\"")).toInt(), 1);
        QCOMPARE(window.edtAllRC->text(), QStringLiteral("3"));
        QCOMPARE(menuTable(), early);
        // Pages built after the window appeared show their controls.
        window.PageControl1->setCurrentWidget(window.TabSheet2);
        QVERIFY(window.dbmQuest_state->isVisible());
        QCOMPARE(window.dbeID->text(), QStringLiteral("1"));
    }

    void aWindowShownButNeverDrawnStillLogsItsRun()
    {
        ts::Fixture fixture({ts::question(1)});
        ts::FakeClock clock;
        ts::FakeDialogs dialogs;
        TForm1 window(fixture.folder(), Services{&clock, &dialogs, nullptr});
        window.show();
        window.hide(); // before the platform asked for its first drawing
        QCoreApplication::processEvents();
        QVERIFY(!window.cbxAns);
        QTRY_VERIFY_WITH_TIMEOUT(window.cbxAns, 5000);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:gcount\"")).toInt(), 1);
    }

    void aHandlerBeforeTheFirstDrawingCompletesTheStartUpFirst()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2)});
        ts::FakeClock clock;
        ts::FakeDialogs dialogs;
        TForm1 window(fixture.folder(), Services{&clock, &dialogs, nullptr});
        window.rgpAll->setItemIndex(3);
        window.Button8Click();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        QCOMPARE(window.edtStartRC->text(), QStringLiteral("1"));
        QCOMPARE(window.edtRC->text(), QStringLiteral("2"));
        QCOMPARE(window.edtSall->text(), QStringLiteral("2"));
    }

    void runNumberCountsEveryRunAlsoAKilledOne()
    {
        ts::Fixture fixture({ts::question(1)});
        {
            ts::Window first(fixture);
            QCOMPARE(first->edtStartRC->text(), QStringLiteral("1"));
        }
        // A run that was killed leaves its row with the start only.
        fixture.exec(QStringLiteral("INSERT INTO \"qbank:gcount\" (START_DATE_TIME) VALUES ('2023-10-01 10:00:00')"));
        ts::Window third(fixture);
        QCOMPARE(third->edtStartRC->text(), QStringLiteral("3"));
    }

    void shutdownCompletesThisRunsRowWhileAnotherIsCurrent()
    {
        ts::Fixture fixture({ts::question(1)});
        fixture.exec(QStringLiteral("INSERT INTO \"qbank:gcount\" (START_DATE_TIME) VALUES ('2023-09-01 10:00:00')"));
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 1), QTime(23, 50)));
        window->tblProgSCount->first();
        window.clock.current = QDateTime(QDate(2023, 10, 2), QTime(0, 20));
        window.close();
        QCOMPARE(fixture.rows(QStringLiteral("SELECT START_DATE_TIME, END_DATE_TIME, STUDY_TIME, STUDY_DATE, STUDY_SEC"
                                             " FROM \"qbank:gcount\" ORDER BY rowid")),
                 (QList<QVariantList>{
                     {QStringLiteral("2023-09-01 10:00:00"), QVariant(), QVariant(), QVariant(), QVariant()},
                     {QStringLiteral("2023-10-01 23:50:00"), QStringLiteral("2023-10-02 00:20:00"),
                      QStringLiteral("00:30:00"), QStringLiteral("2023-10-02"), 1800},
                 }));
    }

    void missingDatabaseShowsTheErrorAndTheWindowStillOpens()
    {
        QTemporaryDir empty;
        ts::FakeClock clock;
        ts::FakeDialogs dialogs;
        {
            TForm1 window(empty.path(), Services{&clock, &dialogs, nullptr});
            QVERIFY(dialogs.errors.isEmpty()); // reported once, by the start-up proper
            window.completeStartUp();
            QCOMPARE(dialogs.errors.size(), 1);
            QVERIFY2(dialogs.errors.first().contains(QStringLiteral("brenquil.db")), qPrintable(dialogs.errors.first()));
            QVERIFY(dialogs.errors.first().contains(QStringLiteral("unable to open database file")));
            QCOMPARE(window.edtAllRC->text(), QString());
            QCOMPARE(window.edtStartRC->text(), QString());
            QCOMPARE(window.PageControl1->count(), 11);
        }
        QVERIFY(!QFile::exists(QDir(empty.path()).filePath(QStringLiteral("brenquil.db"))));
        QCOMPARE(dialogs.errors.size(), 1); // nothing to complete at shutdown
    }

    void errorBoxFullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "no such table" << "no such table.";
        QTest::newRow("full stop") << "done." << "done.";
        QTest::newRow("blank at the end") << "ends with a blank " << "ends with a blank ";
        QTest::newRow("exclamation") << "stop!" << "stop!";
        QTest::newRow("slash is higher") << "a/" << "a/.";
        QTest::newRow("japanese full stop") << "開けません。" << "開けません。.";
    }

    void errorBoxFullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(withFullStop(message), shown);
    }

    void linkOpensTheAddressAndTurnsPurple()
    {
        ts::Fixture fixture({ts::question(1)});
        ts::Window window(fixture);
        QCOMPARE(window->Label112->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QTest::mouseClick(window->Label112, Qt::LeftButton);
        QTest::mouseClick(window->Label112, Qt::LeftButton);
        QCOMPARE(window.urls.opened.size(), 2);
        QCOMPARE(window.urls.opened.first().toString(), window->Label112->text());
        QCOMPARE(window->Label112->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    }

    void listGridSharesTheCurrentRowWithTheAnswerPage()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2), ts::question(3)});
        ts::Window window(fixture);
        QCOMPARE(window->dbgQuestSelect->model()->rowCount(), 3);
        window->dbgQuestSelect->selectRow(2);
        QCOMPARE(window->qryQuestSelect->currentRow(), 2);
        QCOMPARE(window->dbeID->text(), QStringLiteral("3"));
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1")); // the counter keeps its value
        window->qryQuestSelect->first();
        QCOMPARE(window->dbgQuestSelect->currentIndex().row(), 0);
    }
};

QTEST_MAIN(TestLifecycle)
#include "test_lifecycle.moc"
