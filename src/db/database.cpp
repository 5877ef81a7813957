#include "db/database.h"

#include "db/error.h"
#include "db/schema.h"
#include "db/summary.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>

namespace db {

namespace {
QAtomicInt connectionCounter;
} // namespace

QString engineMessage(const QSqlError &error)
{
    const QString engineText = error.databaseText().trimmed();
    return engineText.isEmpty() ? error.text().trimmed() : engineText;
}

Database::Database()
    : m_connectionName(QStringLiteral("brenquil-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::setFolder(const QString &folder) { m_folder = folder; }

QString Database::filePath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(kDatabaseFileName));
}

void Database::open()
{
    close();
    QSqlDatabase connection = QSqlDatabase::contains(m_connectionName)
                                  ? QSqlDatabase::database(m_connectionName, false)
                                  : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // "mode=rw" makes SQLite refuse a missing file instead of creating an
    // empty database in its place.
    QUrl url = QUrl::fromLocalFile(QFileInfo(filePath()).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    connection.setDatabaseName(url.toString(QUrl::FullyEncoded));
    connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!connection.open()) {
        const QString reason = engineMessage(connection.lastError());
        throw Error(QStringLiteral("データベース %1 を開けません（%2）").arg(filePath(), reason));
    }
    try {
        configureDurability(connection);
        ensureReadIndexes(connection);
        ensureSummaries(connection);
    } catch (const Error &) {
        connection.close();
        throw;
    }
}

void Database::configureDurability(QSqlDatabase &connection) const
{
    // Write-ahead log with a full sync at every commit: a committed answer
    // survives a killed process and a power loss, each commit costs one sync,
    // and a second copy of the program can read while this one writes.
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()) {
        const QString reason = engineMessage(query.lastError());
        throw Error(QStringLiteral("データベース %1 を読めません。壊れているか、データベースではありません（%2）")
                        .arg(filePath(), reason));
    }
    if (query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        throw Error(QStringLiteral("データベース %1 に書き込めません。ファイルとフォルダーに書き込みできるか確かめてください")
                        .arg(filePath()));
    }
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        throw Error(engineMessage(query.lastError()));
    // Whole question rows are read at every new set: reading the file through
    // a memory map spares a system call per page.
    if (!query.exec(QStringLiteral("PRAGMA mmap_size=268435456")))
        throw Error(engineMessage(query.lastError()));
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void Database::close()
{
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::database(m_connectionName, false).close();
}

sqlite3 *Database::nativeHandle() const
{
    const QVariant handle = this->handle().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw Error(QStringLiteral("データベースが開かれていません"));
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QSqlDatabase Database::handle() const
{
    if (!isOpen())
        throw Error(QStringLiteral("データベースが開かれていません"));
    return QSqlDatabase::database(m_connectionName, false);
}

} // namespace db
