// Writing when writing fails, and two copies of the program on one file: a
// full disk during an answer, a check mark or the shutdown gives the error
// box, leaves the file intact and lets a retry succeed once there is space;
// two windows on the same folder lose none of each other's answers.
//
// A full disk is brought about with a file-size limit (RLIMIT_FSIZE) on this
// process, which needs no special rights: a write that would grow a file
// past the limit fails, and SQLite gives up the transaction.
#include "test_answering_helpers.h"

#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// Limits the size of every file this process writes until destroyed.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN); // a refused write fails with EFBIG instead of killing the process
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = rlim_t(bytes);
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
};

// The write-ahead log of a fixture's file: new commits are appended to it.
qint64 logSize(const ts::Fixture &fixture)
{
    return QFileInfo(fixture.databasePath() + QStringLiteral("-wal")).size();
}

// A limit that lets nothing more than a few bytes be appended to the log.
std::unique_ptr<FileSizeLimit> diskFull(const ts::Fixture &fixture)
{
    const qint64 size = logSize(fixture);
    if (size <= 0)
        return nullptr;
    return std::make_unique<FileSizeLimit>(size + 100);
}

QString integrity(const ts::Fixture &fixture)
{
    return fixture.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

// A real full disk (ENOSPC) reads "database or disk is full"; a write past
// the size limit (EFBIG) reads "disk I/O error". Both must say what failed.
bool reportsAFailedWrite(const QString &message)
{
    return message.contains(QStringLiteral("ディスクに空きがないため、データベースに書き込めません（database or disk is full）")) ||
           message.contains(QStringLiteral("データベースの読み書きに失敗しました（disk I/O error）"));
}

} // namespace

class TestReliabilityWrites : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskDuringAnAnswerAndACheckMark()
    {
        ts::Fixture fixture(at::questions(3));
        ts::Window window(fixture);
        window->PageControl1->setCurrentIndex(1);
        {
            const auto full = diskFull(fixture);
            QVERIFY(full && full->active());
            at::answer(window, QStringLiteral("ア"));
        }
        QCOMPARE(window.dialogs.errors.size(), 1);
        QVERIFY2(reportsAFailedWrite(window.dialogs.errors.first()), qPrintable(window.dialogs.errors.first()));
        QCOMPARE(integrity(fixture), QStringLiteral("ok"));
        QCOMPARE(fixture.rows(QStringLiteral("SELECT hantei, study_date FROM qbank WHERE id = 1")),
                 (QList<QVariantList>{{QVariant(), QVariant()}}));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:qbrecord\"")).toInt(), 0);

        // With space again the same question is answered as usual.
        window->Button4Click();
        at::answer(window, QStringLiteral("ア"));
        QCOMPARE(window.dialogs.errors.size(), 1);
        QCOMPARE(fixture.rows(QStringLiteral("SELECT hantei, study_date FROM qbank WHERE id = 1")),
                 (QList<QVariantList>{{QStringLiteral("○"), QStringLiteral("2023-10-01")}}));
        QCOMPARE(fixture.rows(QStringLiteral("SELECT id, hantei FROM \"qbank:qbrecord\"")),
                 (QList<QVariantList>{{1, QStringLiteral("○")}}));
        QCOMPARE(window->edtAnsRC->text(), QStringLiteral("1"));

        {
            const auto full = diskFull(fixture);
            QVERIFY(full && full->active());
            window->Button11Click();
        }
        QCOMPARE(window.dialogs.errors.size(), 2);
        QVERIFY2(reportsAFailedWrite(window.dialogs.errors.last()), qPrintable(window.dialogs.errors.last()));
        QVERIFY(fixture.scalar(QStringLiteral("SELECT ckmark FROM qbank WHERE id = 1")).isNull());
        window->Button11Click();
        QCOMPARE(window.dialogs.errors.size(), 2);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT ckmark FROM qbank WHERE id = 1")).toString(),
                 QStringLiteral("◆"));
        QCOMPARE(integrity(fixture), QStringLiteral("ok"));
    }

    void fullDiskAtShutdownLeavesTheRunAsAKilledOne()
    {
        ts::Fixture fixture(at::questions(1));
        {
            ts::Window window(fixture);
            const auto full = diskFull(fixture);
            QVERIFY(full && full->active());
            window.close();
            QCOMPARE(window.dialogs.errors.size(), 1);
            QVERIFY2(reportsAFailedWrite(window.dialogs.errors.first()), qPrintable(window.dialogs.errors.first()));
        }
        QCOMPARE(integrity(fixture), QStringLiteral("ok"));
        QCOMPARE(fixture.rows(QStringLiteral("SELECT START_DATE_TIME, END_DATE_TIME FROM \"qbank:gcount\"")),
                 (QList<QVariantList>{{QStringLiteral("2023-10-01 09:00:00"), QVariant()}}));
        ts::Window next(fixture);
        QVERIFY(next.dialogs.errors.isEmpty());
        QCOMPARE(next->edtStartRC->text(), QStringLiteral("2"));
    }

    void twoWindowsOnOneFolderLoseNothing()
    {
        ts::Fixture fixture(at::questions(4));
        ts::Window first(fixture, QDateTime(QDate(2023, 10, 1), QTime(9, 0)));
        ts::Window second(fixture, QDateTime(QDate(2023, 10, 1), QTime(9, 30)));
        QVERIFY(first.dialogs.errors.isEmpty());
        QVERIFY(second.dialogs.errors.isEmpty());
        for (ts::Window *window : {&first, &second})
            window->form->PageControl1->setCurrentIndex(1);

        // They take turns: each answers every question and marks some.
        for (int step = 0; step < 4; ++step) {
            for (ts::Window *window : {&first, &second}) {
                window->clock.current = window->clock.current.addSecs(10);
                at::answer(*window, step % 2 == 0 ? QStringLiteral("ア") : QStringLiteral("イ"));
                if (window == &second)
                    window->form->Button11Click();
                window->form->Button2Click();
            }
        }
        QVERIFY2(first.dialogs.errors.isEmpty(), qPrintable(first.dialogs.errors.join('\n')));
        QVERIFY2(second.dialogs.errors.isEmpty(), qPrintable(second.dialogs.errors.join('\n')));
        first.close();
        second.close();
        QVERIFY(first.dialogs.errors.isEmpty() && second.dialogs.errors.isEmpty());

        QCOMPARE(integrity(fixture), QStringLiteral("ok"));
        QCOMPARE(fixture.rows(QStringLiteral("SELECT substr(DATE_TIME, 12), id, hantei FROM \"qbank:qbrecord\""
                                             " ORDER BY DATE_TIME")),
                 (QList<QVariantList>{
                     {QStringLiteral("09:00:10"), 1, QStringLiteral("○")},
                     {QStringLiteral("09:00:20"), 2, QStringLiteral("×")},
                     {QStringLiteral("09:00:30"), 3, QStringLiteral("○")},
                     {QStringLiteral("09:00:40"), 4, QStringLiteral("×")},
                     {QStringLiteral("09:30:10"), 1, QStringLiteral("○")},
                     {QStringLiteral("09:30:20"), 2, QStringLiteral("×")},
                     {QStringLiteral("09:30:30"), 3, QStringLiteral("○")},
                     {QStringLiteral("09:30:40"), 4, QStringLiteral("×")},
                 }));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM qbank WHERE ckmark = '◆'")).toInt(), 4);
        QCOMPARE(fixture.rows(QStringLiteral("SELECT START_DATE_TIME, STUDY_SEC FROM \"qbank:gcount\""
                                             " ORDER BY START_DATE_TIME")),
                 (QList<QVariantList>{{QStringLiteral("2023-10-01 09:00:00"), 40},
                                      {QStringLiteral("2023-10-01 09:30:00"), 40}}));
    }
};

QTEST_MAIN(TestReliabilityWrites)
#include "test_reliability_writes.moc"
