/*
 * Writes, lists, prunes and restores backups of the study database, each a file named after the
 * second it was taken. write copies the open database with SQLite's online backup API into a
 * ".partial" file, syncs and checks it, and only then renames it to its final name. writeDaily
 * writes at most once per calendar day and prunes afterwards. list parses the names back into
 * times, and toRemove keeps the newest daily backups and older weekly ones. restore checks the
 * chosen backup, keeps what is in place, and swaps the backup in under a temporary name while the
 * database is closed.
 */
#include "db/backup.h"

#include "db/database.h"
#include "db/error.h"
#include "db/files.h"
#include "db/stale_log.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <sqlite3.h>

namespace db::backup {

namespace {

const char *const kNameFormat = "yyyy-MM-dd_HH-mm-ss";
// Group 1 is the time in kNameFormat; group 2 is the optional "-N" that freeName adds for a
// further backup within the same second.
const char *const kNamePattern = R"(^brenquil-(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2})(-\d+)?\.db$)";
// A backup being written; a run killed meanwhile leaves one behind.
const char *const kUnfinished = ".partial";

// quick_check(1) stops at the first problem, so its single row is either "ok" or one error
// message.
const char *const kCheck = "PRAGMA quick_check(1)";
// This query fails on a file without the answer table, which is how answersIn and restore tell a
// study file from other databases.
const char *const kAnswers = "SELECT count(*) FROM \"qbank:qbrecord\"";
// The copy keeps the source's header, which marks a file in write-ahead-log
// mode; a backup is a plain file that reads without files beside it.
const char *const kPlainJournal = "PRAGMA journal_mode=DELETE";

QString uri(const QString &path, const char *mode)
{
    // A file: URL percent-encodes the path and carries mode=ro or mode=rwc as its query; it needs
    // SQLITE_OPEN_URI.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=%1").arg(QLatin1String(mode)));
    return url.toString(QUrl::FullyEncoded);
}

// A connection of its own to a file other than the open study file.
class Connection
{
public:
    Connection(const QString &path, const char *mode)
    {
        // The flags agree with the URI's mode: "ro" opens read-only, and any other mode opens
        // read-write, creating the file if it is missing.
        const int flags = qstrcmp(mode, "ro") == 0 ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // sqlite3_open_v2 returns a handle that holds the error message even when the open fails,
        // unless memory runs out; the destructor closes it in every case.
        m_code = sqlite3_open_v2(uri(path, mode).toUtf8().constData(), &m_connection, flags | SQLITE_OPEN_URI, nullptr);
    }
    ~Connection() { sqlite3_close_v2(m_connection); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *get() const { return m_connection; }
    bool opened() const { return m_code == SQLITE_OK; }
    QString error() const { return engineMessage(sqlite3_errcode(m_connection), QString::fromUtf8(sqlite3_errmsg(m_connection))); }
    // The first column of the first row as text; empty with *ok false when the statement fails.
    QString scalar(const char *text, bool *ok) const
    {
        sqlite3_stmt *statement = nullptr;
        QString value;
        *ok = opened() && sqlite3_prepare_v2(m_connection, text, -1, &statement, nullptr) == SQLITE_OK;
        if (*ok) {
            const int code = sqlite3_step(statement);
            *ok = code == SQLITE_ROW || code == SQLITE_DONE;
            if (code == SQLITE_ROW)
                value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3 *m_connection = nullptr;
    int m_code = SQLITE_OK;
};

AppError cannotWrite(const QString &path, const QString &reason)
{
    return AppError(QStringLiteral("バックアップ %1 を書き込めません（%2）").arg(path, reason));
}

// Copies the open database into a new file with the online backup API.
void copyInto(const Database &database, const QString &target)
{
    Connection copy(target, "rwc");
    if (!copy.opened())
        throw cannotWrite(target, copy.error());
    // The copy is synced and checked as a whole afterwards; no journal is
    // needed while it is written.
    sqlite3_exec(copy.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(copy.get(), "main", database.nativeHandle(), "main");
    if (!backup)
        throw cannotWrite(target, copy.error());
    // A page count of -1 copies every page in a single call.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    // The step's code is reported when the step failed; the finish code is reported only when the
    // step itself succeeded.
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw cannotWrite(target, engineMessage(stepped != SQLITE_DONE ? stepped : finished,
                                                QString::fromUtf8(sqlite3_errmsg(copy.get()))));
    bool ok = false;
    const QString mode = copy.scalar(kPlainJournal, &ok);
    if (!ok || mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw cannotWrite(target, copy.error());
}

QString checkResult(const QString &path)
{
    Connection check(path, "ro");
    bool ok = false;
    const QString verdict = check.scalar(kCheck, &ok);
    // Returns the check's verdict, or the connection's error text when the file could not be
    // opened or the check could not run.
    return ok ? verdict : check.error();
}

QString freeName(const QString &folder, const QDateTime &taken)
{
    const QString stem = QStringLiteral("brenquil-") + taken.toString(QString::fromLatin1(kNameFormat));
    QString name = stem + QStringLiteral(".db");
    // Example: when stem.db exists, the next name tried is stem-2.db, then stem-3.db, until one is
    // free.
    for (int suffix = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++suffix)
        name = stem + QStringLiteral("-%1.db").arg(suffix);
    return QDir(folder).filePath(name);
}

void removeUnfinished(const QString &folder)
{
    const QDir dir(folder);
    // Matches every "brenquil-" file ending in .partial left by an interrupted write; the trailing
    // * also matches names that go on after .partial.
    for (const QString &name : dir.entryList({QStringLiteral("brenquil-*") + QString::fromLatin1(kUnfinished) + QLatin1Char('*')},
                                             QDir::Files))
        QFile::remove(dir.filePath(name));
}

} // namespace

QList<Entry> list(const QString &folder)
{
    static const QRegularExpression pattern(QString::fromLatin1(kNamePattern));
    QList<Entry> entries;
    const QDir dir(folder);
    // The wildcard lets through names the pattern rejects, such as a suffix that is not a number;
    // those are skipped.
    for (const QString &name : dir.entryList({QStringLiteral("brenquil-*.db")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const QDateTime taken = QDateTime::fromString(match.captured(1), QString::fromLatin1(kNameFormat));
        // A name of the right shape but an impossible time, such as month 13, fails to parse and
        // is skipped.
        if (taken.isValid())
            entries.append({dir.filePath(name), taken});
    }
    // In time order; backups of the same second in the order of their "-2", "-3".
    const auto sequence = [](const Entry &entry) { return pattern.match(QFileInfo(entry.path).fileName()).captured(2).mid(1).toInt(); };
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        return a.taken != b.taken ? a.taken < b.taken : sequence(a) < sequence(b);
    });
    return entries;
}

QList<Entry> toRemove(const QList<Entry> &backups)
{
    QList<Entry> newestFirst = backups;
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const Entry &a, const Entry &b) { return a.taken > b.taken; });
    QSet<QString> kept;
    QSet<QDate> days;
    QDate oldestDay;
    for (const Entry &entry : std::as_const(newestFirst)) {
        const QDate day = entry.taken.date();
        // Only the newest backup of a day is kept, and only for the newest kDailyBackups distinct
        // days; oldestDay ends as the last of those days.
        if (days.contains(day) || days.size() == kDailyBackups)
            continue;
        days.insert(day);
        oldestDay = day;
        kept.insert(entry.path);
    }
    // ISO weeks as year * 100 + week, so that they compare in time order.
    const auto weekOf = [](const QDate &day) {
        // weekNumber sets year to the ISO week's year, which at the turn of a year can differ from
        // the date's own year, so week numbers from different years still compare in time order.
        int year = 0;
        const int week = day.weekNumber(&year);
        return year * 100 + week;
    };
    QSet<int> weeks;
    for (const Entry &entry : std::as_const(newestFirst)) {
        // With no daily backup kept there is no week to count back from, so nothing more is kept.
        if (!oldestDay.isValid() || weeks.size() == kWeeklyBackups)
            break;
        const int week = weekOf(entry.taken.date());
        // Only weeks before the oldest kept day's week count, and only the newest backup in each
        // of them, up to kWeeklyBackups weeks.
        if (week >= weekOf(oldestDay) || weeks.contains(week))
            continue;
        weeks.insert(week);
        kept.insert(entry.path);
    }
    QList<Entry> removed;
    // Walks the input list rather than the sorted copy, so the removed entries keep the caller's
    // order.
    for (const Entry &entry : backups) {
        if (!kept.contains(entry.path))
            removed.append(entry);
    }
    return removed;
}

QString write(const Database &database, const QString &folder, const QDateTime &taken, bool prune)
{
    files::makeFolder(folder);
    // Leftovers of an earlier interrupted write are cleared before a new write begins.
    removeUnfinished(folder);
    const QString target = freeName(folder, taken);
    // The final name is chosen first so that the error message and the rename both use it; the
    // copy is made under that name plus .partial, which list never matches.
    const QString unfinished = target + QString::fromLatin1(kUnfinished);
    try {
        copyInto(database, unfinished);
        files::syncFile(unfinished);
        const QString verdict = checkResult(unfinished);
        // Any verdict but "ok", whether a damage report or an open error, rejects the copy, and
        // the catch then deletes it.
        if (verdict.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            throw AppError(QStringLiteral("バックアップ %1 を確かめたところ、正しく書き込まれていませんでした（%2）").arg(target, verdict));
        files::renameDurably(unfinished, target);
    } catch (const AppError &) {
        // On any failure the partial copy is removed and the error passes to the caller.
        removeUnfinished(folder);
        throw;
    }
    // Pruning runs only after the new backup has its final name, so the new backup takes part in
    // the choice.
    if (prune) {
        for (const Entry &old : toRemove(list(folder)))
            QFile::remove(old.path);
        files::syncFolder(folder);
    }
    return target;
}

QString writeDaily(const Database &database, const QString &folder, const QDateTime &taken)
{
    const QList<Entry> existing = list(folder);
    // Only calendar dates are compared, so any backup of the same day, earlier or later, means
    // nothing is written; the empty result then tells the caller no file was made.
    const bool takenToday = std::any_of(existing.cbegin(), existing.cend(), [&](const Entry &entry) {
        return entry.taken.date() == taken.date();
    });
    return takenToday ? QString() : write(database, folder, taken, true);
}

qint64 answersIn(const QString &backupPath)
{
    Connection backup(backupPath, "ro");
    bool ok = false;
    const QString count = backup.scalar(kAnswers, &ok);
    // Returns -1 both when the file cannot be opened and when it has no answer table.
    return ok ? count.toLongLong() : -1;
}

QString restore(Database &database, const QString &backupPath, const QDateTime &now)
{
    const QString path = database.filePath();
    const QString temporary = path + QStringLiteral(".restoring");
    const QString verdict = checkResult(backupPath);
    // Both tests must pass, so an intact SQLite file that lacks the answer table is also refused.
    if (verdict.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0 || answersIn(backupPath) < 0)
        throw AppError(QStringLiteral("バックアップ %1 を読めません。壊れているか、学習記録ではありません（%2）").arg(backupPath, verdict));

    // What is in place now is kept first, whatever follows.
    QString kept;
    const bool wasOpen = database.isOpen();
    if (wasOpen) {
        // This keeping backup is written without pruning, so a restore never removes older
        // backups.
        kept = write(database, database.backupFolder(), now, false);
        // The database is closed only after the keeping backup has read the live data; from here
        // on the file can be replaced.
        database.close();
    } else if (QFileInfo::exists(path)) {
        // With no open connection, the existing file is kept through stalelog::keepAside instead
        // of the backup API.
        kept = stalelog::keepAside(path, database.backupFolder(), now);
    }
    try {
        // The check runs after this program's own connection is closed.
        if (stalelog::inUse(path))
            throw AppError(QStringLiteral("データベース %1 は別のプログラムが使用中のため、復元できません。"
                                          "そのプログラムを終了してから、もう一度復元してください")
                               .arg(path));
        files::copyDurably(backupPath, temporary);
    } catch (const AppError &) {
        QFile::remove(temporary);
        // The failure path reopens the database only if it was open before; kept stays on disk
        // either way.
        if (wasOpen)
            database.open(); // the file was open before: it is again
        throw;
    }
    // A log left beside the old file belongs to it (its copy is kept): the
    // restored file must not have it applied.
    files::removeDurably(stalelog::logPath(path));
    // The shared-memory index belonging to the old file's log is removed too, so the restored file
    // starts with neither.
    files::removeDurably(path + QStringLiteral("-shm"));
    // The backup was copied under the temporary name first, so path only ever names a whole file.
    files::renameDurably(temporary, path);
    database.open();
    // kept is empty when no file existed at path; the caller names it in the message that reports
    // the restore.
    return kept;
}

} // namespace db::backup
