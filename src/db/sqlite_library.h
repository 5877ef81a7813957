// The program calls SQLite directly on the connections that Qt's SQLite
// driver opens (db::Statement). That is only sound when the driver and the
// program use one and the same SQLite library: a connection of one build
// handed to the functions of another is undefined behaviour.
#pragma once

#include <QString>

class QSqlDatabase;

namespace db {

// A build of SQLite as it names itself.
struct SqliteBuild
{
    QString version;  // sqlite_version(), e.g. "3.40.1"
    QString sourceId; // sqlite_source_id(): check-in date and hash
};

// The library the program is linked with.
SqliteBuild programSqlite();
// The library behind Qt's driver, asked through an open connection. Throws
// AppError with the engine's message.
SqliteBuild driverSqlite(const QSqlDatabase &connection);

// Empty when both are the same build; otherwise the message for the error box
// naming both.
QString sqliteMismatch(const SqliteBuild &program, const SqliteBuild &driver);

// Throws AppError with that message when the driver behind the open
// connection uses another SQLite than the program. Asked once per process.
void requireOneSqlite(const QSqlDatabase &connection);

} // namespace db
