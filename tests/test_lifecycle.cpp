// Start-up, shutdown and the usage log; the error box's message rule; the
// list and help pages; Qt's own texts in Japanese.
#include "support/testsupport.h"

#include "app/convert.h"
#include "app/lifecycle.h"
#include "db/encoding.h"
#include "stats/fitdelegate.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QEventLoop>
#include <QMenu>
#include <QRegularExpression>
#include <QTreeView>
#include <QtTest>
#include <memory>

// Each slot builds its own ts::Fixture, a folder holding a question bank with optional answers,
// which it can query with SQL. Most slots open a window on that folder with a fake clock and fake
// dialogs, so times, error boxes and opened links can be checked without a user.
class TestLifecycle : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the sign of the count. It is zero on the exam day itself and one on the day
    // before. Once the day has passed it turns negative (three days after gives -3), so the count
    // is never clamped at zero.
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

    // At midnight and at one second before the next midnight on the exam day the field reads 0,
    // and a minute before midnight on the day before it still reads 1. The window therefore counts
    // calendar days, whereas counting elapsed 24-hour spans would give 0 for that last case.
    void remainingDaysDropTheTimeOfDay()
    {
        ts::Fixture fixture({ts::question(1)});
        for (const QTime &time : {QTime(0, 0), QTime(23, 59, 59)}) {
            // A fresh window is built on each pass because the counter is filled only at start-up,
            // from the clock time given here.
            ts::Window window(fixture, QDateTime(QDate(2023, 10, 15), time));
            QCOMPARE(window->edtRemainderday->text(), QStringLiteral("0"));
        }
        ts::Window late(fixture, QDateTime(QDate(2023, 10, 14), QTime(23, 59)));
        QCOMPARE(late->edtRemainderday->text(), QStringLiteral("1"));
    }

    // The rows require whole seconds with milliseconds truncated (59.999 s gives 59). A span
    // longer than a day keeps only the part past whole days: 25 h 10 s is 90010 s but yields 3610.
    // An end before the start yields 0 rather than a negative count.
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

    // The weekday is Japanese whatever the system's locale (the tests run
    // under C.UTF-8).
    void dateCaptionUsesKanjiAndTheJapaneseWeekday_data()
    {
        // Seven consecutive days starting on a Sunday cover each weekday once, so the name table
        // must be in Sunday-first order for each row to pair a date with its own weekday.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("caption");
        const char *const weekdays[] = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};
        for (int offset = 0; offset < 7; ++offset) {
            const QDate day = QDate(2023, 10, 1).addDays(offset); // a Sunday
            QTest::addRow("%s", weekdays[offset])
                << day << QStringLiteral("2023年10月%1日(%2)").arg(day.day()).arg(QString::fromUtf8(weekdays[offset]));
        }
        // A single-digit month and day appear without padding zeros.
        QTest::addRow("no leading zeros") << QDate(2024, 1, 9) << QStringLiteral("2024年1月9日(火曜日)");
    }

    void dateCaptionUsesKanjiAndTheJapaneseWeekday()
    {
        QFETCH(QDate, day);
        QFETCH(QString, caption);
        QCOMPARE(lifecycle::dateCaption(day), caption);
    }

    // The bank has three questions and two answers. The expected counters are therefore 3
    // questions, 2 answers and run number 1. The remaining days count 10 from the clock's date to
    // the exam day, and the answer grid's current row is 1, the last of the two answers.
    void startupFillsTheCountersAndLogsTheRun()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2), ts::question(3)},
                            {{1, 0}, {2, 1}});
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 5), QTime(9, 30, 15)), ts::Pages::All);
        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        QCOMPARE(window->edtAllRC->text(), QStringLiteral("3"));
        // This field is filled only by the handler that runs a selection (see the handler test
        // below), so it stays empty at start-up.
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
        // All eleven pages exist as tabs even when the test asks for every page to be built at
        // start.
        QCOMPARE(window->PageControl1->count(), 11);
        QCOMPARE(window->windowTitle(), QStringLiteral("Brenquil 1.0"));
        // The run's row is written at start-up with the clock's time as text. Its end and seconds
        // stay NULL until shutdown completes them.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT START_DATE_TIME, END_DATE_TIME, STUDY_SEC FROM \"qbank:gcount\"")),
                 (QList<QVariantList>{{QStringLiteral("2023-10-05 09:30:15"), QVariant(), QVariant()}}));
    }

    // Constructing the window fills only the menu page. The other pages' widgets are still null
    // pointers and no run row is written. The rest of the start-up runs after the window is first
    // shown and drawn, so the test has to wait for it.
    void menuIsFilledBeforeTheWindowAppearsAndTheRestFollowsItsFirstDrawing()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2), ts::question(3)}, {{1, 0}, {2, 1}});
        ts::FakeClock clock;
        clock.current = QDateTime(QDate(2023, 10, 5), QTime(9, 30));
        ts::FakeDialogs dialogs;
        TForm1 window(fixture.folder(), Services{&clock, &dialogs, nullptr});
        // Snapshots the menu's 24 rows of totals, answers, correct answers and rates. The deferred
        // start-up can then be shown to leave them unchanged.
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
        // No run has been logged yet, so a window that is only constructed leaves the usage log
        // untouched.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:gcount\"")).toInt(), 0);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // QTRY_VERIFY keeps running the event loop until the deferred start-up has created the
        // answer page's combo box.
        QTRY_VERIFY(window.cbxAns);
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        // Forces the page that holds the run counter and the bank size to be built, since
        // otherwise it is built only when first opened.
        window.builtPage(window.TabSheet5);
        QCOMPARE(window.edtStartRC->text(), QStringLiteral("1"));
        QCOMPARE(window.edtSall->text(), QStringLiteral("3"));
        // Exactly one run row exists now, written by the deferred start-up and not at
        // construction.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:gcount\"")).toInt(), 1);
        QCOMPARE(window.edtAllRC->text(), QStringLiteral("3"));
        QCOMPARE(menuTable(), early);
        // Pages built after the window appeared show their controls.
        window.PageControl1->setCurrentWidget(window.TabSheet2);
        // Qt does not show child widgets added to a parent that is already visible. A page built
        // after the window appeared must therefore make its controls visible itself.
        QVERIFY(window.dbmQuest_state->isVisible());
        QCOMPARE(window.dbeID->text(), QStringLiteral("1"));
    }

    // What each page shows: the texts of its fields and labels, and the rows
    // and the current row of its grids.
    static QStringList pageContents(QWidget *page, const ts::Fixture &file)
    {
        QStringList contents;
        for (const QLineEdit *edit : page->findChildren<QLineEdit *>())
            contents << edit->objectName() + QLatin1Char('=') + QString(edit->text()).replace(file.folder(), QStringLiteral("…"));
        for (const QLabel *label : page->findChildren<QLabel *>())
            contents << label->objectName() + QLatin1Char('=') + label->text();
        for (const QPlainTextEdit *memo : page->findChildren<QPlainTextEdit *>())
            contents << memo->objectName() + QLatin1Char('=') + memo->toPlainText();
        // A grid is summarised by its name, its row count and its current row, followed by the
        // cells of at most three leading rows.
        for (const QTableView *grid : page->findChildren<QTableView *>()) {
            const QAbstractItemModel *model = grid->model();
            contents << QStringLiteral("%1 rows %2 at %3")
                            .arg(grid->objectName())
                            .arg(model->rowCount())
                            .arg(grid->currentIndex().row());
            // The first rows tell the order the list was read in.
            for (int row = 0; row < qMin(model->rowCount(), 3); ++row) {
                QStringList cells;
                for (int column = 0; column < model->columnCount(); ++column)
                    cells << model->index(row, column).data().toString();
                contents << cells.join(QLatin1Char('|'));
            }
        }
        return contents;
    }

    // The pages but the menu and the answer page are built when first opened,
    // and then show what they would have shown built at start: the counts,
    // the bound fields and the grids' current rows, after answers given
    // while they did not exist.
    void pagesBuiltWhenFirstOpenedShowWhatPagesBuiltAtStartShow()
    {
        // Rates tied but for the question answered here, and keywords in the
        // opposite order to the IDs: the question-rate grid's first rows show
        // whether it was read in the order after an answer (by ID) or in the
        // start's (by keyword).
        QList<ts::Question> questions;
        // Keyword numbers run from 4 down to 1 as the IDs go up, so ordering by keyword and
        // ordering by ID give opposite row orders.
        for (int id = 1; id <= 4; ++id) {
            questions.append(ts::question(id));
            questions.last().keyword = QStringLiteral("キーワード%1").arg(5 - id);
        }
        // Every question starts answered with the same mark, which keeps the rates tied until the
        // answer given below.
        const QList<ts::Answer> answers = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
        ts::Fixture eagerFile(questions, answers);
        ts::Fixture lazyFile(questions, answers);
        const QDateTime now(QDate(2023, 10, 5), QTime(9, 30));
        // One window builds every page at start, the other builds each page on first opening. Both
        // see the same bank and the same answer.
        ts::Window eager(eagerFile, now, ts::Pages::All);
        ts::Window lazy(lazyFile, now, ts::Pages::WhenOpened);
        QVERIFY(lazy->cbxAns);
        // Only the menu and the answer page exist so far in the lazily built window.
        QVERIFY(!lazy->dbgAnsRecord && !lazy->edtStartRC && !lazy->dbgQuestCRate && !lazy->planPage);
        // The same answer is given in both windows, to the question at row 1, while the lazy
        // window's other pages do not exist yet.
        for (ts::Window *window : {&eager, &lazy}) {
            (*window)->qryQuestSelect->moveTo(1);
            (*window)->cbxAns->setCurrentText(QStringLiteral("イ"));
            (*window)->Button1Click();
            QVERIFY2(window->dialogs.errors.isEmpty(), qPrintable(window->dialogs.errors.join('\n')));
        }
        // Answering must not build pages as a side effect; they are built only when opened.
        QVERIFY(!lazy->isBuilt(lazy->TabSheet4));
        // The pages built on demand start at index 2. Each one is opened in both windows and must
        // match the eagerly built one field for field.
        for (int index = 2; index < 11; ++index) {
            eager->PageControl1->setCurrentIndex(index);
            lazy->PageControl1->setCurrentIndex(index);
            QWidget *page = lazy->PageControl1->widget(index);
            QVERIFY(lazy->isBuilt(page));
            QCOMPARE(pageContents(page, lazyFile), pageContents(eager->PageControl1->widget(index), eagerFile));
        }
        // The four stored answers plus the one given here make five.
        QCOMPARE(lazy->edtAnsRC->text(), QStringLiteral("5"));
        // The answer-date rate query must sit on its last record, as it would have if it had
        // existed when the answer was given.
        QCOMPARE(lazy->qryAnsDateCRate->currentRow(), lazy->qryAnsDateCRate->recordCount() - 1);
    }

    // Hiding the window at once gives the platform no first drawing to wait for. The start-up must
    // still complete by some other route, which the test waits up to 5 s for, and then log one
    // run.
    void aWindowShownButNeverDrawnStillLogsItsRun()
    {
        ts::Fixture fixture({ts::question(1)});
        ts::FakeClock clock;
        ts::FakeDialogs dialogs;
        TForm1 window(fixture.folder(), Services{&clock, &dialogs, nullptr});
        window.show();
        window.hide(); // before the platform asked for its first drawing
        QCoreApplication::processEvents();
        // Right after the hide, the start-up has not yet run.
        QVERIFY(!window.cbxAns);
        QTRY_VERIFY_WITH_TIMEOUT(window.cbxAns, 5000);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:gcount\"")).toInt(), 1);
    }

    // A handler called on a window that was never shown must first complete the deferred start-up.
    // Otherwise the page widgets it writes to would not exist yet.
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
        // The selection count equals the bank's two questions.
        QCOMPARE(window.edtRC->text(), QStringLiteral("2"));
        QCOMPARE(window.edtSall->text(), QStringLiteral("2"));
    }

    // Closing the window ends the program even when an event loop is entered
    // after the close, as an error box or a blocking call of the
    // accessibility bridge does while the start-up completes: Qt's own quit
    // on the last window was dropped by it and the program ran on with no
    // window.
    void closingTheWindowEndsTheProgramWhateverRunsAfterTheClose()
    {
        ts::Fixture fixture({ts::question(1)});
        ts::FakeClock clock;
        ts::FakeDialogs dialogs;
        TForm1 window(fixture.folder(), Services{&clock, &dialogs, nullptr});
        // The connection is kept so that it can be removed after this slot, and later slots do not
        // inherit the quit on close.
        const QMetaObject::Connection ending = lifecycle::endWhenTheLastWindowCloses(*qApp);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // This runs once the main loop has started. It closes the window and then spins a nested
        // loop for 20 ms, the way a blocking call would after the close.
        QTimer::singleShot(0, &window, [&window] {
            window.close();
            QEventLoop nested;
            QTimer::singleShot(20, &nested, &QEventLoop::quit);
            nested.exec();
        });
        bool hung = false;
        // If the program has not ended 5 s after the close, the watchdog exits the loop with
        // status 1 and marks the run as hung, so the test fails instead of waiting forever.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [&hung] {
            hung = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(5000);
        // A status of 0 means the loop was ended by the quit that followed the close, not by the
        // watchdog.
        const int status = QCoreApplication::exec();
        QObject::disconnect(ending);
        // A leftover Quit event would end the next slot's event loop at once, so any that are
        // pending are discarded here.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        QVERIFY2(!hung, "the program still ran 5 s after its window was closed");
        QCOMPARE(status, 0);
    }

    // The run number is the count of logged runs, including a row that has a start and no end. One
    // finished run plus one inserted unfinished row make the next window's run number 3.
    void runNumberCountsEveryRunAlsoAKilledOne()
    {
        ts::Fixture fixture({ts::question(1)});
        {
            // The scope closes the first window, so its shutdown completes its own row before the
            // insert.
            ts::Window first(fixture, ts::Pages::All);
            QCOMPARE(first->edtStartRC->text(), QStringLiteral("1"));
        }
        // A run that was killed leaves its row with the start only.
        fixture.exec(QStringLiteral("INSERT INTO \"qbank:gcount\" (START_DATE_TIME) VALUES ('2023-10-01 10:00:00')"));
        ts::Window third(fixture, ts::Pages::All);
        QCOMPARE(third->edtStartRC->text(), QStringLiteral("3"));
    }

    // An older unfinished row exists, and the grid's cursor is moved onto it. Shutdown must update
    // the row of this run, not the row that happens to be current.
    void shutdownCompletesThisRunsRowWhileAnotherIsCurrent()
    {
        ts::Fixture fixture({ts::question(1)});
        fixture.exec(QStringLiteral("INSERT INTO \"qbank:gcount\" (START_DATE_TIME) VALUES ('2023-09-01 10:00:00')"));
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 1), QTime(23, 50)));
        window->tblProgSCount->first();
        // The run crosses midnight: 30 minutes give 00:30:00 and 1800 s. The study date is the day
        // the run ended on.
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
        // The empty folder holds no database file, so opening one fails.
        QTemporaryDir empty;
        ts::FakeClock clock;
        ts::FakeDialogs dialogs;
        {
            TForm1 window(empty.path(), Services{&clock, &dialogs, nullptr});
            // The constructor reports nothing; the error is shown once, by the start-up completed
            // next.
            QVERIFY(dialogs.errors.isEmpty()); // reported once, by the start-up proper
            window.completeStartUp();
            QCOMPARE(dialogs.errors.size(), 1);
            // The message names the database file and carries SQLite's own text.
            QVERIFY2(dialogs.errors.first().contains(QStringLiteral("brenquil.db")), qPrintable(dialogs.errors.first()));
            QVERIFY(dialogs.errors.first().contains(QStringLiteral("unable to open database file")));
            QCOMPARE(window.edtAllRC->text(), QString());
            QCOMPARE(window.edtStartRC->text(), QString());
            // Despite the failure all eleven pages exist and the counters are left empty.
            QCOMPARE(window.PageControl1->count(), 11);
        }
        // The failed open must not leave an empty database file behind in the folder.
        QVERIFY(!QFile::exists(QDir(empty.path()).filePath(QStringLiteral("brenquil.db"))));
        QCOMPARE(dialogs.errors.size(), 1); // nothing to complete at shutdown
    }

    // A message ending in a full stop, an exclamation mark or a blank is shown as it is. One
    // ending in a slash or in the Japanese full stop gets "." appended.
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

    // The link starts blue. Each click hands its text as an address to the fake URL opener, so two
    // clicks record two openings, and after a click the link is drawn purple.
    void linkOpensTheAddressAndTurnsPurple()
    {
        ts::Fixture fixture({ts::question(1)});
        ts::Window window(fixture, ts::Pages::All);
        QCOMPARE(window->Label112->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QTest::mouseClick(window->Label112, Qt::LeftButton);
        QTest::mouseClick(window->Label112, Qt::LeftButton);
        QCOMPARE(window.urls.opened.size(), 2);
        QCOMPARE(window.urls.opened.first().toString(), window->Label112->text());
        QCOMPARE(window->Label112->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    }

    // The grid and the query share one current row in both directions. Selecting grid row 2 moves
    // the query and the bound ID field to question 3, and moving the query to its first row moves
    // the grid back to row 0.
    void listGridSharesTheCurrentRowWithTheAnswerPage()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2), ts::question(3)});
        ts::Window window(fixture, ts::Pages::All);
        QCOMPARE(window->dbgQuestSelect->model()->rowCount(), 3);
        window->dbgQuestSelect->selectRow(2);
        QCOMPARE(window->qryQuestSelect->currentRow(), 2);
        QCOMPARE(window->dbeID->text(), QStringLiteral("3"));
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1")); // the counter keeps its value
        window->qryQuestSelect->first();
        QCOMPARE(window->dbgQuestSelect->currentIndex().row(), 0);
    }

    // The tests run under C.UTF-8: the texts Qt draws itself are Japanese
    // only through the translations the window's program installs.
    void qtsOwnTextsAreJapanese()
    {
        ts::Fixture fixture({ts::question(1)});
        ts::Window window(fixture);

        // Collects the texts of Qt's standard context menu for a single-line or plain-text editor.
        // The unique_ptr deletes the menu, because createStandardContextMenu hands ownership to
        // the caller. Separators are skipped and the shortcut text after a tab is dropped.
        auto actionTexts = [](QWidget *edit) {
            std::unique_ptr<QMenu> menu;
            if (auto *line = qobject_cast<QLineEdit *>(edit))
                menu.reset(line->createStandardContextMenu());
            else
                menu.reset(qobject_cast<QPlainTextEdit *>(edit)->createStandardContextMenu());
            QStringList texts;
            for (const QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    texts << action->text().section(QLatin1Char('\t'), 0, 0);
            }
            return texts;
        };
        // One editor of each kind covers both branches of the lambda.
        for (QWidget *edit : {static_cast<QWidget *>(window->edtAllRC), static_cast<QWidget *>(window->dbmQuest_state)}) {
            const QStringList texts = actionTexts(edit);
            QVERIFY2(texts.contains(QStringLiteral("コピー(&C)")), qPrintable(texts.join(' ')));
            QVERIFY2(texts.contains(QStringLiteral("すべてを選択")), qPrintable(texts.join(' ')));
        }

        std::unique_ptr<QFileDialog> dialog(makeSaveDialog(window.form.get(), QStringLiteral("CSVファイル(*.csv)"),
                                                           QStringLiteral("csv"), QString()));
        // Only Qt's own widget dialog can be searched for labels and buttons, and its texts come
        // from the installed Qt translations.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QStringList texts;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            texts << button->text();
        for (const char *japanese : {"ファイル名(&N):", "ファイルの種類:", "保存(&S)", "キャンセル"})
            QVERIFY2(texts.contains(QString::fromUtf8(japanese)), qPrintable(texts.join(' ')));
        // The English texts must be absent as well, which proves they were replaced rather than
        // shown alongside the Japanese ones.
        for (const char *english : {"File &name:", "&Save", "Cancel", "Look in:"})
            QVERIFY2(!texts.contains(QString::fromLatin1(english)), english);

        // The file list's size, type and date columns.
        QTemporaryDir folder;
        // The file holds the four bytes "ID\r\n", which is what the size column must report.
        QFile file(QDir(folder.path()).filePath(QStringLiteral("解答履歴.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ID\r\n");
        file.close();
        dialog->setDirectory(folder.path());
        const auto *list = dialog->findChild<QTreeView *>();
        QVERIFY(list);
        // The file system model fills its rows asynchronously, so the row count is polled until
        // the file appears.
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
        const QModelIndex name = list->model()->index(0, 0, list->rootIndex());
        QCOMPARE(name.siblingAtColumn(1).data().toString(), QStringLiteral("4 バイト"));
        QCOMPARE(name.siblingAtColumn(2).data().toString(), QStringLiteral("CSV ドキュメント"));
        const QString modified = name.siblingAtColumn(3).data().toString();
        // The modification time has a zero-padded date, an hour that may be one digit, and no
        // seconds.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$")).match(modified).hasMatch(),
                 qPrintable(modified));
    }

    // Japanese is the default locale once a window's program has started:
    // the texts the program converts itself keep their fixed forms (Japanese
    // formatting would group thousands and accept "1,234" as a number).
    void conversionsIgnoreTheJapaneseLocale()
    {
        // After a window starts, the default locale is Japanese. The program's own conversions
        // must still accept only plain C-form numbers: blanks around a number are trimmed, while
        // grouped, spaced or full-width digits throw AppError.
        ts::Fixture fixture({ts::question(1)});
        ts::Window window(fixture);
        QCOMPARE(QLocale().language(), QLocale::Japanese);
        QCOMPARE(textToFloat(QStringLiteral("1234.5")), 1234.5);
        QCOMPARE(textToInteger(QStringLiteral(" 1234 ")), qint64(1234));
        for (const char *notANumber : {"1,234", "1 234", "１２３"}) {
            QVERIFY_THROWS_EXCEPTION(AppError, textToFloat(QString::fromUtf8(notANumber)));
            QVERIFY_THROWS_EXCEPTION(AppError, textToInteger(QString::fromUtf8(notANumber)));
        }
        // A whole rate is shown without a decimal part and a fractional rate keeps it. Stored
        // dates swap dashes for slashes, and the time's hour loses its leading zero.
        QCOMPARE(db::displayText(QStringLiteral("corate"), 12345.0), QStringLiteral("12345"));
        QCOMPARE(db::displayText(QStringLiteral("corate"), 12345.5), QStringLiteral("12345.5"));
        QCOMPARE(db::displayText(QStringLiteral("study_date"), QStringLiteral("2023-10-05")), QStringLiteral("2023/10/05"));
        QCOMPARE(db::displayText(QStringLiteral("date_time"), QStringLiteral("2023-10-05 09:05:07")),
                 QStringLiteral("2023/10/05 9:05:07"));
    }

    // Every grid shows its titles whole; on the list, history, points and
    // per-question rate pages the category and keyword columns take the
    // width the grid has left, and a text still wider is narrowed (at most
    // to FitTextDelegate::kMinimumSqueeze), never cut short.
    void gridTitlesAndTextsShowWhole()
    {
        const QString longest = QStringLiteral("アルゴリズムとプログラミング");
        const QString keyword = QStringLiteral("エンタープライズアーキテクチャ"); // the sample bank's longest
        QList<ts::Question> bank;
        QList<ts::Answer> history;
        // The 40 questions give odd IDs the long category and all of them the long keyword. The
        // grids must therefore fit the widest texts in many rows.
        for (int id = 1; id <= 40; ++id) {
            ts::Question q = ts::question(id, id % 2 ? longest : QStringLiteral("基礎理論"));
            q.keyword = keyword;
            bank.append(q);
            history.append({id, id % 3 == 0});
        }
        ts::Fixture fixture(bank, history);
        ts::Window window(fixture, ts::Pages::All);
        window->show();

        struct Fitted
        {
            QWidget *page;
            DBGrid *grid;
            int category; // -1: no category and keyword columns
        };
        // Each entry pairs a grid with the page to open for it, and the index of its category
        // column. The keyword column is the one right after it.
        const QList<Fitted> grids{
            {window->TabSheet3, window->dbgQuestSelect, 3}, {window->TabSheet4, window->dbgAnsRecord, 3},
            {window->TabSheet10, window->dbgPointSelect, 1}, {window->TabSheet7, window->dbgQuestCRate, 3},
            {window->TabSheet9, window->dbgMcatCRate, -1},   {window->TabSheet8, window->dbgExamCRate, -1},
            {window->TabSheet8, window->dbgAnsDateCRate, -1}, {window->TabSheet5, window->dbgProgSDateTime, -1},
        };
        for (const Fitted &fitted : grids) {
            // Opening the page builds and lays it out, so the column widths checked below are
            // final.
            window.showPage(fitted.page);
            DBGrid *grid = fitted.grid;
            const QString name = grid->objectName();
            QHeaderView *header = grid->horizontalHeader();
            for (int column = 0; column < header->count(); ++column) {
                // No column may be narrower than the size its title asks for.
                QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                         qPrintable(name + QStringLiteral(": title cut: ") +
                                    grid->model()->headerData(column, Qt::Horizontal).toString()));
            }
            if (fitted.category < 0)
                continue;
            // The stretched columns must take up exactly the viewport's width.
            QCOMPARE(header->length(), grid->viewport()->width()); // no part of the grid left empty
            const QFontMetricsF metrics(grid->font());
            for (int column : {fitted.category, fitted.category + 1}) {
                QVERIFY2(qobject_cast<stats::FitTextDelegate *>(grid->itemDelegateForColumn(column)),
                         qPrintable(name + QStringLiteral(": texts of column %1 are cut short").arg(column)));
                const QString text = column == fitted.category ? longest : keyword;
                // Even squeezed to its minimum, the widest text must fit the column with 8 pixels
                // to spare, or the delegate would have to cut it.
                QVERIFY2(metrics.horizontalAdvance(text) * stats::FitTextDelegate::kMinimumSqueeze <
                             grid->columnWidth(column) - 8,
                         qPrintable(name + QStringLiteral(": '%1' does not fit").arg(text)));
            }
        }
    }
};

// Creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestLifecycle)
#include "test_lifecycle.moc"
