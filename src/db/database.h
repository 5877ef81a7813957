// The connection to the study database, one SQLite file in a folder.
#pragma once

#include "db/error.h"

#include <QSqlDatabase>
#include <QString>

class QSqlError;
struct sqlite3;

namespace db {

// The file name of the study database inside the program's folder.
inline const char *const kDatabaseFileName = "brenquil.db";

// How long a statement waits for a lock held by another connection before it
// fails as "busy", in milliseconds; used by every later Database::open().
// 5000 unless set (tests shorten it).
void setBusyTimeout(int milliseconds);
int busyTimeout();

// The engine's own message of an error, for the standard error box. Locks,
// read-only files, damage, a full disk and failed reads or writes get a
// sentence in front that says what happened; the engine's words follow in
// brackets.
QString engineMessage(const QSqlError &error);
// The same for a result code and message of the engine's own interface.
QString engineMessage(int code, const QString &engineText);

class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The folder that holds the database file; used by the next open().
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    QString filePath() const;
    // The folder beside the file that holds its backups and the copies kept
    // of a log found at start.
    QString backupFolder() const;

    // Opens the existing file for reading and writing. A missing file is an
    // error: the program never creates a database of its own. A file that is
    // refused is left exactly as it was, and so are the files beside it.
    void open();
    bool isOpen() const;
    // Closes the connection; the last connection to the file copies its log
    // into it and removes the log.
    void close();
    // Where open() kept copies of the file and of a log it found beside it
    // (a run before did not end); empty when there was none.
    QString keptCopies() const { return m_keptCopies; }

    // Throws when the file's path no longer names the open file: it was
    // moved, renamed or deleted while the program runs. What is written then
    // would never reach the file the learner has, so every write asks first.
    void requireFileInPlace() const;

    QSqlDatabase handle() const;
    // The engine's own connection, for db::Statement. Throws when not open.
    sqlite3 *nativeHandle() const;

private:
    // The steps of open(), in this order; each throws db::Error with a
    // message naming the file.
    void refuseEmptyFile() const;
    void takeInLeftoverLog();
    void requireTables(QSqlDatabase &connection) const;
    void configureDurability(QSqlDatabase &connection) const;
    void probeWriting(QSqlDatabase &connection) const;
    bool fileHasMoved() const;
    // Copies the log into the file the connection has open, wherever it is
    // now, and empties the log.
    void foldLogIntoFile() const;
    // The message for an engine error met while opening: locked, read-only,
    // damaged or unreadable, with the engine's own words.
    Error openError(const QSqlError &error) const;

    QString m_folder;
    QString m_connectionName;
    QString m_keptCopies;
};

} // namespace db
