// What happens to the study file from outside the program: a run is killed
// and leaves its log (brenquil.db-wal) beside the file, and then another bank
// is copied over the file, an old copy is put back, or the file is damaged;
// or the file is moved or deleted while the program runs.
//
// A killed run is simulated by copying the file, its log and the log's index
// while a window still has them open: with a sync at every commit, these
// bytes are what a killed process leaves on the disk.
#include "test_answering_helpers.h"

#include "db/backup.h"
#include "db/database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QStringList kBeside = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString studyFile(const QString &folder) { return QDir(folder).filePath(QStringLiteral("brenquil.db")); }

// The study file and the files beside it as a killed run leaves them.
void copyAsKilled(const QString &from, const QString &to)
{
    for (const QString &suffix : kBeside) {
        QFile::remove(studyFile(to) + suffix);
        if (QFile::exists(studyFile(from) + suffix))
            QVERIFY(QFile::copy(studyFile(from) + suffix, studyFile(to) + suffix));
    }
}

QList<ts::Question> longQuestions(int count, const QString &text)
{
    QList<ts::Question> questions;
    for (int id = 1; id <= count; ++id) {
        ts::Question question = ts::question(id);
        question.quest = text.repeated(30) + QString::number(id);
        questions.append(question);
    }
    return questions;
}

// A study file with many pages, and history enough to span several of them.
std::unique_ptr<ts::Fixture> filledFixture(const QString &text = QStringLiteral("問題文"))
{
    QList<ts::Answer> answers;
    for (int i = 0; i < 120; ++i)
        answers.append({1 + i % 60, i % 3 == 0 ? 1 : 0, QStringLiteral("2023-09-01 10:00:00")});
    auto fixture = std::make_unique<ts::Fixture>();
    fixture->exec(QStringLiteral("BEGIN"));
    fixture->addQuestions(longQuestions(60, text));
    fixture->addAnswers(answers);
    fixture->exec(QStringLiteral("COMMIT"));
    return fixture;
}

// Answers the first questions of the set in an open window.
void answerSome(ts::Window &window, int count)
{
    window->PageControl1->setCurrentIndex(1);
    for (int i = 0; i < count; ++i) {
        window.clock.current = window.clock.current.addSecs(10);
        at::answer(window, QStringLiteral("イ"));
        window->Button2Click();
    }
}

int numberIn(const QString &path, const QString &statement)
{
    const QVariant value = ts::scalarIn(path, statement);
    return value.isValid() ? value.toInt() : -1;
}

int historyRows(const QString &path)
{
    return numberIn(path, QStringLiteral("SELECT count(*) FROM \"qbank:qbrecord\""));
}

QStringList keptFolders(const QString &folder)
{
    return QDir(QDir(folder).filePath(QStringLiteral("backups")))
        .entryList({QStringLiteral("kept-*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

enum class Found { AnotherBank, OlderCopyPutBack, DamagedFile, EmptyFile, ForeignDatabaseWithItsLog };

} // namespace

class TestReliabilityOutside : public QObject
{
    Q_OBJECT

private slots:
    void refusedFileAndTheFilesBesideItStayAsTheyWere_data()
    {
        QTest::addColumn<Found>("found");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keptAside");
        const QString mismatch = QStringLiteral("このファイルと合いません");
        QTest::newRow("another bank copied over the file of a killed run") << Found::AnotherBank << mismatch << true;
        QTest::newRow("an older copy put back over the file of a killed run")
            << Found::OlderCopyPutBack << mismatch << true;
        QTest::newRow("damaged file with the log of a killed run") << Found::DamagedFile << mismatch << true;
        QTest::newRow("empty file with a log beside it")
            << Found::EmptyFile << QStringLiteral("は Brenquil のデータベースではありません") << false;
        QTest::newRow("another program's database with its own log")
            << Found::ForeignDatabaseWithItsLog << QStringLiteral("は Brenquil のデータベースではありません") << true;
    }

    void refusedFileAndTheFilesBesideItStayAsTheyWere()
    {
        QFETCH(Found, found);
        QFETCH(QString, message);
        QFETCH(bool, keptAside);
        const std::unique_ptr<ts::Fixture> used = filledFixture();
        QTemporaryDir target;
        const QString path = studyFile(target.path());
        {
            // A learner's file in use: answered, then the program is killed.
            ts::Window window(*used);
            if (found == Found::OlderCopyPutBack) {
                // The copy is taken with the program closed, as it should be;
                // then more answers, a checkpoint (SQLite makes one every
                // 1000 pages of log), more answers and a kill.
                answerSome(window, 3);
                window.close();
                QVERIFY(QFile::copy(used->databasePath(), path + QStringLiteral(".saved")));
                used->exec(QStringLiteral("BEGIN"));
                QList<ts::Answer> more;
                for (int i = 0; i < 400; ++i)
                    more.append({1 + i % 60, i % 2, QStringLiteral("2023-09-20 10:00:00")});
                used->addAnswers(more);
                used->exec(QStringLiteral("COMMIT"));
                used->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                window.form = std::make_unique<TForm1>(used->folder(), Services{&window.clock, &window.dialogs, nullptr});
                window->completeStartUp();
            }
            answerSome(window, 5);
            QVERIFY(window.dialogs.errors.isEmpty());
            copyAsKilled(used->folder(), target.path());
        }
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 32);
        switch (found) {
        case Found::AnotherBank: {
            const std::unique_ptr<ts::Fixture> other = filledFixture(QStringLiteral("別の問題集"));
            QFile::remove(path);
            QVERIFY(QFile::copy(other->databasePath(), path));
            break;
        }
        case Found::OlderCopyPutBack:
            QFile::remove(path);
            QVERIFY(QFile::rename(path + QStringLiteral(".saved"), path));
            break;
        case Found::DamagedFile: {
            // Garbage over the questions' first page, which the log does not hold.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const int page = used->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'QBANK'")).toInt();
            file.seek(qint64(page - 1) * 4096);
            file.write(QByteArray(4096, char(0xA5)));
            break;
        }
        case Found::EmptyFile:
            QVERIFY(QFile(path).resize(0));
            break;
        case Found::ForeignDatabaseWithItsLog: {
            // Another program's database in write-ahead-log mode, killed too.
            QTemporaryDir foreign;
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                other.setDatabaseName(studyFile(foreign.path()));
                QVERIFY(other.open());
                QSqlQuery query(other);
                QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
                QVERIFY(query.exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
                QVERIFY(query.exec(QStringLiteral("INSERT INTO notes VALUES ('memo')")));
                copyAsKilled(foreign.path(), target.path());
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
            break;
        }
        }
        QList<QByteArray> before;
        for (const QString &suffix : kBeside)
            before.append(contents(path + suffix));

        for (int start = 0; start < 2; ++start) {
            ts::FakeDialogs dialogs;
            ts::FakeClock clock;
            {
                TForm1 window(target.path(), Services{&clock, &dialogs, nullptr});
                window.completeStartUp();
                QCOMPARE(window.PageControl1->count(), 11);
                QCOMPARE(window.edtStartRC->text(), QString()); // nothing was opened
            }
            QCOMPARE(dialogs.errors.size(), 1);
            QVERIFY2(dialogs.errors.first().contains(message), qPrintable(dialogs.errors.first()));
            // The file and its log are as they were. (The log's index may be
            // rebuilt where the pair was read as sound.)
            QCOMPARE(contents(path), before.at(0));
            QCOMPARE(contents(path + QStringLiteral("-wal")), before.at(1));
            QCOMPARE(QFile::exists(path + QStringLiteral("-shm")), !before.at(2).isEmpty());
            const QStringList kept = keptFolders(target.path());
            QCOMPARE(kept.size(), keptAside ? 1 : 0); // the same pair found again is not copied again
            if (keptAside) {
                const QDir keptFolder(QDir(target.path()).filePath(QStringLiteral("backups/") + kept.first()));
                QVERIFY2(found == Found::ForeignDatabaseWithItsLog || dialogs.errors.first().contains(keptFolder.path()),
                         qPrintable(dialogs.errors.first()));
                QCOMPARE(contents(keptFolder.filePath(QStringLiteral("brenquil.db"))), before.at(0));
                QCOMPARE(contents(keptFolder.filePath(QStringLiteral("brenquil.db-wal"))), before.at(1));
            }
        }
        QVERIFY(db::backup::list(QDir(target.path()).filePath(QStringLiteral("backups"))).isEmpty());

        if (found == Found::AnotherBank) {
            // Once the log is moved away, as the message suggests, the new bank opens.
            QVERIFY(QFile::rename(path + QStringLiteral("-wal"), QDir(target.path()).filePath(QStringLiteral("old-wal"))));
            QFile::remove(path + QStringLiteral("-shm"));
            ts::FakeDialogs dialogs;
            ts::FakeClock clock;
            TForm1 window(target.path(), Services{&clock, &dialogs, nullptr});
            window.completeStartUp();
            QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
            QCOMPARE(window.edtAnsRC->text(), QStringLiteral("120"));
            QVERIFY(window.dbmQuest_state->toPlainText().startsWith(QStringLiteral("別の問題集")));
        }
    }

    void logOfAKilledRunIsKeptAsideAndApplied()
    {
        const std::unique_ptr<ts::Fixture> used = filledFixture();
        QTemporaryDir target;
        const QString path = studyFile(target.path());
        {
            ts::Window window(*used);
            answerSome(window, 5);
            copyAsKilled(used->folder(), target.path());
        }
        const QByteArray file = contents(path);
        const QByteArray log = contents(path + QStringLiteral("-wal"));
        {
            ts::FakeDialogs dialogs;
            ts::FakeClock clock;
            TForm1 window(target.path(), Services{&clock, &dialogs, nullptr});
            window.completeStartUp();
            QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
            QCOMPARE(window.edtAnsRC->text(), QStringLiteral("125")); // the five answers of the killed run
            QCOMPARE(window.edtStartRC->text(), QStringLiteral("2"));
            QCOMPARE(window.database.keptCopies(),
                     QDir(target.path()).filePath(QStringLiteral("backups/") + keptFolders(target.path()).value(0)));
        }
        const QDir kept(QDir(target.path()).filePath(QStringLiteral("backups/") + keptFolders(target.path()).value(0)));
        QCOMPARE(contents(kept.filePath(QStringLiteral("brenquil.db"))), file);
        QCOMPARE(contents(kept.filePath(QStringLiteral("brenquil.db-wal"))), log);
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal"))); // a normal close folds the log into the file
        QCOMPARE(historyRows(path), 125);
    }

    void fileMovedOrDeletedWhileRunning_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("moved") << false;
        QTest::newRow("deleted") << true;
    }

    void fileMovedOrDeletedWhileRunning()
    {
        QFETCH(bool, deleted);
        ts::Fixture fixture(at::questions(4));
        const QString path = fixture.databasePath();
        const QString moved = QDir(fixture.folder()).filePath(QStringLiteral("moved.db"));
        auto window = std::make_unique<ts::Window>(fixture, ts::Pages::All);
        answerSome(*window, 1);
        QVERIFY(window->dialogs.errors.isEmpty());
        if (deleted)
            QVERIFY(QFile::remove(path));
        else
            QVERIFY(QFile::rename(path, moved));

        // An answer and a check mark are refused, not shown as done.
        (*window)->Button4Click();
        at::answer(*window, QStringLiteral("ア"));
        QCOMPARE(window->dialogs.errors.size(), 1);
        QVERIFY2(window->dialogs.errors.last().contains(QStringLiteral("移動されたか削除されたため、書き込めません")),
                 qPrintable(window->dialogs.errors.last()));
        QCOMPARE((*window)->edtAnsRC->text(), QStringLiteral("1"));
        (*window)->Button11Click();
        QCOMPARE(window->dialogs.errors.size(), 2);
        // So is the usage-log row at the end.
        window->close();
        QCOMPARE(window->dialogs.errors.size(), 3);

        QVERIFY(!QFile::exists(path)); // nothing made a new file in its place
        if (!deleted) {
            // The moved file holds everything done before the move and nothing after.
            QCOMPARE(historyRows(moved), 1);
            QCOMPARE(numberIn(moved, QStringLiteral("SELECT count(*) FROM qbank WHERE ckmark IS NOT NULL")), 0);
            QCOMPARE(numberIn(moved, QStringLiteral("SELECT count(*) FROM \"qbank:gcount\" WHERE END_DATE_TIME IS NULL")), 1);
        }
    }
};

QTEST_MAIN(TestReliabilityOutside)
#include "test_reliability_outside.moc"
