/*
 * Names the hidden temporary databases a build writes beside its output, removes the one being
 * written and its journal when a signal arrives, and sweeps a folder for temporaries left by
 * processes that have ended. The process id and serial in each name tell the sweep whose file it
 * is. removeTemporaryOnInterrupt installs the handler once, and setTemporaryToRemoveOnInterrupt
 * changes its target. The handler and the setter share the path buffers and g_armed, which is
 * cleared before the buffers change and set after.
 */
#include "bankbuild/temporary_files.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <signal.h>
#include <unistd.h>

namespace bankbuild {

namespace {

const char *const kSuffix = ".bankbuild-tmp";
const char *const kJournalSuffix = "-journal";

// The path an interrupt removes, kept where a signal handler on any thread may
// read it: the handler only looks at the buffers while `g_armed` is set, and
// they are only written while it is clear.
constexpr std::size_t kPathCapacity = 8192;
char g_temporary[kPathCapacity];
char g_journal[kPathCapacity];
std::atomic<bool> g_armed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only use lock-free atomics");

// Only unlink, signal and raise are called, which POSIX lists for use in signal handlers; when
// nothing is armed no file is touched, and a missing journal only makes its unlink fail.
extern "C" void removeTemporaryAndEnd(int signalNumber)
{
    if (g_armed) {
        ::unlink(g_temporary);
        ::unlink(g_journal);
    }
    // The signal is blocked while its handler runs; it ends the process by
    // default as soon as the handler returns.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Signal 0 tests that the process exists without sending anything, and EPERM means it exists under
// another user; a pid that does not fit pid_t counts as not running.
bool processIsRunning(qint64 pid)
{
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Compares with the 16-byte SQLite file header, NUL included; a file that cannot be opened is
// kept.
bool isEmptyOrSqlite(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16);
}

} // namespace

// The serial keeps two calls in one process apart: output "/bank/q.db" in process 1234 first gives
// "/bank/.q.db.1234-0.bankbuild-tmp".
QString temporaryDatabasePath(const QString &outputPath)
{
    static QAtomicInt serial;
    const QFileInfo output(outputPath);
    return output.absoluteDir().filePath(QStringLiteral(".%1.%2-%3%4")
                                             .arg(output.fileName())
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(serial.fetchAndAddRelaxed(1))
                                             .arg(QString::fromLatin1(kSuffix)));
}

QStringList removeLeftoverTemporaries(const QString &folder)
{
    // Group 1 is the pid, at most 18 digits so it fits qint64; group 2 is the journal suffix when
    // present.
    static const QRegularExpression name(QStringLiteral("^\\..+\\.(\\d{1,18})-\\d+%1(%2)?$")
                                             .arg(QRegularExpression::escape(QString::fromLatin1(kSuffix)),
                                                  QString::fromLatin1(kJournalSuffix)));
    QStringList removed;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QString &entry : entries) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        // Files of this process may still be open, so they stay.
        if (pid == QCoreApplication::applicationPid() || processIsRunning(pid))
            continue;
        const QString path = dir.filePath(entry);
        const bool journal = !match.captured(2).isEmpty();
        // Journals go without a look; a database goes only when empty or SQLite, so other files
        // with a matching name stay.
        if (!journal && !isEmptyOrSqlite(path))
            continue;
        if (QFile::remove(path))
            removed << entry;
    }
    return removed;
}

void removeTemporaryOnInterrupt()
{
    struct sigaction action;
    // Zeroed flags mean no SA_RESTART, and the empty mask blocks no further signals during the
    // handler.
    std::memset(&action, 0, sizeof action);
    action.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
}

void setTemporaryToRemoveOnInterrupt(const QString &path)
{
    // Disarming first keeps the handler from reading a half-copied path.
    g_armed = false;
    const QByteArray temporary = QFile::encodeName(path);
    const QByteArray journal = temporary + kJournalSuffix;
    // The limit counts the journal path, the longer one, plus the terminating NUL that the copies
    // below include.
    if (path.isEmpty() || std::size_t(journal.size()) >= kPathCapacity)
        return;
    std::memcpy(g_temporary, temporary.constData(), std::size_t(temporary.size()) + 1);
    std::memcpy(g_journal, journal.constData(), std::size_t(journal.size()) + 1);
    g_armed = true;
}

} // namespace bankbuild
