/*
 * Checks that Qt's SQLite driver and the program run on one SQLite build. It compares what the
 * linked library reports about itself with what an open driver connection reports through SQL.
 * requireOneSqlite is the entry point, and it asks only once per process.
 */
#include "db/sqlite_library.h"

#include "db/database.h"
#include "db/error.h"
#include "db/sql_text.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace db {

namespace {
const char *const kDriverBuild = "SELECT sqlite_version(), sqlite_source_id()";
} // namespace

SqliteBuild programSqlite()
{
    return {QString::fromLatin1(sqlite3_libversion()), QString::fromLatin1(sqlite3_sourceid())};
}

// The query runs on the driver's connection, so the answer describes the driver's library, not the
// program's.
SqliteBuild driverSqlite(const QSqlDatabase &connection)
{
    QSqlQuery query(connection);
    if (!query.exec(sqlText(kDriverBuild)) || !query.next())
        throw AppError(engineMessage(query.lastError()));
    return {query.value(0).toString(), query.value(1).toString()};
}

QString sqliteMismatch(const SqliteBuild &program, const SqliteBuild &driver)
{
    if (program.version == driver.version && program.sourceId == driver.sourceId)
        return QString();
    return QStringLiteral("Qt の SQLite ドライバーとこのプログラムが別々の SQLite ライブラリを使っているため、"
                          "データベースを安全に扱えません。同じ SQLite ライブラリを使うように組み直してください"
                          "（プログラム: SQLite %1 %2、ドライバー: SQLite %3 %4）")
        .arg(program.version, program.sourceId, driver.version, driver.sourceId);
}

// The static is set only when its initializer returns, so if driverSqlite throws on the first
// call, the next call asks again.
void requireOneSqlite(const QSqlDatabase &connection)
{
    // Both libraries stay what they are while the process runs: the answer
    // of the first connection holds for every later one.
    static const QString mismatch = sqliteMismatch(programSqlite(), driverSqlite(connection));
    if (!mismatch.isEmpty())
        throw AppError(mismatch);
}

} // namespace db
