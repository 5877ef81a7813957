// Backups of the study file: which ones are kept, one a day written at start,
// a full disk or a folder that cannot be written, and a restore from the
// usage page, also when the file was refused and while another window has it.
#include "test_answering_helpers.h"
#include "test_plan_helpers.h"

#include "db/backup.h"
#include "plan/number_grid.h"

#include <QApplication>
#include <QDateEdit>
#include <QStackedWidget>
#include <QTextStream>
#include <QtTest>
#include <cstring>
#include <sys/stat.h>

namespace {

// Parses ISO text such as 2023-10-01T09:00:00; the keeping tests build their entries from these
// texts.
QDateTime stamp(const QString &text) { return QDateTime::fromString(text, Qt::ISODate); }

// The file name a backup taken at that moment is expected to have: 2023-10-01 12:30:05 gives
// brenquil-2023-10-01_12-30-05.db. The fields run from year down to second, so sorting these names
// as text also sorts them by time.
QString nameOf(const QDateTime &taken)
{
    return QStringLiteral("brenquil-%1.db").arg(taken.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
}

// Keeps the order of the entries and drops the folder, so lists from different folders compare by
// file name alone.
QStringList names(const QList<db::backup::Entry> &entries)
{
    QStringList result;
    for (const db::backup::Entry &entry : entries)
        result.append(QFileInfo(entry.path).fileName());
    return result;
}

// The backups folder sits in the fixture's folder; the blocked tests create or lock this path by
// hand.
QString backupFolder(const ts::Fixture &fixture) { return QDir(fixture.folder()).filePath(QStringLiteral("backups")); }

// Every day from first to last at 09:00, as ISO texts.
QStringList everyDay(const QDate &first, const QDate &last, const std::function<bool(const QDate &)> &wanted = {})
{
    // An empty filter keeps every day. Both ends are included, so 2023-08-01 to 2023-09-29 gives
    // 60 texts.
    QStringList days;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        if (!wanted || wanted(day))
            days.append(QDateTime(day, QTime(9, 0)).toString(Qt::ISODate));
    }
    return days;
}

// What a start on a folder showed, after one answer.
struct Started
{
    // Texts passed to the error dialog, in order, during start-up, the answer and closing.
    QStringList errors;
    // Texts passed to the plain message dialog, which is where a failed backup is reported.
    QStringList messages;
    QString answers; // the history count after the answer
};

// Builds a TForm1 directly on the folder with its own clock and dialogs, so it works on any folder
// and also inside the child process. completeStartUp runs the start-up that writes the day's
// backup, and then the first entry of the choice box is judged once.
Started startAndAnswer(const QString &folder)
{
    ts::FakeClock clock;
    ts::FakeDialogs dialogs;
    Started started;
    {
        // The window lives in its own scope, so it is destroyed and the file closed before the
        // dialogs are read; anything shown while closing is counted too.
        TForm1 window(folder, Services{&clock, &dialogs, nullptr});
        window.completeStartUp();
        window.PageControl1->setCurrentIndex(1);
        window.cbxAns->setCurrentIndex(0);
        window.Button1Click();
        started.answers = window.edtAnsRC->text();
    }
    started.errors = dialogs.errors;
    started.messages = dialogs.messages;
    return started;
}

// The child's side of the permission case.
int childMain(int argc, char *argv[])
{
    // The child needs its own QApplication for the widgets; argv[2] is the folder the parent
    // passes.
    QApplication app(argc, argv);
    const Started started = startAndAnswer(QString::fromLocal8Bit(argv[2]));
    QTextStream out(stdout);
    // Each record is a tag, a tab and the text, one per line. Newlines inside a text become spaces
    // so that parse can split the output by line.
    for (const QString &error : started.errors)
        out << "error\t" << QString(error).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    for (const QString &message : started.messages)
        out << "message\t" << QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    out << "answers\t" << started.answers << '\n';
    return 0;
}

Started parse(const QString &output)
{
    Started started;
    // Taking the section from field 1 keeps everything after the first tab, so tabs inside a text
    // survive. Lines with no known tag, such as the empty one after the last newline, are ignored.
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('\t'), 1);
        if (line.startsWith(QLatin1String("error\t")))
            started.errors.append(value);
        else if (line.startsWith(QLatin1String("message\t")))
            started.messages.append(value);
        else if (line.startsWith(QLatin1String("answers\t")))
            started.answers = value;
    }
    return started;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which then fails any comparison with real
    // contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three ways to stop the day's backup from being written while the study file itself stays usable.
enum class Blocked { FullDisk, NameTakenByAFile, ReadOnlyFolder };

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void keepingRule_data()
    {
        // Backup times go in, oldest first, and the times expected to survive come out in the same
        // order.
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QStringList>("kept");
        const QStringList three = {QStringLiteral("2023-10-01T09:00:00"), QStringLiteral("2023-10-02T09:00:00"),
                                   QStringLiteral("2023-10-03T09:00:00")};
        // With fewer than seven days nothing is removed.
        QTest::newRow("fewer than seven days: all") << three << three;
        // Of two backups on one day, only the later one stands for that day.
        QTest::newRow("two on one day: the later")
            << QStringList{QStringLiteral("2023-10-01T09:00:00"), QStringLiteral("2023-10-01T20:00:00"),
                           QStringLiteral("2023-10-02T09:00:00")}
            << QStringList{QStringLiteral("2023-10-01T20:00:00"), QStringLiteral("2023-10-02T09:00:00")};
        // The oldest daily one is Saturday 23 September (ISO week 38); the
        // weekly ones are the Sundays of weeks 34 to 37.
        QTest::newRow("sixty days in a row")
            << everyDay(QDate(2023, 8, 1), QDate(2023, 9, 29))
            << QStringList{QStringLiteral("2023-08-27T09:00:00"), QStringLiteral("2023-09-03T09:00:00"),
                           QStringLiteral("2023-09-10T09:00:00"), QStringLiteral("2023-09-17T09:00:00")} +
                   everyDay(QDate(2023, 9, 23), QDate(2023, 9, 29));
        // Seven days with a backup reach back to Saturday 9 September (week 36).
        QTest::newRow("weekends only")
            << everyDay(QDate(2023, 7, 1), QDate(2023, 9, 30), [](const QDate &d) { return d.dayOfWeek() >= 6; })
            << QStringList{QStringLiteral("2023-08-13T09:00:00"), QStringLiteral("2023-08-20T09:00:00"),
                           QStringLiteral("2023-08-27T09:00:00"), QStringLiteral("2023-09-03T09:00:00"),
                           QStringLiteral("2023-09-09T09:00:00"), QStringLiteral("2023-09-10T09:00:00"),
                           QStringLiteral("2023-09-16T09:00:00"), QStringLiteral("2023-09-17T09:00:00"),
                           QStringLiteral("2023-09-23T09:00:00"), QStringLiteral("2023-09-24T09:00:00"),
                           QStringLiteral("2023-09-30T09:00:00")};
        // 2021-01-04 starts ISO week 1 of 2021; 28 December 2020 to 3 January
        // 2021 is week 53 of 2020.
        QTest::newRow("across the new year")
            << everyDay(QDate(2020, 12, 1), QDate(2021, 1, 10))
            << QStringList{QStringLiteral("2020-12-13T09:00:00"), QStringLiteral("2020-12-20T09:00:00"),
                           QStringLiteral("2020-12-27T09:00:00"), QStringLiteral("2021-01-03T09:00:00")} +
                   everyDay(QDate(2021, 1, 4), QDate(2021, 1, 10));
        // The older days share the week of the oldest daily one: no weekly one.
        QTest::newRow("a gap of months")
            << everyDay(QDate(2023, 1, 2), QDate(2023, 1, 10)) + QStringList{QStringLiteral("2023-06-01T09:00:00")}
            << everyDay(QDate(2023, 1, 5), QDate(2023, 1, 10)) + QStringList{QStringLiteral("2023-06-01T09:00:00")};
    }

    // Only the keeping rule is tested here: the paths point nowhere and nothing on disk is
    // touched. toRemove gives the entries to delete, and what is left is compared in input order.
    void keepingRule()
    {
        QFETCH(QStringList, taken);
        QFETCH(QStringList, kept);
        QList<db::backup::Entry> entries;
        for (const QString &text : taken)
            entries.append({QStringLiteral("/backups/") + nameOf(stamp(text)), stamp(text)});
        QStringList remaining;
        const QStringList removed = names(db::backup::toRemove(entries));
        for (const db::backup::Entry &entry : entries) {
            if (!removed.contains(QFileInfo(entry.path).fileName()))
                remaining.append(entry.taken.toString(Qt::ISODate));
        }
        QCOMPARE(remaining, kept);
    }

    void oneBackupADayIsWrittenAtStartAndOldOnesRemoved()
    {
        // One study file is started once a day at 09:00 from 16 August to 29 September, 45 starts.
        // The names expected below are the same set the sixty-day row keeps.
        ts::Fixture fixture(at::questions(3));
        const QDate first(2023, 8, 16);
        const QDate last(2023, 9, 29);
        // The program's own start: the pages but the answer page wait until opened.
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            ts::Window window(fixture, QDateTime(day, QTime(9, 0)), ts::Pages::WhenOpened);
            QVERIFY2(window.dialogs.errors.isEmpty() && window.dialogs.messages.isEmpty(),
                     qPrintable((window.dialogs.errors + window.dialogs.messages).join('\n')));
            window->PageControl1->setCurrentIndex(1);
            at::answer(window, QStringLiteral("ア")); // one answer a day
        }
        ts::Window again(fixture, QDateTime(last, QTime(21, 0)), ts::Pages::WhenOpened);
        again.close(); // a second start on the same day writes no second backup

        // The expected names are the four weekly Sundays followed by the seven days from 23
        // September, oldest first.
        QStringList expected;
        for (const QString &day : QStringList{QStringLiteral("2023-08-27"), QStringLiteral("2023-09-03"),
                                              QStringLiteral("2023-09-10"), QStringLiteral("2023-09-17")})
            expected.append(nameOf(QDateTime(QDate::fromString(day, Qt::ISODate), QTime(9, 0))));
        for (QDate day(2023, 9, 23); day <= last; day = day.addDays(1))
            expected.append(nameOf(QDateTime(day, QTime(9, 0))));
        const QList<db::backup::Entry> backups = db::backup::list(backupFolder(fixture));
        QCOMPARE(names(backups), expected);
        // The folder listing, sorted by name and therefore by time, must equal that list exactly,
        // so no log or temporary file may be left beside the backups.
        QCOMPARE(QDir(backupFolder(fixture)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), expected);
        // Each holds the file as it was at that day's start: one answer per day before it.
        for (const db::backup::Entry &entry : backups)
            QCOMPARE(db::backup::answersIn(entry.path), qint64(first.daysTo(entry.taken.date())));
    }

    void backupIsAPlainCheckedFileThatReadsWithNothingBesideIt()
    {
        ts::Fixture fixture(at::questions(3), {{1, 0}, {2, 1}});
        ts::Window window(fixture);
        window->PageControl1->setCurrentIndex(1);
        at::answer(window, QStringLiteral("イ")); // in the log only, not yet in the file
        // A separate temporary folder keeps these two files apart from the day's backup and is
        // removed when the test ends.
        QTemporaryDir folder;
        const QDateTime taken(QDate(2023, 10, 1), QTime(12, 30, 5));
        const QString first = db::backup::write(window->database, folder.path(), taken, false);
        // Same folder and same moment: the second write gets a -2 suffix instead of replacing the
        // first.
        const QString second = db::backup::write(window->database, folder.path(), taken, false);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("brenquil-2023-10-01_12-30-05.db"));
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("brenquil-2023-10-01_12-30-05-2.db"));
        QCOMPARE(names(db::backup::list(folder.path())),
                 (QStringList{QFileInfo(first).fileName(), QFileInfo(second).fileName()}));
        // A plain file (not write-ahead-log mode): bytes 18 and 19 of the header are 1.
        QCOMPARE(contents(first).mid(18, 2), QByteArray("\x01\x01", 2));
        // The copy counts three answers, so the answer that was still only in the log is in it.
        QCOMPARE(db::backup::answersIn(first), qint64(3));
        // Only the two backups are in the folder, with nothing written beside them.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    }

    void blockedBackupIsToldOnceAndStudyingGoesOn_data()
    {
        // Each row blocks the backup folder in a different way; the start must still succeed
        // either way.
        QTest::addColumn<Blocked>("blocked");
        QTest::newRow("full disk") << Blocked::FullDisk;
        QTest::newRow("a file named like the folder") << Blocked::NameTakenByAFile;
        QTest::newRow("read-only folder") << Blocked::ReadOnlyFolder;
    }

    void blockedBackupIsToldOnceAndStudyingGoesOn()
    {
        QFETCH(Blocked, blocked);
        QList<ts::Question> questions = at::questions(60);
        for (ts::Question &question : questions)
            question.quest = QStringLiteral("長い問題文。").repeated(2500); // a file of about 2 MB
        ts::Fixture fixture(questions);
        const QString folder = backupFolder(fixture);
        Started started;
        switch (blocked) {
        case Blocked::FullDisk: {
            // The limit lives only in this block and is lifted at break, before the checks below
            // and before the follow-up start.
            const ts::FileSizeLimit full(1 << 20); // the file and its log stay below, the backup does not
            QVERIFY(full.active());
            started = startAndAnswer(fixture.folder());
            break;
        }
        case Blocked::NameTakenByAFile: {
            // A plain file at the folder's path makes creating the folder fail. It is removed
            // afterwards so that the follow-up start can make the folder.
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            started = startAndAnswer(fixture.folder());
            QVERIFY(QFile::remove(folder));
            break;
        }
        case Blocked::ReadOnlyFolder: {
            // The child runs without privileges, so the study file and its folder are opened to
            // every user while the backup folder is made read-only; a privileged process would
            // ignore these modes.
            QVERIFY(QDir().mkpath(folder));
            chmod(QFile::encodeName(fixture.folder()).constData(), 0777);
            chmod(QFile::encodeName(fixture.databasePath()).constData(), 0666);
            chmod(QFile::encodeName(folder).constData(), 0555);
            bool ok = false;
            // The same test binary is started again with --start-and-answer, which main hands to
            // childMain; its printed output is read back by parse.
            const QString output = ts::runUnprivileged({QStringLiteral("--start-and-answer"), fixture.folder()}, &ok);
            QVERIFY2(ok, qPrintable(output));
            started = parse(output);
            // Writable again, so the follow-up start can write its backup.
            chmod(QFile::encodeName(folder).constData(), 0755);
            break;
        }
        }
        // Every row must end the same way: no error, one message naming the folder, the answer
        // still recorded, no backup or partial file, and a study file that passes the integrity
        // check.
        QVERIFY2(started.errors.isEmpty(), qPrintable(started.errors.join('\n')));
        QCOMPARE(started.messages.size(), 1);
        QVERIFY2(started.messages.first().contains(QStringLiteral("今日のバックアップを %1 に作れませんでした").arg(folder)),
                 qPrintable(started.messages.first()));
        QCOMPARE(started.answers, QStringLiteral("1"));
        QVERIFY(db::backup::list(folder).isEmpty());
        QVERIFY(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()); // nothing half-written
        QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        // Once the backup can be written, the next start of the day writes it.
        const Started next = startAndAnswer(fixture.folder());
        // The backup written now holds the one answer made after the blocked start.
        QVERIFY(next.errors.isEmpty() && next.messages.isEmpty());
        QCOMPARE(db::backup::list(folder).size(), 1);
        QCOMPARE(db::backup::answersIn(db::backup::list(folder).first().path), qint64(1));
    }

    void restoreFromTheUsagePage()
    {
        ts::Fixture fixture(at::questions(3));
        {
            // Day one: its start writes a backup with no answers, and two answers follow.
            ts::Window day1(fixture, QDateTime(QDate(2023, 10, 1), QTime(9, 0)), ts::Pages::All);
            day1->PageControl1->setCurrentIndex(1);
            at::answer(day1, QStringLiteral("ア"));
            day1->Button2Click();
            at::answer(day1, QStringLiteral("ア"));
        }
        // Day two's start writes a backup holding those two answers; one more answer makes three
        // in the file.
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 2), QTime(9, 0)), ts::Pages::All);
        window->PageControl1->setCurrentIndex(1);
        at::answer(window, QStringLiteral("イ"));
        window->Button11Click();
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("3"));
        // The clock moves to 10:00 so that the copy made before the restore gets its own name,
        // brenquil-2023-10-02_10-00-00.db.
        window.clock.current = QDateTime(QDate(2023, 10, 2), QTime(10, 0));

        // Cancelled in the list, and at the question: nothing changes.
        window.dialogs.chosenItem = -1;
        // With chosenItem at -1 the list is cancelled. The offered items come newest first, each
        // with its backup's answer count.
        window->btnRestore->click();
        QCOMPARE(window.dialogs.offeredItems,
                 (QStringList{QStringLiteral("2023/10/02 09:00:00　解答 2 件"),
                              QStringLiteral("2023/10/01 09:00:00　解答 0 件")}));
        // Item 1 is the 1 October backup. Declining the confirmation leaves the two backups and
        // the three answers as they were.
        window.dialogs.chosenItem = 1;
        window.dialogs.answer = false;
        window->btnRestore->click();
        QCOMPARE(window.dialogs.questions.size(), 1);
        QCOMPARE(db::backup::list(backupFolder(fixture)).size(), 2);
        QCOMPARE(ts::scalarIn(fixture.databasePath(), QStringLiteral("SELECT count(*) FROM \"qbank:qbrecord\"")).toInt(), 3);

        window.dialogs.answer = true;
        // Confirmed this time: the question names both answer counts, and the message names the
        // copy taken at 10:00.
        window->btnRestore->click();
        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        QVERIFY2(window.dialogs.questions.last().contains(
                     QStringLiteral("2023/10/01 09:00:00 のバックアップ（解答 0 件）を学習記録に戻します。"
                                    "今の学習記録（解答 3 件）は、その前にバックアップします。")),
                 qPrintable(window.dialogs.questions.last()));
        const QString before = QDir(backupFolder(fixture)).filePath(QStringLiteral("brenquil-2023-10-02_10-00-00.db"));
        QVERIFY2(window.dialogs.messages.last().contains(before), qPrintable(window.dialogs.messages.last()));
        // The window shows the restored file: no answers, and a new run in its log.
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("0"));
        // The restored file had one run, from 1 October; opening it again adds the second.
        QCOMPARE(window->edtStartRC->text(), QStringLiteral("2"));
        QCOMPARE(window->dbgAnsRecord->model()->rowCount(), 0);
        QCOMPARE(window->qryQuestCRate->recordCount(), 0);
        QCOMPARE(window->edtHantei->text(), QString());
        window.close();

        QVERIFY(!QFile::exists(fixture.databasePath() + QStringLiteral("-wal"))); // closed as usual
        // Read by the file's name: the fixture's own connection still has the replaced file.
        const auto read = [&](const char *statement) {
            return ts::scalarIn(fixture.databasePath(), QString::fromUtf8(statement)).toString();
        };
        QCOMPARE(read("PRAGMA integrity_check"), QStringLiteral("ok"));
        QCOMPARE(read("SELECT count(*) FROM \"qbank:qbrecord\""), QStringLiteral("0"));
        QCOMPARE(read("SELECT count(*) FROM qbank WHERE hantei IS NOT NULL OR ckmark IS NOT NULL"), QStringLiteral("0"));
        // The 1 October run shows no end because its backup was taken while that run was open. The
        // second run began and ended at 10:00 because the clock did not move before close.
        QCOMPARE(read("SELECT group_concat(START_DATE_TIME || ' to ' || ifnull(END_DATE_TIME, '-'), ', ')"
                      " FROM (SELECT * FROM \"qbank:gcount\" ORDER BY rowid)"),
                 QStringLiteral("2023-10-01 09:00:00 to -, 2023-10-02 10:00:00 to 2023-10-02 10:00:00"));

        // What was replaced is kept whole, with the run that ended at the restore.
        QCOMPARE(db::backup::answersIn(before), qint64(3));
        // Three backups: the two daily ones and the copy taken before the restore.
        QCOMPARE(db::backup::list(backupFolder(fixture)).size(), 3);
    }

    // The plan page keeps nothing of the file replaced: its exam date, past
    // mock exams, a result on show and an unfinished exam; restoring the
    // copy made before the restore brings all of them back.
    void restoreShowsThePlanOfTheRestoredFile()
    {
        ts::Fixture fixture(pt::bank(35, 20, 45));
        const QDateTime morning(QDate(2023, 10, 1), QTime(9, 0));
        QString daysWithoutDate;
        {
            ts::Window window(fixture, morning, ts::Pages::All); // the day's backup: no plan yet
            // The remaining-days text with no exam date set; the restore must bring back exactly
            // this text.
            daysWithoutDate = window->edtRemainderday->text();
            window->planPage->dteExamDate->setDate(QDate(2023, 10, 15));
            window->btnExamDateSetClick();
            // A first mock exam gets three answers and is finished. A second is started and
            // answered once, so it is still running when the restore is tried.
            window->btnMockStartClick();
            for (int position = 0; position < 3; ++position) {
                window->grdMockNumbersClick(position);
                pt::choose(window, true);
            }
            window->btnMockFinishClick();
            window->btnMockStartClick();
            pt::choose(window, false);
            // No restore while the exam runs: it lives in this file.
            window.dialogs.chosenItem = 0;
            // The question count is noted so the test can show that the refused restore asked
            // nothing, offered no list and wrote no copy.
            const qsizetype asked = window.dialogs.questions.size();
            window->btnRestore->click();
            QCOMPARE(window.dialogs.messages.last(),
                     QStringLiteral("模擬試験の途中は復元できません。試験を終えるか、プログラムを終了して試験を中断してから復元してください。"));
            QVERIFY(window.dialogs.offeredItems.isEmpty());
            QCOMPARE(window.dialogs.questions.size(), asked);
            QVERIFY(window->mockExam);
            QCOMPARE(db::backup::list(backupFolder(fixture)).size(), 1);
        } // closed during the second exam: it is left unfinished
        // An hour later on the same day the file opens with one finished result and the unfinished
        // exam offered for resuming.
        ts::Window window(fixture, morning.addSecs(3600), ts::Pages::All);
        const plan::Widgets &page = *window->planPage;
        QCOMPARE(page.dbgMockResults->model()->rowCount(), 1);
        QVERIFY(page.btnMockResume->isEnabled());
        window->btnMockShowResultClick();
        QCOMPARE(page.stack->currentWidget(), page.resultView);
        QVERIFY(!page.lblMockSummary->text().isEmpty());
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("3"));

        // Newest first, and only the morning backup exists, so item 0 is the file from before any
        // plan existed.
        window.dialogs.chosenItem = 0; // the morning's backup
        window->btnRestore->click();
        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        // The plan page goes back to its plan view, and every field matches a file with no exam
        // date, results or unfinished exam.
        QCOMPARE(page.stack->currentWidget(), page.planView);
        QCOMPARE(page.dteExamDate->text(), QStringLiteral("未設定"));
        QVERIFY2(page.lblExamDays->text().contains(QStringLiteral("未設定")), qPrintable(page.lblExamDays->text()));
        QCOMPARE(window->edtRemainderday->text(), daysWithoutDate);
        QCOMPARE(page.dbgMockResults->model()->rowCount(), 0);
        QVERIFY(!page.btnMockResume->isEnabled());
        QCOMPARE(page.lblUnfinished->text(), QString());
        QCOMPARE(page.edtForecast[3][1]->text(), QStringLiteral("0")); // answered, all fields
        // The result view and the exam view hold nothing of the replaced file.
        QCOMPARE(page.shownResult, qint64(-1));
        QCOMPARE(page.dbgMockAnswers->model()->rowCount(), 0);
        QCOMPARE(page.lblMockSummary->text(), QString());
        QCOMPARE(page.edtMockScore[3]->text(), QString());
        QVERIFY(page.grdMockNumbers->cells().isEmpty());
        QCOMPARE(page.qryMockExam->recordCount(), 0);
        // With no result shown, asking for the wrong answers loads nothing into the answer page.
        window->btnMockWrongClick(); // nothing to load: no result is shown
        QCOMPARE(window->edtRC->text(), QString());

        // Back to the file as it was: its plan is shown again.
        window.dialogs.chosenItem = 0; // newest first: the copy made before the restore
        window->btnRestore->click();
        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        QCOMPARE(page.dteExamDate->date(), QDate(2023, 10, 15));
        // 14 is the number of days from the clock's 1 October to the 15 October exam date.
        QCOMPARE(window->edtRemainderday->text(), QStringLiteral("14"));
        QCOMPARE(page.dbgMockResults->model()->rowCount(), 1);
        QVERIFY(page.btnMockResume->isEnabled());
        QVERIFY2(page.lblUnfinished->text().contains(QStringLiteral("解答 1／100問")), qPrintable(page.lblUnfinished->text()));
        QCOMPARE(page.edtForecast[3][1]->text(), QStringLiteral("3"));
        // The exam left unfinished before the first restore resumes with its one answer.
        window->btnMockResumeClick();
        QVERIFY(window->mockExam);
        QCOMPARE(pt::exam(window).answeredCount(), 1);
    }

    void restoreWhenTheFileWasRefused()
    {
        ts::Fixture fixture(at::questions(3));
        {
            // Day one: the start writes a backup with no answers, and one answer follows.
            ts::Window day1(fixture, QDateTime(QDate(2023, 10, 1), QTime(9, 0)), ts::Pages::All);
            day1->PageControl1->setCurrentIndex(1);
            at::answer(day1, QStringLiteral("ア"));
        }
        {
            // Garbage over the file's first page.
            QFile file(fixture.databasePath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // ReadWrite overwrites the start of the file without truncating the rest.
            file.write(QByteArray(4096, char(0xA5)));
        }
        // The damaged bytes are kept so the test can check later that the copy set aside is
        // identical.
        const QByteArray damaged = contents(fixture.databasePath());
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 2), QTime(9, 0)), ts::Pages::All);
        // The refused file gives one error at start, and no run is counted.
        QCOMPARE(window.dialogs.errors.size(), 1);
        QCOMPARE(window->edtStartRC->text(), QString());

        window.dialogs.chosenItem = 0;
        // The restore goes ahead without a new error. The damaged file is set aside byte for byte
        // as brenquil.db in a kept-* folder under backups, and the message names that folder.
        window->btnRestore->click();
        QCOMPARE(window.dialogs.errors.size(), 1);
        QVERIFY(window.dialogs.questions.last().contains(QStringLiteral("今のファイルは、その前に写しを残します。")));
        QCOMPARE(window->edtStartRC->text(), QStringLiteral("2"));
        QCOMPARE(window->edtAllRC->text(), QStringLiteral("3"));
        const QStringList kept = QDir(backupFolder(fixture)).entryList({QStringLiteral("kept-*")}, QDir::Dirs);
        QCOMPARE(kept.size(), 1);
        QVERIFY(window.dialogs.messages.last().contains(kept.first()));
        QCOMPARE(contents(QDir(backupFolder(fixture)).filePath(kept.first() + QStringLiteral("/brenquil.db"))), damaged);
        window->PageControl1->setCurrentIndex(1);
        // The restored day-one backup held no answers, so this first answer makes 1.
        at::answer(window, QStringLiteral("ア"));
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("1"));
    }

    void restoreWaitsForAnotherWindowOnTheFile()
    {
        ts::Fixture fixture(at::questions(3));
        // Two windows hold the same study file at once.
        ts::Window first(fixture, ts::Pages::All);
        ts::Window second(fixture, ts::Pages::All);
        first.dialogs.chosenItem = 0;
        // The restore is refused with one error while the second window still has the file open.
        first->btnRestore->click();
        QCOMPARE(first.dialogs.errors.size(), 1);
        QVERIFY2(first.dialogs.errors.first().contains(QStringLiteral("別のプログラムが使用中のため、復元できません")),
                 qPrintable(first.dialogs.errors.first()));
        // Both windows go on working on the file, which is still the same.
        for (ts::Window *window : {&first, &second}) {
            (*window)->PageControl1->setCurrentIndex(1);
            at::answer(*window, QStringLiteral("ア"));
        }
        first.close();
        second.close();
        QCOMPARE(first.dialogs.errors.size(), 1);
        QVERIFY(second.dialogs.errors.isEmpty());
        // Each window's answer is in the file and each window closed its run, so neither the
        // refused restore nor the other window lost anything.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:qbrecord\"")).toInt(), 2);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:gcount\" WHERE END_DATE_TIME IS NOT NULL")).toInt(), 2);
    }
};

int main(int argc, char *argv[])
{
    // The same binary serves as the child for the read-only folder case: exactly the flag and a
    // folder bypass the test runner.
    if (argc == 3 && std::strcmp(argv[1], "--start-and-answer") == 0)
        return childMain(argc, argv);
    QApplication app(argc, argv);
    TestBackup test;
    // QTEST_SET_MAIN_SOURCE_PATH records the source folder for QFINDTESTDATA, as QTEST_MAIN would;
    // a custom main is needed here because of the child branch.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_backup.moc"
