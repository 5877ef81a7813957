/*
 * Decides whether a write-ahead log left beside the study file still belongs to it. keepAside
 * first copies the file and its log into a time-named folder. check then opens the pair through a
 * Look, a raw SQLite connection that takes the file for itself and never checkpoints, and runs
 * three tests in turn, stopping at the first problem. restoreKept puts the copies back where the
 * files changed meanwhile, and present and inUse tell the caller whether there is a leftover log
 * at all.
 */
#include "db/stale_log.h"

#include "db/database.h"
#include "db/error.h"
#include "db/files.h"
#include "db/schema.h"
#include "db/sql_text.h"
#include "db/summary.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <sqlite3.h>

namespace db::stalelog {

namespace {

// A log file starts with a header of this size; frames follow it.
constexpr qint64 kLogHeaderSize = 32;

// In exclusive locking mode this first read takes the lock that the connection keeps until it
// closes, so this read is the one that reports "busy".
const char *const kFirstRead = "SELECT count(*) FROM sqlite_master";
const char *const kStructureCheck = "PRAGMA quick_check(3)";
// Every index that holds one entry per row of its table (a partial index,
// with a WHERE, holds fewer).
const char *const kFullIndexes = "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index'"
                                 " AND (sql IS NULL OR sql NOT LIKE '% WHERE %') ORDER BY name";
// NOT INDEXED forces a scan of the table itself and INDEXED BY a scan of the named index, so the
// two counts come from different b-trees of the same file.
const char *const kRowsThroughTable = "SELECT count(*) FROM \"%1\" NOT INDEXED";
const char *const kRowsThroughIndex = "SELECT count(*) FROM \"%1\" INDEXED BY \"%2\"";
const char *const kHasTable = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?";
// These three totals match the rows, answers and wrong columns that every summary table keeps, so
// the column totals of any summary table must come out equal to them.
const char *const kHistoryTotals = "SELECT count(*), count(ID), total(MIS) FROM \"qbank:qbrecord\"";
const char *const kSummaryTotals = "SELECT total(rows), total(answers), total(wrong) FROM \"%1\"";

const char *const kKeptPrefix = "kept-";
// A copy folder carries this ending until both files are copied, and is renamed to its final name
// only then.
const char *const kUnfinished = ".partial";

// A connection that reads the file and its log and writes nothing: it never
// checkpoints on close, and in exclusive locking mode it keeps the log's
// index in its own memory instead of the -shm file. Its first read takes
// the file for itself and fails with "busy" while anyone else has it open.
class Look
{
public:
    // The absolute path, made into a fully encoded file URL, lets characters such as spaces or '#'
    // pass through the URI form; mode=rw opens an existing file without creating one. Each step
    // runs only when the previous one succeeded, so m_code keeps the first failure.
    explicit Look(const QString &databasePath)
    {
        QUrl url = QUrl::fromLocalFile(QFileInfo(databasePath).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=rw"));
        m_code = sqlite3_open_v2(url.toString(QUrl::FullyEncoded).toUtf8().constData(), &m_connection,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
        if (m_code == SQLITE_OK)
            m_code = sqlite3_db_config(m_connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (m_code == SQLITE_OK)
            m_code = sqlite3_exec(m_connection, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        if (m_code == SQLITE_OK)
            m_code = sqlite3_exec(m_connection, kFirstRead, nullptr, nullptr, nullptr);
    }
    ~Look() { sqlite3_close_v2(m_connection); }
    Look(const Look &) = delete;
    Look &operator=(const Look &) = delete;

    // Masking keeps the primary result code, so an extended code such as SQLITE_BUSY_RECOVERY also
    // counts as busy.
    bool busy() const { return (m_code & 0xff) == SQLITE_BUSY || (m_code & 0xff) == SQLITE_LOCKED; }
    // The engine's words for a failed first read; empty when it succeeded.
    QString failure() const
    {
        return m_code == SQLITE_OK ? QString() : engineMessage(m_code, QString::fromUtf8(sqlite3_errmsg(m_connection)));
    }

    // Every row of a statement, its columns as text; binds text values.
    QList<QStringList> rows(const QString &text, const QStringList &values = {}) const
    {
        sqlite3_stmt *statement = nullptr;
        int code = sqlite3_prepare_v2(m_connection, text.toUtf8().constData(), -1, &statement, nullptr);
        for (int i = 0; code == SQLITE_OK && i < values.size(); ++i) {
            // SQLITE_TRANSIENT makes SQLite copy the text, since the UTF-8 buffer is a temporary
            // that is gone at the end of this line.
            code = sqlite3_bind_text(statement, i + 1, values.at(i).toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        QList<QStringList> result;
        // A failed prepare or bind skips the loop and ends in the throw below. A complete run
        // leaves SQLITE_DONE; any other step result throws after the statement is finalized.
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = sqlite3_step(statement);
            if (code != SQLITE_ROW)
                break;
            QStringList row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column))));
            result.append(row);
        }
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE)
            throw AppError(engineMessage(code, QString::fromUtf8(sqlite3_errmsg(m_connection))));
        return result;
    }

private:
    sqlite3 *m_connection = nullptr;
    int m_code = SQLITE_OK;
};

QString structureProblems(const Look &look)
{
    QStringList lines;
    for (const QStringList &row : look.rows(db::sqlText(kStructureCheck)))
        lines.append(row.value(0));
    // Anything other than the single "ok" line is returned as the problem, with its lines joined
    // by spaces.
    if (lines == QStringList{QStringLiteral("ok")})
        return QString();
    return lines.join(QLatin1Char(' '));
}

// A page of one version of the file under a page of another shows as an
// index that no longer has one entry per row.
QString indexProblems(const Look &look)
{
    for (const QStringList &index : look.rows(db::sqlText(kFullIndexes))) {
        // Doubling each double quote keeps a name that contains one intact inside the quoted
        // identifiers of the two count statements.
        const QString table = QString(index.value(1)).replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QString name = QString(index.value(0)).replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QString throughTable = look.rows(db::sqlText(kRowsThroughTable).arg(table)).value(0).value(0);
        const QString throughIndex =
            look.rows(db::sqlText(kRowsThroughIndex).arg(table, name)).value(0).value(0);
        // For example, an index that counts 120 entries for a table that scans 121 rows ends the
        // check at that index; later indexes are not counted.
        if (throughTable != throughIndex) {
            return QStringLiteral("index %1 holds %2 rows, table %3 holds %4")
                .arg(index.value(0), throughIndex, index.value(1), throughTable);
        }
    }
    return QString();
}

QString totalsProblems(const Look &look)
{
    // Without the history table there are no totals to compare; a summary table that is absent is
    // likewise skipped below.
    if (look.rows(db::sqlText(kHasTable), {QString::fromLatin1(kHistoryTable)}).value(0).value(0) != QLatin1String("1"))
        return QString();
    const QStringList history = look.rows(db::sqlText(kHistoryTotals)).value(0);
    for (const char *summary : {kSummaryByQuestion, kSummaryByCategory, kSummaryByExam, kSummaryByDay}) {
        const QString name = QString::fromLatin1(summary);
        if (look.rows(db::sqlText(kHasTable), {name}).value(0).value(0) != QLatin1String("1"))
            continue;
        const QStringList totals = look.rows(db::sqlText(kSummaryTotals).arg(name)).value(0);
        for (int i = 0; i < 3; ++i) {
            // The comparison is numeric because total() yields a real: a summary that reads "12.0"
            // agrees with a history count of "12".
            if (totals.value(i).toDouble() != history.value(i).toDouble()) {
                return QStringLiteral("running totals in %1 disagree with the history (%2 against %3)")
                    .arg(name, totals.join(QLatin1Char('/')), history.join(QLatin1Char('/')));
            }
        }
    }
    return QString();
}

// The folders of kept copies, oldest first (their names sort by time);
// with finishedOnly those a run completed.
QStringList keptFolders(const QString &keptIn, bool finishedOnly)
{
    // QDir::Name sorts the names as text, and the date and time in them run from the largest unit
    // to the smallest, so text order is time order.
    QStringList names = QDir(keptIn).entryList({QString::fromLatin1(kKeptPrefix) + QLatin1Char('*')},
                                               QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (finishedOnly)
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const QString &name) { return name.endsWith(QLatin1String(kUnfinished)); }),
                    names.end());
    return names;
}

void removeOldKeptFolders(const QString &keptIn)
{
    QStringList finished;
    for (const QString &name : keptFolders(keptIn, false)) {
        if (name.endsWith(QLatin1String(kUnfinished)))
            QDir(QDir(keptIn).filePath(name)).removeRecursively(); // left by a run killed while copying
        else
            finished.append(name);
    }
    // With kKeptFolders at 3 and five finished folders, the two oldest are removed.
    while (finished.size() > kKeptFolders)
        QDir(QDir(keptIn).filePath(finished.takeFirst())).removeRecursively();
    files::syncFolder(keptIn);
}

} // namespace

QString logPath(const QString &databasePath) { return databasePath + QStringLiteral("-wal"); }

// A log of exactly 32 bytes is a header with no frames, so it holds nothing to apply; only a
// larger one counts.
bool present(const QString &databasePath) { return files::sizeOf(logPath(databasePath)) > kLogHeaderSize; }

bool inUse(const QString &databasePath) { return Look(databasePath).busy(); }

QString keepAside(const QString &databasePath, const QString &keptIn, const QDateTime &now)
{
    const QString databaseName = QFileInfo(databasePath).fileName();
    const QString logName = QFileInfo(logPath(databasePath)).fileName();
    files::makeFolder(keptIn);
    const QDir folder(keptIn);
    const QStringList finished = keptFolders(keptIn, true);
    if (!finished.isEmpty()) {
        const QDir newest(folder.filePath(finished.last()));
        // A file present now must have an identical kept copy. A file absent now, such as a log
        // that is gone, matches only when the kept folder lacks it too.
        const auto same = [&](const QString &kept, const QString &current) {
            return QFileInfo::exists(current) ? files::sameContents(kept, current) : !QFileInfo::exists(kept);
        };
        if (same(newest.filePath(databaseName), databasePath) && same(newest.filePath(logName), logPath(databasePath)))
            return newest.path();
    }
    QString name = QString::fromLatin1(kKeptPrefix) + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    // When a folder for this second already exists, the names ending in "-2", "-3" and so on are
    // tried in turn.
    for (int suffix = 2; folder.exists(name); ++suffix)
        name = QString::fromLatin1(kKeptPrefix) + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
               QStringLiteral("-%1").arg(suffix);
    const QString unfinished = folder.filePath(name + QString::fromLatin1(kUnfinished));
    QDir(unfinished).removeRecursively();
    files::makeFolder(unfinished);
    try {
        files::copyDurably(databasePath, QDir(unfinished).filePath(databaseName));
        if (QFileInfo::exists(logPath(databasePath)))
            files::copyDurably(logPath(databasePath), QDir(unfinished).filePath(logName));
        // Only this rename gives the folder its final name, so a folder without the unfinished
        // ending is one whose copies were finished.
        files::renameDurably(unfinished, folder.filePath(name));
    } catch (const AppError &) {
        // On a failed copy or rename the partial folder is removed and the error passes on,
        // leaving the caller with no new kept copy.
        QDir(unfinished).removeRecursively();
        throw;
    }
    // Pruning runs after the new folder has its name, so the new folder counts among the kept
    // ones.
    removeOldKeptFolders(keptIn);
    return folder.filePath(name);
}

QString check(const QString &databasePath, bool *inUseMeanwhile)
{
    Look look(databasePath);
    *inUseMeanwhile = look.busy();
    if (look.busy())
        return QString();
    if (!look.failure().isEmpty())
        return look.failure();
    // The tests run in order, and the first one that reports stops the rest. An engine error
    // during any of them is returned as the problem instead of being thrown.
    try {
        QString problem = structureProblems(look);
        if (problem.isEmpty())
            problem = indexProblems(look);
        if (problem.isEmpty())
            problem = totalsProblems(look);
        return problem;
    } catch (const AppError &error) {
        return error.message();
    }
}

void restoreKept(const QString &databasePath, const QString &keptFolder)
{
    // Each of the two files is copied back only when a kept copy exists and its contents differ; a
    // file with no kept copy is left as it is.
    for (const QString &path : {databasePath, logPath(databasePath)}) {
        const QString kept = QDir(keptFolder).filePath(QFileInfo(path).fileName());
        if (QFileInfo::exists(kept) && !files::sameContents(kept, path))
            files::copyDurably(kept, path);
    }
}

} // namespace db::stalelog
