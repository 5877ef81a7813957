#include "db/database.h"

#include "db/error.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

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

QSqlDatabase Database::handle() const
{
    if (!isOpen())
        throw Error(QStringLiteral("データベースが開かれていません"));
    return QSqlDatabase::database(m_connectionName, false);
}

} // namespace db
