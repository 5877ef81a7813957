// The crash test: starts crashloop on a copy of a question bank again and
// again, kills it with SIGKILL at random moments and checks after every kill
// that the file is intact and that every answer, check mark and usage-log row
// the killed process had reported as done is stored.
//
//   crashrun --crashloop PATH --bank BANK.db --work DIR [--kills N] [--seed S]
//
// A quarter of the kills fall at a random moment of the start-up (5 ms after
// the launch up to a little past the time start-up usually takes, so some
// hit the writing of the usage-log row), the others 5-150 ms after the
// start-up reported its usage-log row (while answering). Every fourth round runs two copies on the same file at once.
// Every third round of one copy the process kills itself between two of the
// writes of one answer instead (crashloop --die-between), where a kill from
// outside seldom falls.
// At the end one more run answers a few questions and closes normally.
// The last line reads "RESULT tried=… survived=… lost=… damaged=…".
// Exit codes: 0 nothing lost or damaged, 1 findings, 2 usage or set-up error.
#include "ledger.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Options
{
    QString crashloop;
    QString bank;
    QString work;
    int kills = 200;
    quint32 seed = 20231015;
};

bool parse(const QStringList &args, Options &options)
{
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &name = args.at(i);
        const QString &value = args.at(i + 1);
        bool ok = true;
        if (name == QLatin1String("--crashloop"))
            options.crashloop = value;
        else if (name == QLatin1String("--bank"))
            options.bank = value;
        else if (name == QLatin1String("--work"))
            options.work = value;
        else if (name == QLatin1String("--kills"))
            options.kills = value.toInt(&ok);
        else if (name == QLatin1String("--seed"))
            options.seed = value.toUInt(&ok);
        else
            return false;
        if (!ok)
            return false;
    }
    return args.size() % 2 == 1 && !options.crashloop.isEmpty() && !options.bank.isEmpty() &&
           !options.work.isEmpty() && options.kills > 0;
}

// A running crashloop and when it is to be killed.
struct Child
{
    crash::Process process;
    pid_t pid = -1;
    int output = -1;
    QByteArray pending;
    bool killAfterStart = false;
    int delayMs = 0;
    int dieBetween = 0; // the statement after which it kills itself; 0 none
    qint64 killAtMs = -1; // on the run's clock; -1 not yet known
    qint64 startedAtMs = -1;
    bool sentKill = false;
    bool reaped = false;
    bool hung = false;
};

pid_t launch(const QStringList &arguments, int *readEnd, const QString &errorLog)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    QList<QByteArray> encoded;
    for (const QString &argument : arguments)
        encoded.append(QFile::encodeName(argument));
    const QByteArray log = QFile::encodeName(errorLog);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        const int err = open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char *> argv;
        for (QByteArray &argument : encoded)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    *readEnd = fds[0];
    return pid;
}

void takeLines(Child &child, bool final)
{
    int newline;
    while ((newline = child.pending.indexOf('\n')) >= 0) {
        child.process.lines.append(QString::fromUtf8(child.pending.left(newline)));
        child.pending.remove(0, newline + 1);
    }
    if (final)
        child.pending.clear(); // a line cut off by the kill tells nothing
}

// Runs the children until each has been killed (or ended on its own).
void runRound(QList<Child> &children, qint64 hangMs)
{
    QElapsedTimer clock;
    clock.start();
    for (Child &child : children) {
        if (!child.killAfterStart)
            child.killAtMs = child.delayMs;
    }
    for (;;) {
        std::vector<pollfd> fds;
        for (const Child &child : children) {
            if (child.output >= 0)
                fds.push_back({child.output, POLLIN, 0});
        }
        if (fds.empty())
            break;
        poll(fds.data(), fds.size(), 1);
        for (Child &child : children) {
            if (child.output < 0)
                continue;
            char buffer[4096];
            ssize_t got;
            while ((got = read(child.output, buffer, sizeof buffer)) > 0)
                child.pending.append(buffer, static_cast<int>(got));
            const bool closed = got == 0;
            takeLines(child, closed);
            if (child.startedAtMs < 0 && child.process.started()) {
                child.startedAtMs = clock.elapsed();
                if (child.killAfterStart)
                    child.killAtMs = child.startedAtMs + child.delayMs;
            }
            const qint64 now = clock.elapsed();
            if (!child.sentKill && ((child.killAtMs >= 0 && now >= child.killAtMs) || now > hangMs)) {
                child.hung = child.killAtMs < 0 || now < child.killAtMs;
                kill(child.pid, SIGKILL);
                child.sentKill = true;
            }
            if (closed) {
                close(child.output);
                child.output = -1;
            }
        }
    }
    for (Child &child : children) {
        int status = 0;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        child.process.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        child.process.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        child.reaped = true;
    }
}

void printFindings(const char *when, const crash::Findings &findings)
{
    std::printf("%s: integrity %s\n", when, qPrintable(findings.integrity));
    int shown = 0;
    for (const QString &line : findings.lost + findings.wrong) {
        if (++shown > 10) {
            std::printf("  …\n");
            break;
        }
        std::printf("  %s\n", qPrintable(line));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), options)) {
        std::fprintf(stderr, "usage: crashrun --crashloop PATH --bank BANK.db --work DIR [--kills N] [--seed S]\n");
        return 2;
    }
    const QDir work(options.work);
    const QString database = work.filePath(QStringLiteral("brenquil.db"));
    if (!work.mkpath(QStringLiteral(".")) || QFile::exists(database) || !QFile::copy(options.bank, database)) {
        std::fprintf(stderr, "crashrun: cannot copy %s into the empty folder %s\n", qPrintable(options.bank),
                     qPrintable(options.work));
        return 2;
    }
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString errorLog = work.filePath(QStringLiteral("crashloop.stderr"));

    QRandomGenerator random(options.seed);
    const QDateTime base(QDate(2023, 1, 1), QTime(8, 0));
    QList<crash::Process> history;
    int launched = 0, kills = 0, killsInStartup = 0, killsBetween = 0, survived = 0, lost = 0, damaged = 0,
        failures = 0;
    int pairRounds = 0;
    qint64 startupMs = 150; // the last start-up's length, for the kills inside start-up
    QElapsedTimer total;
    total.start();

    for (int round = 0; kills < options.kills; ++round) {
        const bool pair = round % 4 == 3;
        pairRounds += pair ? 1 : 0;
        QList<Child> children;
        for (int copy = 0; copy < (pair ? 2 : 1); ++copy) {
            Child child;
            child.process.round = round;
            child.process.start = base.addDays(launched);
            child.killAfterStart = random.bounded(4) != 0;
            child.delayMs = child.killAfterStart ? 5 + static_cast<int>(random.bounded(146))
                                                 : 5 + static_cast<int>(random.bounded(static_cast<int>(startupMs) + 20));
            QStringList arguments{options.crashloop, options.work, QStringLiteral("--start"),
                                  child.process.start.toString(Qt::ISODate), QStringLiteral("--marks"),
                                  QStringLiteral("--seed"), QString::number(random.generate())};
            if (!pair && round % 3 == 1) {
                // It dies by itself; the kill from outside only ends a hang.
                child.dieBetween = 1 + static_cast<int>(random.bounded(3));
                child.killAfterStart = true;
                child.delayMs = 20000;
                arguments << QStringLiteral("--die-between") << QString::number(child.dieBetween);
            }
            child.pid = launch(arguments, &child.output, errorLog);
            if (child.pid < 0) {
                std::fprintf(stderr, "crashrun: cannot start %s\n", qPrintable(options.crashloop));
                return 2;
            }
            ++launched;
            children.append(child);
        }
        runRound(children, 30000);
        bool roundFailed = false;
        for (const Child &child : std::as_const(children)) {
            if (child.startedAtMs > 0 && !pair)
                startupMs = child.startedAtMs;
            history.append(child.process);
            const bool died = child.dieBetween == 0 ||
                              (!child.sentKill && !child.process.lines.isEmpty() &&
                               child.process.lines.last().startsWith(QLatin1String("dying ")));
            if (child.process.killed && !child.hung && died) {
                ++kills;
                killsInStartup += child.process.started() ? 0 : 1;
                killsBetween += child.dieBetween > 0 ? 1 : 0;
            } else if (!died) {
                roundFailed = true;
                ++failures;
                std::printf("round %d: the run of %s did not die after statement %d of an answer\n", round,
                            qPrintable(child.process.start.toString(Qt::ISODate)), child.dieBetween);
                for (const QString &line : child.process.lines)
                    std::printf("  | %s\n", qPrintable(line));
            } else {
                roundFailed = true;
                ++failures;
                std::printf("round %d: the run of %s %s\n", round, qPrintable(child.process.start.toString(Qt::ISODate)),
                            child.hung ? "hung in start-up" : "ended before it was killed");
                for (const QString &line : child.process.lines)
                    std::printf("  | %s\n", qPrintable(line));
            }
        }
        const crash::Findings findings = crash::check(database, history, true);
        const int killedThisRound = static_cast<int>(std::count_if(
            children.cbegin(), children.cend(), [](const Child &c) { return c.process.killed && !c.hung; }));
        if (!findings.clean() || roundFailed) {
            for (const Child &child : std::as_const(children)) {
                if (child.dieBetween > 0)
                    std::printf("round %d: killed itself after statement %d of an answer\n", round, child.dieBetween);
            }
        }
        if (findings.clean() && !roundFailed) {
            survived += killedThisRound;
        } else {
            lost += static_cast<int>(findings.lost.size());
            damaged += findings.integrity == QLatin1String("ok") ? 0 : 1;
            printFindings(qPrintable(QStringLiteral("after round %1").arg(round)), findings);
            if (findings.integrity != QLatin1String("ok"))
                break; // a damaged file makes every later finding meaningless
        }
    }

    // One last run on the same file answers a few questions and closes.
    QList<Child> last(1);
    last[0].process.round = history.isEmpty() ? 0 : history.last().round + 1;
    last[0].process.start = base.addDays(launched++);
    last[0].killAfterStart = true;
    last[0].delayMs = 60000;
    last[0].pid = launch({options.crashloop, options.work, QStringLiteral("--start"),
                          last[0].process.start.toString(Qt::ISODate), QStringLiteral("--marks"),
                          QStringLiteral("--answers"), QStringLiteral("5")},
                         &last[0].output, errorLog);
    runRound(last, 60000);
    history.append(last[0].process);
    const bool lastEnded = last[0].process.exitCode == 0 && !last[0].process.lines.isEmpty() &&
                           last[0].process.lines.last().startsWith(QLatin1String("ended "));
    if (!lastEnded) {
        ++failures;
        std::printf("the closing run did not end normally (exit %d)\n", last[0].process.exitCode);
        for (const QString &line : last[0].process.lines)
            std::printf("  | %s\n", qPrintable(line));
    }

    const crash::Findings final = crash::check(database, history, false);
    if (!final.clean())
        printFindings("final check", final);
    lost = qMax(lost, static_cast<int>(final.lost.size()));
    damaged += final.integrity == QLatin1String("ok") ? 0 : 1;

    int answered = 0, marked = 0, startedRuns = 0;
    for (const crash::Process &process : std::as_const(history)) {
        startedRuns += process.started() ? 1 : 0;
        for (const QString &line : process.lines) {
            answered += line.startsWith(QLatin1String("answered ")) ? 1 : 0;
            marked += line.startsWith(QLatin1String("marked ")) ? 1 : 0;
        }
    }
    std::printf("crash loop: %d runs (%d rounds with two copies at once), %d killed: %d in start-up, %d while"
                " answering (%d of them between the writes of one answer); %.1f s\n",
                launched, pairRounds, kills, killsInStartup, kills - killsInStartup, killsBetween,
                total.elapsed() / 1000.0);
    std::printf("reported done: %d answers, %d check marks, %d started runs\n", answered, marked, startedRuns);
    std::printf("stored: %d history rows, %d usage-log rows (one per start: %d runs got through start-up,"
                " %d were launched)\n",
                final.historyRows, final.usageRows, startedRuns, launched);
    std::printf("final check: integrity %s, %d answers missing, %d unexplained values, closing run %s\n",
                qPrintable(final.integrity), static_cast<int>(final.lost.size()),
                static_cast<int>(final.wrong.size()), lastEnded ? "ended normally" : "FAILED");
    std::printf("RESULT tried=%d survived=%d lost=%d damaged=%d\n", kills, survived, lost, damaged);
    std::fflush(stdout);
    const bool good = lost == 0 && damaged == 0 && failures == 0 && final.clean() && survived == kills;
    return good ? 0 : 1;
}
