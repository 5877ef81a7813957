// Writing when writing fails, and two copies of the program on one file: a
// full disk during an answer, a check mark, the shutdown or an export gives
// the error box, leaves the database intact and no half-written file, and a
// retry succeeds once there is space; two windows on the same folder lose
// none of each other's answers.
//
// A full disk is brought about with a file-size limit (RLIMIT_FSIZE) on this
// process, which needs no special rights: a write that would grow a file
// past the limit fails, and SQLite gives up the transaction.
#include "test_answering_helpers.h"

#include <QtTest>

namespace {

// The write-ahead log of a fixture's file: new commits are appended to it.
qint64 logSize(const ts::Fixture &fixture)
{
    return QFileInfo(fixture.databasePath() + QStringLiteral("-wal")).size();
}

// A limit that lets nothing more than a few bytes be appended to the log.
std::unique_ptr<ts::FileSizeLimit> diskFull(const ts::Fixture &fixture)
{
    const qint64 size = logSize(fixture);
    if (size <= 0)
        return nullptr;
    return std::make_unique<ts::FileSizeLimit>(size + 100);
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

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Write { Answer, CheckMark, Shutdown, HistoryExport, PointsExport };

} // namespace

class TestReliabilityWrites : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskDuringAWrite_data()
    {
        QTest::addColumn<Write>("write");
        QTest::newRow("answer") << Write::Answer;
        QTest::newRow("check mark") << Write::CheckMark;
        QTest::newRow("usage log at shutdown") << Write::Shutdown;
        QTest::newRow("history export") << Write::HistoryExport;
        QTest::newRow("points export") << Write::PointsExport;
    }

    void fullDiskDuringAWrite()
    {
        QFETCH(Write, write);
        QList<ts::Answer> answers;
        for (int i = 0; i < 12; ++i)
            answers.append({1 + i % 3, i % 2, QStringLiteral("2023-09-%1 10:00:00").arg(1 + i, 2, 10, QLatin1Char('0'))});
        QList<ts::Question> questions = at::questions(3);
        for (ts::Question &question : questions)
            question.point = QStringLiteral("覚えておくこと。").repeated(60);
        ts::Fixture fixture(questions, answers);
        auto window = std::make_unique<ts::Window>(fixture, ts::Pages::All);
        (*window)->PageControl1->setCurrentIndex(1);
        const QString csvPath = QDir(fixture.folder()).filePath(QStringLiteral("export.csv"));
        window->dialogs.saveName = csvPath;
        // A file of that name from before must survive a failed export whole.
        {
            QFile old(csvPath);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old file\r\n");
        }
        const auto attempt = [&] {
            switch (write) {
            case Write::Answer:
                at::answer(*window, QStringLiteral("ア"));
                break;
            case Write::CheckMark:
                (*window)->Button11Click();
                break;
            case Write::Shutdown:
                window->close();
                break;
            case Write::HistoryExport:
                (*window)->Button30Click();
                break;
            case Write::PointsExport:
                (*window)->btnPointCSVClick();
                break;
            }
        };
        const bool toFile = write == Write::HistoryExport || write == Write::PointsExport;
        {
            // The exports write only their file; a limit below its size is a
            // disk that fills up while it is written.
            const auto full = toFile ? std::make_unique<ts::FileSizeLimit>(500) : diskFull(fixture);
            QVERIFY(full && full->active());
            attempt();
        }
        QCOMPARE(window->dialogs.errors.size(), 1);
        const QString &error = window->dialogs.errors.first();
        if (toFile) {
            QVERIFY2(error.contains(csvPath) && error.contains(QStringLiteral("書き込めません")), qPrintable(error));
            QCOMPARE(contents(csvPath), QByteArray("old file\r\n"));
            QCOMPARE(QDir(fixture.folder()).entryList({QStringLiteral("export*")}, QDir::Files),
                     QStringList{QStringLiteral("export.csv")}); // no half-written file beside it
        } else {
            QVERIFY2(reportsAFailedWrite(error), qPrintable(error));
        }
        QCOMPARE(integrity(fixture), QStringLiteral("ok"));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:qbrecord\"")).toInt(), 12);
        QCOMPARE(fixture.rows(QStringLiteral("SELECT hantei, study_date, ckmark FROM qbank WHERE id = 1")),
                 (QList<QVariantList>{{QVariant(), QVariant(), QVariant()}}));

        // With space again the same step succeeds.
        switch (write) {
        case Write::Answer:
            // The commit failed after the history row was written into the
            // transaction: the window shows no row that is not stored.
            QCOMPARE((*window)->tblAnsRecord->recordCount(), 12);
            QCOMPARE((*window)->dbgAnsRecord->model()->rowCount(), 12);
            QCOMPARE((*window)->edtAnsRC->text(), QStringLiteral("12"));
            QCOMPARE((*window)->edtHantei->text(), QString());
            (*window)->Button4Click();
            attempt();
            QCOMPARE(fixture.rows(QStringLiteral("SELECT hantei, study_date FROM qbank WHERE id = 1")),
                     (QList<QVariantList>{{QStringLiteral("○"), QStringLiteral("2023-10-01")}}));
            QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:qbrecord\"")).toInt(), 13);
            QCOMPARE((*window)->edtAnsRC->text(), QStringLiteral("13"));
            break;
        case Write::CheckMark:
            attempt();
            QCOMPARE(fixture.scalar(QStringLiteral("SELECT ckmark FROM qbank WHERE id = 1")).toString(),
                     QStringLiteral("◆"));
            break;
        case Write::Shutdown:
            // The run's row stays as a killed run's; the next run counts it.
            QCOMPARE(fixture.rows(QStringLiteral("SELECT START_DATE_TIME, END_DATE_TIME FROM \"qbank:gcount\"")),
                     (QList<QVariantList>{{QStringLiteral("2023-10-01 09:00:00"), QVariant()}}));
            window = std::make_unique<ts::Window>(fixture, ts::Pages::All);
            QVERIFY(window->dialogs.errors.isEmpty());
            QCOMPARE((*window)->edtStartRC->text(), QStringLiteral("2"));
            window->close();
            QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:gcount\""
                                                   " WHERE END_DATE_TIME IS NOT NULL")).toInt(), 1);
            break;
        case Write::HistoryExport:
        case Write::PointsExport:
            attempt();
            QCOMPARE(window->dialogs.errors.size(), 1);
            const QList<QByteArray> lines = contents(csvPath).split('\n');
            QCOMPARE(lines.size() - 2, write == Write::HistoryExport ? 12 : 3); // header and the empty end
            break;
        }
        if (window->form)
            QCOMPARE(window->dialogs.errors.size(), 1);
        QCOMPARE(integrity(fixture), QStringLiteral("ok"));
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
        // The second window found the first one's log in use, not left over.
        QVERIFY(QDir(QDir(fixture.folder()).filePath(QStringLiteral("backups")))
                    .entryList({QStringLiteral("kept-*")}, QDir::Dirs)
                    .isEmpty());
        QCOMPARE(fixture.rows(QStringLiteral("SELECT START_DATE_TIME, STUDY_SEC FROM \"qbank:gcount\""
                                             " ORDER BY START_DATE_TIME")),
                 (QList<QVariantList>{{QStringLiteral("2023-10-01 09:00:00"), 40},
                                      {QStringLiteral("2023-10-01 09:30:00"), 40}}));
    }
};

QTEST_MAIN(TestReliabilityWrites)
#include "test_reliability_writes.moc"
