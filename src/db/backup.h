// Backups of the study file in the folder "backups" beside it: written with
// SQLite's online backup API (a consistent copy of the open database, never a
// copy of the file's bytes, which could catch a commit half-way), checked,
// kept for a week of days and four weeks before that, and put back in place
// of the study file on request.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace db {

class Database;

namespace backup {

// One backup file: brenquil-YYYY-MM-DD_HH-MM-SS.db, named by when it was
// taken (a second backup in the same second gets "-2" and so on).
struct Entry
{
    QString path;
    QDateTime taken;
};

// The newest backup of each of this many most recent days is kept ...
inline constexpr int kDailyBackups = 7;
// ... and the newest of each of this many ISO weeks (Monday to Sunday) that
// have a backup, before the week of the oldest daily one.
inline constexpr int kWeeklyBackups = 4;

// The backups in a folder, oldest first. Other files are never listed.
QList<Entry> list(const QString &folder);

// Of these backups, those the keeping rule above does not keep.
QList<Entry> toRemove(const QList<Entry> &backups);

// Writes a backup of the open database into folder (created when missing),
// named by taken. The copy is written under a temporary name, synced, checked
// with quick_check and only then given its name; with prune, older backups
// that the keeping rule no longer keeps are removed after that. Returns the
// backup's path. Throws AppError with the reason (a full disk, a folder that
// cannot be written); nothing half-written is left behind.
QString write(const Database &database, const QString &folder, const QDateTime &taken, bool prune);

// The backup of the day: written by write() with pruning unless the folder
// already holds a backup taken on taken's day. Returns the new backup's path,
// or an empty text when there was one already. Throws AppError.
QString writeDaily(const Database &database, const QString &folder, const QDateTime &taken);

// The number of answers (history rows) a backup holds; -1 when it cannot be
// read as a study database. Reads without writing anything beside it.
qint64 answersIn(const QString &backupPath);

// Puts a backup in place of the database's file and opens the database on
// it. First the current state is kept: a backup of the open database (named
// by now) or, when the file was refused, copies of the file and of the log
// beside it. Then the chosen backup is checked, the connection closed (which
// copies the log into the file and removes it), the backup copied beside the
// file under a temporary name, synced, and renamed over the file; a log and
// its index left beside the old file are removed. Returns the path of what
// was kept. Throws AppError; up to the rename the study file is unchanged and
// the database is opened again as it was.
QString restore(Database &database, const QString &backupPath, const QDateTime &now);

} // namespace backup
} // namespace db
