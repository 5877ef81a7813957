// The connection to the study database, one SQLite file in a folder.
#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlError;

namespace db {

// The file name of the study database inside the program's folder.
inline const char *const kDatabaseFileName = "brenquil.db";

// The engine's own message of an error, for the standard error box.
QString engineMessage(const QSqlError &error);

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
    void configureDurability(QSqlDatabase &connection) const;

    QString m_folder;
    QString m_connectionName;
};

} // namespace db
