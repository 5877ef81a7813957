// Damaged and unusable study databases: missing, empty, cut short, with
// garbage in a page, not a database at all, read-only, unreadable or locked
// by another program. Each gives one error box that says what is wrong, the
// window still opens, and the file is left exactly as it was.
//
// Permission cases run in a child process (this program started again with
// --open-window FOLDER) under an unprivileged user when the tests run as
// root, because root may write to read-only files.
#include "support/testsupport.h"

#include "db/database.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QtTest>
#include <cstring>
#include <sys/stat.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs statements on a file through a connection of its own, then closes it.
void runOn(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("prepare-%1").arg(QRandomGenerator::global()->generate());
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        QVERIFY(database.open());
        QSqlQuery query(database);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(statement));
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// How a test spoils the file before the window opens.
enum class Damage { Missing, Empty, Text, Truncated, IndexPageGarbage, TablePageGarbage, ForeignDatabase };

// The error box's message, the pages and the run counter of a window opened
// on a folder, as the child process reports them.
struct Opened
{
    QStringList errors;
    int pages = 0;
    QString runCounter;
};

// What a window opened on folder showed, in this process.
Opened openWindow(const QString &folder)
{
    ts::FakeClock clock;
    ts::FakeDialogs dialogs;
    Opened opened;
    {
        TForm1 window(folder, Services{&clock, &dialogs, nullptr});
        window.completeStartUp();
        window.show();
        opened.pages = window.PageControl1->count();
        opened.runCounter = window.edtStartRC->text();
    }
    opened.errors = dialogs.errors;
    return opened;
}

// The child's side: opens the window and prints what it showed.
int childMain(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const Opened opened = openWindow(QString::fromLocal8Bit(argv[2]));
    QTextStream out(stdout);
    for (const QString &error : opened.errors)
        out << "error\t" << QString(error).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    out << "pages\t" << opened.pages << '\n' << "counter\t" << opened.runCounter << '\n';
    return 0;
}

} // namespace

class TestReliabilityFiles : public QObject
{
    Q_OBJECT

private:
    // A fixture with enough rows for the file to have many pages, written in
    // one transaction; every case works on a copy of its file.
    static std::unique_ptr<ts::Fixture> filledFixture()
    {
        QList<ts::Question> questions;
        QList<ts::Answer> answers;
        for (int id = 1; id <= 60; ++id) {
            ts::Question question = ts::question(id);
            question.quest = QStringLiteral("問題文").repeated(40) + QString::number(id);
            questions.append(question);
            answers.append({id, id % 3 == 0 ? 1 : 0});
        }
        auto fixture = std::make_unique<ts::Fixture>();
        fixture->exec(QStringLiteral("BEGIN"));
        fixture->addQuestions(questions);
        fixture->addAnswers(answers);
        fixture->exec(QStringLiteral("COMMIT"));
        return fixture;
    }

    // Copies the fixture's file into folder as brenquil.db, optionally after
    // the program's first use (write-ahead-log mode).
    static QString copyInto(const ts::Fixture &fixture, const QString &folder, bool usedBefore)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("brenquil.db"));
        QFile::copy(fixture.databasePath(), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (usedBefore)
            runOn(path, {QStringLiteral("PRAGMA journal_mode=WAL")});
        return path;
    }

    static void overwritePage(const QString &path, int page)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(qint64(page - 1) * 4096));
        file.write(QByteArray(4096, char(0xA5)));
    }

    // Opens a window on folder in a child process without root's rights.
    static Opened openWindowUnprivileged(const QString &folder)
    {
        bool ok = false;
        const QString output = ts::runUnprivileged({QStringLiteral("--open-window"), folder}, &ok);
        Opened opened;
        if (!ok) {
            opened.errors.append(output);
            return opened;
        }
        for (const QString &line : output.split(QLatin1Char('\n'))) {
            const QString value = line.section(QLatin1Char('\t'), 1);
            if (line.startsWith(QLatin1String("error\t")))
                opened.errors.append(value);
            else if (line.startsWith(QLatin1String("pages\t")))
                opened.pages = value.toInt();
            else if (line.startsWith(QLatin1String("counter\t")))
                opened.runCounter = value;
        }
        return opened;
    }

    std::unique_ptr<ts::Fixture> m_fixture;

private slots:
    void initTestCase() { m_fixture = filledFixture(); }

    void damagedDatabaseIsReportedAndLeftAlone_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("usedBefore");
        QTest::addColumn<QString>("message");
        const QString unreadable = QStringLiteral("を読めません。壊れているか、データベースではありません");
        QTest::newRow("missing") << Damage::Missing << false << QStringLiteral("を開けません。ファイルがありません");
        QTest::newRow("empty file") << Damage::Empty << false
                                    << QStringLiteral("は Brenquil のデータベースではありません");
        QTest::newRow("text file") << Damage::Text << false << unreadable;
        QTest::newRow("another program's database")
            << Damage::ForeignDatabase << false << QStringLiteral("は Brenquil のデータベースではありません");
        QTest::newRow("cut short, never opened") << Damage::Truncated << false << unreadable;
        // Where the cut is found first depends on the pages it took away.
        QTest::newRow("cut short, used before") << Damage::Truncated << true << QStringLiteral("壊れて");
        QTest::newRow("garbage in an index page, never opened") << Damage::IndexPageGarbage << false << unreadable;
        QTest::newRow("garbage in the questions' first page, used before")
            << Damage::TablePageGarbage << true << unreadable;
    }

    void damagedDatabaseIsReportedAndLeftAlone()
    {
        QFETCH(Damage, damage);
        QFETCH(bool, usedBefore);
        QFETCH(QString, message);
        const std::unique_ptr<ts::Fixture> &fixture = m_fixture;
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("brenquil.db"));
        switch (damage) {
        case Damage::Missing:
            break;
        case Damage::Empty: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            break;
        }
        case Damage::Text: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Brenquil の学習記録\nこれはメモです。\n");
            break;
        }
        case Damage::ForeignDatabase:
            runOn(path, {QStringLiteral("CREATE TABLE notes (text TEXT)"),
                         QStringLiteral("INSERT INTO notes VALUES ('memo')")});
            break;
        case Damage::Truncated: {
            copyInto(*fixture, folder.path(), usedBefore);
            QFile file(path);
            QVERIFY(file.size() > 8 * 4096);
            QVERIFY(file.resize(file.size() / 2));
            break;
        }
        case Damage::IndexPageGarbage:
            copyInto(*fixture, folder.path(), usedBefore);
            overwritePage(path, fixture->scalar(QStringLiteral(
                                    "SELECT rootpage FROM sqlite_master WHERE name = 'qbrecord_day'")).toInt());
            break;
        case Damage::TablePageGarbage:
            copyInto(*fixture, folder.path(), usedBefore);
            overwritePage(path, fixture->scalar(QStringLiteral(
                                    "SELECT rootpage FROM sqlite_master WHERE name = 'QBANK'")).toInt());
            break;
        }
        const bool existed = QFile::exists(path);
        const QByteArray before = contents(path);

        const Opened opened = openWindow(folder.path());
        QCOMPARE(opened.errors.size(), 1);
        QVERIFY2(opened.errors.first().contains(message), qPrintable(opened.errors.first()));
        QCOMPARE(opened.pages, 11);
        QCOMPARE(opened.runCounter, QString()); // start-up stopped before the run was logged

        QCOMPARE(QFile::exists(path), existed);
        QVERIFY2(contents(path) == before, "the damaged file was written to");
    }

    void damageDeeperInTheFileStopsTheFirstHandlerThatNeedsIt()
    {
        QTemporaryDir folder;
        const QString path = copyInto(*m_fixture, folder.path(), true);
        // The page with the last questions (the last leaf in tree order).
        const int page = m_fixture->scalar(QStringLiteral(
            "SELECT pageno FROM dbstat WHERE name = 'QBANK' AND pagetype = 'leaf' ORDER BY path DESC LIMIT 1")).toInt();
        QVERIFY(page > 1);
        overwritePage(path, page);
        const auto pageBytes = [&] { return contents(path).mid((page - 1) * 4096, 4096); };
        const QByteArray before = pageBytes();

        ts::FakeClock clock;
        ts::FakeDialogs dialogs;
        {
            TForm1 window(folder.path(), Services{&clock, &dialogs, nullptr});
            window.completeStartUp();
            QVERIFY(dialogs.errors.isEmpty()); // start-up does not need that page
            window.PageControl1->setCurrentIndex(1);
            window.Button5Click();
            QCOMPARE(window.dbeID->text(), QStringLiteral("60"));
            window.cbxAns->setCurrentIndex(0);
            window.Button1Click();
            QCOMPARE(dialogs.errors.size(), 1);
            QVERIFY2(dialogs.errors.first().contains(QStringLiteral("データベースが壊れています")),
                     qPrintable(dialogs.errors.first()));
            QCOMPARE(window.edtAnsRC->text(), QStringLiteral("60")); // no history row for it
        }
        QVERIFY2(pageBytes() == before, "the damaged page was written to");
    }

    void readOnlyOrUnreadableDatabaseIsReportedAndLeftAlone_data()
    {
        QTest::addColumn<bool>("usedBefore");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("message");
        const QString notWritable = QStringLiteral("に書き込めません。ファイルとフォルダーに書き込みできるか確かめてください");
        QTest::newRow("read-only file, never opened") << false << 0444 << 0777 << notWritable;
        QTest::newRow("read-only file, used before") << true << 0444 << 0777 << notWritable;
        QTest::newRow("read-only folder, never opened") << false << 0666 << 0555 << notWritable;
        QTest::newRow("read-only folder, used before") << true << 0666 << 0555 << notWritable;
        QTest::newRow("unreadable file") << true << 0000 << 0777 << QStringLiteral("を開けません");
    }

    void readOnlyOrUnreadableDatabaseIsReportedAndLeftAlone()
    {
        QFETCH(bool, usedBefore);
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = copyInto(*m_fixture, folder.path(), usedBefore);
        const QByteArray before = contents(path);
        QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
        QCOMPARE(chmod(QFile::encodeName(folder.path()).constData(), mode_t(folderMode)), 0);

        const Opened opened = openWindowUnprivileged(folder.path());

        chmod(QFile::encodeName(folder.path()).constData(), 0755);
        chmod(QFile::encodeName(path).constData(), 0644);
        QCOMPARE(opened.errors.size(), 1);
        QVERIFY2(opened.errors.first().contains(message), qPrintable(opened.errors.first()));
        QVERIFY2(opened.errors.first().contains(path), qPrintable(opened.errors.first()));
        QCOMPARE(opened.pages, 11);
        QCOMPARE(opened.runCounter, QString());
        QVERIFY2(contents(path) == before, "the file was written to");
    }

    void databaseLockedByAnotherProgram()
    {
        // Long enough that a second wait could not hide in the time a
        // start-up takes besides.
        constexpr int kWait = 2000;
        const ts::ShortBusyTimeout wait(kWait);
        QTemporaryDir folder;
        const QString path = copyInto(*m_fixture, folder.path(), true);
        {
            // Another program holds the file locked while it writes.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery query(other);
            QVERIFY(query.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
            QVERIFY(query.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(query.exec(QStringLiteral(
                "INSERT INTO \"qbank:gcount\" (START_DATE_TIME) VALUES ('2023-09-30 10:00:00')")));

            QElapsedTimer waited;
            waited.start();
            const Opened opened = openWindow(folder.path());
            // The file is tried once: one wait for the lock, not one before
            // the window appears and another before the error box. Each wait
            // lasts the whole busy timeout, so two never take less than two.
            QVERIFY2(waited.elapsed() >= kWait && waited.elapsed() < 2 * kWait,
                     qPrintable(QString::number(waited.elapsed())));
            QCOMPARE(opened.errors.size(), 1);
            QVERIFY2(opened.errors.first().contains(QStringLiteral("は別のプログラムが使用中のため開けません")),
                     qPrintable(opened.errors.first()));
            QCOMPARE(opened.pages, 11);
            QCOMPARE(opened.runCounter, QString());

            QVERIFY(query.exec(QStringLiteral("COMMIT")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));

        // Once the other program is done, nothing of its work is lost.
        const Opened after = openWindow(folder.path());
        QVERIFY2(after.errors.isEmpty(), qPrintable(after.errors.join('\n')));
        QCOMPARE(after.runCounter, QStringLiteral("2"));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--open-window") == 0)
        return childMain(argc, argv);
    QApplication app(argc, argv);
    TestReliabilityFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_reliability_files.moc"
