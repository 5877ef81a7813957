#include "db/database.h"

#include "db/error.h"
#include "db/schema.h"
#include "db/sql_text.h"
#include "db/sqlite_library.h"
#include "db/stale_log.h"
#include "db/summary.h"

#include <QAtomicInt>
#include <QDateTime>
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
QAtomicInt busyTimeoutMs = 5000;

// Primary result codes of SQLite that call for their own explanation.
enum EngineCode : int {
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kIoError = 10,
    kCorrupt = 11,
    kFull = 13,
    kCantOpen = 14,
    kNotADatabase = 26,
};

// The primary code of an engine error (the driver may hand over an extended
// code, whose low byte is the primary one); -1 when there is none.
int primaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

// What the program says about the engine errors a learner can do something
// about: a sentence put in front of the engine's own words where a statement
// failed, and the message when the file cannot be opened at all (%1 the
// file, %2 the engine's words). Without an opening message an error at
// opening gets the general one, kCannotRead.
struct EngineText
{
    int code;
    const char *failed;
    const char *opening;
};

const char *const kInUse = "データベースは別のプログラムが使用中です";
const char *const kInUseAtOpening =
    "データベース %1 は別のプログラムが使用中のため開けません。そのプログラムを終了してから起動し直してください（%2）";
const char *const kCorruptText = "データベースが壊れています";
const char *const kCorruptAtOpening = "データベース %1 を読めません。壊れているか、データベースではありません（%2）";
const char *const kCannotRead = "データベース %1 を読めません（%2）";
const char *const kMissingFile = "データベース %1 を開けません。ファイルがありません（%2）";

const EngineText kEngineTexts[] = {
    {kBusy, kInUse, kInUseAtOpening},
    {kLocked, kInUse, kInUseAtOpening},
    {kReadOnly, "データベースに書き込めません",
     "データベース %1 に書き込めません。ファイルとフォルダーに書き込みできるか確かめてください（%2）"},
    {kIoError, "データベースの読み書きに失敗しました", nullptr},
    {kCorrupt, kCorruptText, kCorruptAtOpening},
    {kNotADatabase, kCorruptText, kCorruptAtOpening},
    {kFull, "ディスクに空きがないため、データベースに書き込めません", nullptr},
    {kCantOpen, "データベースのファイルを開けません", "データベース %1 を開けません（%2）"},
};

// The texts of a primary code; null for the codes without texts of their own.
const EngineText *knownError(int primary)
{
    for (const EngineText &text : kEngineTexts) {
        if (text.code == primary)
            return &text;
    }
    return nullptr;
}

const char *const kTableNames = "SELECT name FROM sqlite_master WHERE type = 'table'";
const char *const kFirstRow = "SELECT * FROM \"%1\" LIMIT 1";
const char *const kJournalMode = "PRAGMA journal_mode";
const char *const kSwitchToWal = "PRAGMA journal_mode=WAL";
const char *const kFullSync = "PRAGMA synchronous=FULL";
const char *const kQuickCheck = "PRAGMA quick_check(1)";
// A write that is rolled back at once: it fails on a file or folder the
// program may not write to, and waits for (or fails on) a lock held by
// another program. In write-ahead-log mode nothing reaches the disk.
const char *const kProbeBegin = "BEGIN IMMEDIATE";
const char *const kProbeRead = "PRAGMA user_version";
const char *const kProbeWrite = "PRAGMA user_version = %1";
const char *const kProbeEnd = "ROLLBACK";

} // namespace

void setBusyTimeout(int milliseconds) { busyTimeoutMs.storeRelaxed(qMax(0, milliseconds)); }

int busyTimeout() { return busyTimeoutMs.loadRelaxed(); }

QString engineMessage(int code, const QString &engineText)
{
    const QString text = engineText.trimmed();
    // The engine's own words stay in the message; the errors a learner can
    // do something about get a sentence in front.
    const EngineText *known = knownError(code < 0 ? code : code & 0xff);
    if (!known)
        return text;
    return QStringLiteral("%1（%2）").arg(QString::fromUtf8(known->failed), text);
}

QString engineMessage(const QSqlError &error)
{
    const QString engineText = error.databaseText().trimmed();
    return engineMessage(primaryCode(error), engineText.isEmpty() ? error.text() : engineText);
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

QString Database::backupFolder() const { return QDir(m_folder).filePath(QStringLiteral("backups")); }

Error Database::openError(const QSqlError &error) const
{
    const QString plain = error.databaseText().trimmed().isEmpty() ? error.text().trimmed()
                                                                   : error.databaseText().trimmed();
    const int primary = primaryCode(error);
    const EngineText *known = knownError(primary);
    const char *message = known && known->opening ? known->opening : kCannotRead;
    if (primary == kCantOpen && !QFileInfo::exists(filePath()))
        message = kMissingFile;
    return Error(QString::fromUtf8(message).arg(filePath(), plain));
}

void Database::open()
{
    close();
    m_keptCopies.clear();
    refuseEmptyFile();
    if (QFileInfo::exists(filePath()) && stalelog::present(filePath()) && !stalelog::inUse(filePath()))
        takeInLeftoverLog();
    QSqlDatabase connection = QSqlDatabase::contains(m_connectionName)
                                  ? QSqlDatabase::database(m_connectionName, false)
                                  : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // "mode=rw" makes SQLite refuse a missing file instead of creating an
    // empty database in its place.
    QUrl url = QUrl::fromLocalFile(QFileInfo(filePath()).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    connection.setDatabaseName(url.toString(QUrl::FullyEncoded));
    connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout()));
    if (!connection.open())
        throw openError(connection.lastError());
    sqlite3 *native = nullptr;
    try {
        // db::Statement runs on this connection through the program's own
        // SQLite: that must be the library behind the driver, before the
        // program's SQLite is called on it. (A log beside the file has been
        // checked with it already, so the driver's own close copies nothing
        // wrong into the file.)
        requireOneSqlite(connection);
        // Until the file has been accepted, closing the connection must not
        // copy the log into the file (SQLite does that when the last
        // connection closes, and also removes the log): a refused file stays
        // as it was.
        native = nativeHandle();
        sqlite3_db_config(native, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Nothing is written before the file has shown that it is a study
        // database: switching an empty file to the write-ahead log would
        // already write into it.
        requireTables(connection);
        configureDurability(connection);
        probeWriting(connection);
        ensureReadIndexes(connection);
        ensureSummaries(connection);
    } catch (const Error &) {
        connection.close();
        throw;
    }
    sqlite3_db_config(native, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void Database::refuseEmptyFile() const
{
    // SQLite reads an empty file as an empty database, and removes a log
    // lying beside it at the first read.
    const QFileInfo file(filePath());
    if (file.isFile() && file.size() == 0) {
        throw Error(QStringLiteral("データベース %1 は Brenquil のデータベースではありません（no such table: %2）")
                        .arg(filePath(), QStringList{QString::fromLatin1(kVersionTable),
                                                     QString::fromLatin1(kQuestionsTable),
                                                     QString::fromLatin1(kHistoryTable),
                                                     QString::fromLatin1(kUsageTable)}
                                             .join(QStringLiteral(", "))));
    }
}

void Database::takeInLeftoverLog()
{
    const QString path = filePath();
    const QString log = stalelog::logPath(path);
    QString kept;
    try {
        kept = stalelog::keepAside(path, backupFolder(), QDateTime::currentDateTime());
    } catch (const Error &error) {
        throw Error(QStringLiteral("データベース %1 の横に、前回の終了までに書き込まれなかった記録 %2 が残っています。"
                                   "念のための写しを %3 に保存できないため、開きません。"
                                   "ディスクの空きとフォルダーに書き込みできるかを確かめてください（%4）")
                        .arg(path, log, backupFolder(), error.message()));
    }
    bool openedMeanwhile = false;
    const QString problem = stalelog::check(path, &openedMeanwhile);
    if (openedMeanwhile || problem.isEmpty()) {
        m_keptCopies = kept;
        return; // the log belongs to the file, or another copy of the program now uses both
    }
    stalelog::restoreKept(path, kept);
    throw Error(QStringLiteral("データベース %1 を開きません。前回の終了までに書き込まれなかった記録 %2 が残っていましたが、"
                               "このファイルと合いません（ファイルが置き換えられたか、壊れています）。"
                               "どちらのファイルも元のまま残し、写しを %3 に保存しました。"
                               "バックアップに戻すには、利用状況のページの「バックアップから復元」を使ってください（%4）")
                    .arg(path, log, kept, problem));
}

void Database::requireTables(QSqlDatabase &connection) const
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(db::sqlText(kTableNames)))
        throw openError(query.lastError());
    QStringList present;
    while (query.next())
        present.append(query.value(0).toString().toLower());
    if (query.lastError().isValid())
        throw openError(query.lastError());
    QStringList missing;
    for (const char *name : {kVersionTable, kQuestionsTable, kHistoryTable, kUsageTable}) {
        if (!present.contains(QString::fromLatin1(name).toLower()))
            missing.append(QString::fromLatin1(name));
    }
    if (!missing.isEmpty()) {
        throw Error(QStringLiteral("データベース %1 は Brenquil のデータベースではありません（no such table: %2）")
                        .arg(filePath(), missing.join(QStringLiteral(", "))));
    }
    // The first row of each table: damage at the top of a table shows here,
    // before anything is written (the rest is read as it is needed).
    for (const char *name : {kVersionTable, kQuestionsTable, kHistoryTable, kUsageTable}) {
        if (!query.exec(db::sqlText(kFirstRow).arg(QString::fromLatin1(name))))
            throw openError(query.lastError());
        query.next();
        if (query.lastError().isValid())
            throw openError(query.lastError());
        query.finish();
    }
}

void Database::configureDurability(QSqlDatabase &connection) const
{
    // Write-ahead log with a full sync at every commit: a committed answer
    // survives a killed process and a power loss, each commit costs one sync,
    // and a second copy of the program can read while this one writes.
    QSqlQuery query(connection);
    if (!query.exec(db::sqlText(kJournalMode)) || !query.next())
        throw openError(query.lastError());
    const bool alreadyWal = query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    query.finish();
    if (!alreadyWal) {
        // The switch rewrites the file's header. A file that has never been
        // opened by the program is checked whole first, so a damaged one is
        // refused before anything is written into it.
        if (!query.exec(db::sqlText(kQuickCheck)) || !query.next())
            throw openError(query.lastError());
        const QString verdict = query.value(0).toString();
        query.finish();
        if (verdict.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0) {
            throw Error(QStringLiteral("データベース %1 を読めません。壊れているか、データベースではありません（%2）")
                            .arg(filePath(), verdict));
        }
        if (!query.exec(db::sqlText(kSwitchToWal)) || !query.next())
            throw openError(query.lastError());
        if (query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            throw Error(QStringLiteral("データベース %1 に書き込めません。ファイルとフォルダーに書き込みできるか確かめてください")
                            .arg(filePath()));
        }
        query.finish();
    }
    if (!query.exec(db::sqlText(kFullSync)))
        throw openError(query.lastError());
    // Whole question rows are read at every new set: reading the file through
    // a memory map spares a system call per page.
    if (!query.exec(QStringLiteral("PRAGMA mmap_size=268435456")))
        throw openError(query.lastError());
}

void Database::probeWriting(QSqlDatabase &connection) const
{
    QSqlQuery query(connection);
    if (!query.exec(db::sqlText(kProbeBegin)))
        throw openError(query.lastError());
    QSqlError failure;
    if (!query.exec(db::sqlText(kProbeRead)) || !query.next()) {
        failure = query.lastError();
    } else {
        const qint64 version = query.value(0).toLongLong();
        query.finish();
        if (!query.exec(db::sqlText(kProbeWrite).arg(version)))
            failure = query.lastError();
    }
    query.finish();
    QSqlQuery(connection).exec(db::sqlText(kProbeEnd));
    if (failure.isValid())
        throw openError(failure);
}

bool Database::fileHasMoved() const
{
    int moved = 0;
    return sqlite3_file_control(nativeHandle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void Database::foldLogIntoFile() const
{
    // SQLite copies the log into a file that has moved neither when the
    // connection closes nor later, and leaves the log at the old name. The
    // answers stored before the move belong to the moved file: they are
    // copied into it now, and the log at the old name is emptied.
    sqlite3_wal_checkpoint_v2(nativeHandle(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void Database::requireFileInPlace() const
{
    if (!fileHasMoved())
        return;
    foldLogIntoFile();
    throw Error(QStringLiteral("データベース %1 が移動されたか削除されたため、書き込めません。この操作は記録されていません。"
                               "プログラムを終了し、ファイルを元の場所に戻してから起動し直してください")
                    .arg(filePath()));
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void Database::close()
{
    if (!isOpen())
        return;
    if (fileHasMoved())
        foldLogIntoFile();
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
