// A build interrupted while it writes leaves no temporary database behind; one
// left by a killed build is removed by the next run, and nothing else is.
#include "bankbuild_fixture.h"
#include "db/schema.h"

#include <QFileSystemWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <signal.h>

using namespace bankfixture;

class TestBankBuildInterrupt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void interruptedBuildLeavesNothing_data();
    void interruptedBuildLeavesNothing();
    void nextRunRemovesWhatAKilledBuildLeft();

private:
    QTemporaryDir m_source;
};

namespace {

const QString kTemporaryMark = QStringLiteral(".bankbuild-tmp");

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList temporariesIn(const QString &folder)
{
    return filesIn(folder).filter(kTemporaryMark);
}

// Starts the builder on `source` and sends it `signalNumber` as soon as its
// temporary database appears in `outputFolder`. The builder is stopped while
// that is checked, so it cannot finish in between. Returns false when the
// build ended before it could be interrupted.
bool interruptWhileWriting(QProcess &process, const QString &source, const QString &output, int signalNumber)
{
    const QString folder = QFileInfo(output).absolutePath();
    QFileSystemWatcher watcher({folder});
    bool sent = false;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &process, [&] {
        const pid_t pid = pid_t(process.processId());
        if (sent || pid <= 0)
            return;
        ::kill(pid, SIGSTOP);
        if (!temporariesIn(folder).isEmpty()) {
            ::kill(pid, signalNumber);
            sent = true;
        }
        ::kill(pid, SIGCONT);
    });
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(BRENQUIL_BANKBUILD), {QStringLiteral("--quiet"), source, output});
    if (!finished.wait(240000))
        return false;
    return sent;
}

} // namespace

// A bank large enough that writing it takes a while.
void TestBankBuildInterrupt::initTestCase()
{
    QString text;
    const QString explanation = QStringLiteral("解説の文章である。").repeated(200);
    const int exams = int(db::examNames().size());
    for (int i = 0; i < 3000; ++i) {
        text += validRecord(i + 1, i / exams + 1)
                    .replace(QStringLiteral("2022年クオリム1"), db::examNames().at(i % exams))
                    .replace(QStringLiteral("  解説\n"), QStringLiteral("  %1\n").arg(explanation))
                + QStringLiteral("\n");
    }
    writeSource(m_source.path(), {{QStringLiteral("questions/q.txt"), text.toUtf8()}});
}

void TestBankBuildInterrupt::interruptedBuildLeavesNothing_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestBankBuildInterrupt::interruptedBuildLeavesNothing()
{
    QFETCH(int, signalNumber);
    QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("bank.db"));
    QProcess process;
    QVERIFY2(interruptWhileWriting(process, m_source.path(), output, signalNumber),
             "the build ended before it was interrupted");
    // The builder ends by the signal itself, as if it had not handled it.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(filesIn(out.path()), QStringList());
}

void TestBankBuildInterrupt::nextRunRemovesWhatAKilledBuildLeft()
{
    QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("bank.db"));
    QProcess killed;
    QVERIFY2(interruptWhileWriting(killed, m_source.path(), output, SIGKILL),
             "the build ended before it was killed");
    const QStringList leftovers = temporariesIn(out.path());
    QVERIFY(!leftovers.isEmpty());

    // Files the next run must keep: a temporary of a running build (this
    // test's process), a file of that name that is no database, and others.
    const qint64 running = QCoreApplication::applicationPid();
    const qint64 ended = killed.processId();
    const QMap<QString, QByteArray> kept = {
        {QStringLiteral(".bank.db.%1-7.bankbuild-tmp").arg(running), QByteArray("SQLite format 3\0", 16)},
        {QStringLiteral(".notes.txt.%1-0.bankbuild-tmp").arg(ended), QByteArray("my notes")},
        {QStringLiteral(".bank.db.Ab12Cd"), QByteArray()},
        {QStringLiteral("notes.txt"), QByteArray("my notes")},
    };
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        QFile file(out.filePath(it.key()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }

    QProcess next;
    next.start(QStringLiteral(BRENQUIL_BANKBUILD), {QStringLiteral("--quiet"), m_source.path(), output});
    QVERIFY(next.waitForFinished(240000));
    QCOMPARE(next.exitCode(), 0);
    const QString err = QString::fromUtf8(next.readAllStandardError());
    for (const QString &leftover : leftovers) {
        QVERIFY2(err.contains(QStringLiteral("bankbuild: 中断されたビルドが残した一時ファイル %1 を削除しました")
                                  .arg(leftover)),
                 qPrintable(err));
    }
    QStringList expected = kept.keys();
    expected << QStringLiteral("bank.db");
    expected.sort();
    QCOMPARE(filesIn(out.path()), expected);
}

QTEST_MAIN(TestBankBuildInterrupt)
#include "test_bankbuild_interrupt.moc"
