// Ends that do not come through the window: a logout or shutdown (SIGTERM),
// a closed terminal (SIGHUP), Ctrl+C (SIGINT) and a display that goes away.
// The program runs as a child process (this test program started again with
// --run FOLDER), set up as the program's entry sets itself up; the test waits
// until its run is logged, ends it from outside, and reads the usage log.
#include "support/testsupport.h"

#include "app/session_end.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Error boxes go to standard error: nobody clicks them in the child.
class PrintedDialogs : public Dialogs
{
public:
    void showError(QWidget *, const QString &message) override
    {
        std::fprintf(stderr, "error box: %s\n", qPrintable(message));
    }
    void showMessage(QWidget *, const QString &message) override
    {
        std::fprintf(stderr, "message box: %s\n", qPrintable(message));
    }
};

// The child's side: the program's entry, with dialogs that print. Prints
// "started" once the run is logged.
int childMain(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenquil"));
    sessionend::closeOnTerminationSignals();
    PrintedDialogs dialogs;
    int status = 0;
    {
        TForm1 form(QString::fromLocal8Bit(argv[2]), Services{nullptr, &dialogs, nullptr});
        form.show();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &form, [&] {
            if (form.runRowId >= 0) {
                poll.stop();
                std::printf("started\n");
                std::fflush(stdout);
            }
        });
        poll.start(20);
        status = app.exec();
    }
    return status;
}

struct UsageRow
{
    QVariant end;
    QVariant seconds;
};

QList<UsageRow> usageRows(const ts::Fixture &fixture)
{
    QList<UsageRow> rows;
    for (const QVariantList &row :
         fixture.rows(QStringLiteral("SELECT END_DATE_TIME, STUDY_SEC FROM \"qbank:gcount\" ORDER BY rowid")))
        rows.append({row.value(0), row.value(1)});
    return rows;
}

} // namespace

class TestReliabilityEnding : public QObject
{
    Q_OBJECT

private:
    // Starts the child on the fixture's folder and waits for its run to be logged.
    static bool startChild(QProcess &child, const ts::Fixture &fixture, const QProcessEnvironment &environment)
    {
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--run"), fixture.folder()});
        child.setProcessEnvironment(environment);
        child.start();
        if (!child.waitForStarted(10000))
            return false;
        QByteArray output;
        while (!output.contains("started\n")) {
            if (!child.waitForReadyRead(30000))
                return false;
            output += child.readAllStandardOutput();
        }
        return true;
    }

private slots:
    void signalEndsTheRunAsAClose_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM (logout, shutdown)") << int(SIGTERM);
        QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
        QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    }

    void signalEndsTheRunAsAClose()
    {
        QFETCH(int, signal);
        ts::Fixture fixture({ts::question(1)});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess child;
        QVERIFY(startChild(child, fixture, environment));
        QCOMPARE(usageRows(fixture).size(), 1);
        QVERIFY(!usageRows(fixture).first().end.isValid()); // the run is open

        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QList<UsageRow> rows = usageRows(fixture);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().end.isValid());
        QVERIFY(rows.first().seconds.isValid());
        QVERIFY2(!child.readAllStandardError().contains("error box"), "the shutdown failed");
    }

    void lostDisplayEndsTheRunAsAClose()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed (apt-get install xvfb)");
        // A display number of this test's own.
        const QString display = QStringLiteral(":%1").arg(200 + QCoreApplication::applicationPid() % 700);
        QProcess server;
        server.start(xvfb, {display, QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x1024x24")});
        QVERIFY(server.waitForStarted(10000));
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display.mid(1));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);

        ts::Fixture fixture({ts::question(1)});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        QProcess child;
        QVERIFY(startChild(child, fixture, environment));

        server.kill(); // the display goes away, as at a logout that ends the X server
        server.waitForFinished(10000);
        QVERIFY(child.waitForFinished(30000));
        // Qt's display plugin ends the program with exit(1); the run is
        // completed all the same, once.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const QList<UsageRow> rows = usageRows(fixture);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().end.isValid());
        QVERIFY(rows.first().seconds.isValid());
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(!errors.contains("Brenquil:") && !errors.contains("error box"), errors.constData());
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--run") == 0)
        return childMain(argc, argv);
    QApplication app(argc, argv);
    TestReliabilityEnding test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_reliability_ending.moc"
