// The write-ahead log a run that did not end leaves beside the study file
// (brenquil.db-wal). SQLite applies such a log to whatever file now has the
// study file's name: after a kill it holds the last answers of that very
// file, but if the file was replaced in the meantime (another bank copied
// over it, an old copy put back) the log belongs to another file and applying
// it mixes the two. So a log found at start is kept aside first, then read
// together with the file without writing either, and only a pair that reads
// as one sound database is opened.
#pragma once

#include <QDateTime>
#include <QString>

namespace db::stalelog {

// The log file of a database file.
QString logPath(const QString &databasePath);

// True when the log beside the file holds more than its header.
bool present(const QString &databasePath);

// True when another connection, of this program or of another, has the file
// open: its log is then in use, not left over. Reads nothing, writes nothing.
bool inUse(const QString &databasePath);

// Copies the file and its log (where there is one) into a new folder
// "kept-<date>_<time>" inside keptIn, synced to the disk, and returns that
// folder. When the newest such
// folder already holds the same two files (the same pair found again at the
// next start), it is returned instead. Only the newest kKeptFolders folders
// are kept. Throws AppError when the copies cannot be written.
inline constexpr int kKeptFolders = 3;
QString keepAside(const QString &databasePath, const QString &keptIn, const QDateTime &now);

// Reads the file together with its log through a connection of its own that
// writes nothing: nothing is checkpointed, nothing beside the file is created
// or removed. Returns what is wrong (empty when the pair reads as one sound
// database): the engine's structure check, the rows of each table counted
// through the table and through each of its indexes, and the running totals
// of the history against the history. inUse() is true afterwards when
// another program opened the file meanwhile; the result then means nothing.
QString check(const QString &databasePath, bool *inUseMeanwhile);

// Puts the kept copies back where they differ from the files beside the
// study file (which check() never writes, so normally nothing is copied).
// Throws AppError.
void restoreKept(const QString &databasePath, const QString &keptFolder);

} // namespace db::stalelog
