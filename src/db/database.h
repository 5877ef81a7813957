// The connection to the study database, one SQLite file in a folder.
#pragma once

#include "db/error.h"

#include <QSqlDatabase>
#include <QString>

class QSqlError;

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

    // Opens the existing file for reading and writing. A missing file is an
    // error: the program never creates a database of its own.
    void open();
    bool isOpen() const;
    void close();

    QSqlDatabase handle() const;
    // The engine's own connection, for db::Statement. Throws when not open.
    struct sqlite3 *nativeHandle() const;

private:
    // The steps of open(), in this order; each throws db::Error with a
    // message naming the file.
    void requireTables(QSqlDatabase &connection) const;
    void configureDurability(QSqlDatabase &connection) const;
    void probeWriting(QSqlDatabase &connection) const;
    // The message for an engine error met while opening: locked, read-only,
    // damaged or unreadable, with the engine's own words.
    Error openError(const QSqlError &error) const;

    QString m_folder;
    QString m_connectionName;
};

} // namespace db
