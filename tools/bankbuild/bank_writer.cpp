/*
 * Writes validated questions into a new SQLite database without ever touching an existing file.
 * writeBank reserves a temporary file beside the output and registers it for removal on interrupt.
 * It fills the file through a uniquely named connection and then renames it to the output.
 * fillDatabase creates the schema and inserts every question and the version row inside one
 * transaction, throwing AppError on the first failure. A TemporaryDatabaseFile guard deletes the
 * temporary file and its journal on every path out except a successful rename.
 */
#include "bankbuild/bank_writer.h"

#include "bankbuild/temporary_files.h"
#include "db/error.h"
#include "db/schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace bankbuild {

namespace {

// Named placeholders are bound per question; the last three columns always start as NULL in a new
// bank.
const char *const kInsertQuestion =
    "INSERT INTO QBANK (ID, EXAM_NAME, NUMBER, CATEGORY, category_number, category_main,"
    " KEYWORD, QUEST_STATE, QUEST_FIG, ANSWER, CORRECT, EXPLAIN_STATE, EXPLAIN_FIG, POINT,"
    " HANTEI, CKMARK, study_date)"
    " VALUES (:id, :exam, :number, :category, :category_number, :category_main,"
    " :keyword, :question, :quest_fig, :answer, :correct, :explain, :explain_fig, :point,"
    " NULL, NULL, NULL)";

const char *const kInsertVersion = "INSERT INTO version (softver) VALUES (:softver)";

QString sqlFailure(const QString &what, const QSqlError &error)
{
    return QStringLiteral("%1: %2").arg(what, error.text());
}

// A figure column holds the PNG or NULL when the question has none.
QVariant figureValue(const FigureRef &ref, const QHash<QString, QByteArray> &figures)
{
    // A null QVariant of byte-array type, so the column gets SQL NULL.
    if (!ref.isSet())
        return QVariant(QMetaType::fromType<QByteArray>());
    const auto found = figures.constFind(ref.path);
    // A set figure missing from the map is an error rather than a silent NULL.
    if (found == figures.constEnd())
        throw AppError(QStringLiteral("図 %1 が変換されていません").arg(ref.path));
    return found.value();
}

void fillDatabase(QSqlDatabase &database, const QVector<Question> &questions,
                  const QHash<QString, QByteArray> &figures, const QString &version,
                  const WriteProgress &progress)
{
    if (!database.open())
        throw AppError(sqlFailure(QStringLiteral("新しいデータベースを開けません"), database.lastError()));
    // The schema is created before the transaction begins; the rows below are committed together
    // or not at all.
    db::createSchema(database);
    if (!database.transaction())
        throw AppError(sqlFailure(QStringLiteral("書き込みを始められません"), database.lastError()));

    QSqlQuery insert(database);
    if (!insert.prepare(QString::fromLatin1(kInsertQuestion)))
        throw AppError(sqlFailure(QStringLiteral("問題の書き込みを準備できません"), insert.lastError()));
    const int total = questions.size();
    for (int i = 0; i < total; ++i) {
        const Question &q = questions.at(i);
        insert.bindValue(QStringLiteral(":id"), q.id);
        insert.bindValue(QStringLiteral(":exam"), q.exam);
        insert.bindValue(QStringLiteral(":number"), q.number);
        insert.bindValue(QStringLiteral(":category"), q.category);
        insert.bindValue(QStringLiteral(":category_number"), db::categoryNumberOf(q.category));
        insert.bindValue(QStringLiteral(":category_main"), db::majorCategoryOf(q.category));
        insert.bindValue(QStringLiteral(":keyword"), q.keyword);
        insert.bindValue(QStringLiteral(":question"), q.question);
        insert.bindValue(QStringLiteral(":quest_fig"), figureValue(q.questFig, figures));
        insert.bindValue(QStringLiteral(":answer"), q.answer);
        insert.bindValue(QStringLiteral(":correct"), q.correct);
        insert.bindValue(QStringLiteral(":explain"), q.explain);
        insert.bindValue(QStringLiteral(":explain_fig"), figureValue(q.explainFig, figures));
        insert.bindValue(QStringLiteral(":point"), q.point);
        if (!insert.exec()) {
            throw AppError(sqlFailure(QStringLiteral("問題 %1（%2:%3）を書き込めません")
                                          .arg(q.id).arg(q.file).arg(q.line),
                                      insert.lastError()));
        }
        // Progress comes every hundred rows and on the last one: 250 questions report 100, 200 and
        // 250.
        if (progress && ((i + 1) % 100 == 0 || i + 1 == total))
            progress(i + 1, total);
    }
    // finish() makes the statement inactive before the next query, the commit and the close.
    insert.finish();

    QSqlQuery versionInsert(database);
    versionInsert.prepare(QString::fromLatin1(kInsertVersion));
    versionInsert.bindValue(QStringLiteral(":softver"), version);
    if (!versionInsert.exec())
        throw AppError(sqlFailure(QStringLiteral("バージョンを書き込めません"), versionInsert.lastError()));
    versionInsert.finish();

    if (!database.commit())
        throw AppError(sqlFailure(QStringLiteral("書き込みを完了できません"), database.lastError()));
    database.close();
}

// Removes the temporary database and its journal unless the build succeeded,
// and then no longer lets an interrupt remove them.
class TemporaryDatabaseFile
{
public:
    explicit TemporaryDatabaseFile(const QString &path) : m_path(path) {}
    // Runs on every exit from writeBank once the file is reserved; the registration is cleared
    // even when the file is kept, so a later interrupt cannot delete the finished output.
    ~TemporaryDatabaseFile()
    {
        if (!m_kept) {
            QFile::remove(m_path);
            QFile::remove(m_path + QStringLiteral("-journal"));
        }
        setTemporaryToRemoveOnInterrupt(QString());
    }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

// Each call gives a new connection name, and the atomic counter keeps names distinct across
// threads, so writers never share or replace a named connection.
QString connectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("bankbuild-writer-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

QString outputExistsMessage(const QString &outputPath)
{
    return QStringLiteral("%1 は既にあります。上書きはしません。別の出力ファイル名を指定するか、"
                          "要らないファイルなら削除して（学習の記録が入っているなら別の場所へ移して）から、"
                          "もう一度実行してください")
        .arg(outputPath);
}

void writeBank(const QString &outputPath, const QVector<Question> &questions,
               const QHash<QString, QByteArray> &figures, const QString &version,
               const WriteProgress &progress)
{
    const QFileInfo output(outputPath);
    // Checked again here because writeBank can be called without buildBank's checks.
    if (output.exists() || output.isSymLink())
        throw AppError(outputExistsMessage(outputPath));
    const QDir folder = output.absoluteDir();
    if (!folder.exists())
        throw AppError(QStringLiteral("出力先のフォルダ %1 がありません").arg(folder.path()));

    // Reserve a name of this process beside the output, so the final rename
    // stays on one file system and is atomic.
    // An interrupt removes the file from the moment it may exist. A name left
    // by an earlier process with the same id is skipped.
    QString temporaryPath;
    // NewOnly fails when the candidate already exists; a leftover regular file leads to another
    // attempt, up to 101 in all, while any other failure ends the loop with an error.
    for (int attempt = 0; temporaryPath.isEmpty(); ++attempt) {
        const QString candidate = temporaryDatabasePath(output.absoluteFilePath());
        // Registered before the file is created, so an interrupt arriving right after creation
        // still removes it.
        setTemporaryToRemoveOnInterrupt(candidate);
        QFile reserve(candidate);
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            temporaryPath = candidate;
        } else if (!QFileInfo(candidate).isFile() || attempt >= 100) {
            // The registration is cleared before throwing, so an interrupt cannot remove a
            // candidate this process did not create.
            setTemporaryToRemoveOnInterrupt(QString());
            throw AppError(QStringLiteral("出力先のフォルダ %1 にファイルを作れません: %2")
                               .arg(folder.path(), reserve.errorString()));
        }
    }
    // From here on, any throw leaves the guard's destructor to delete the temporary file.
    TemporaryDatabaseFile temporary(temporaryPath);

    const QString connection = connectionName();
    {
        // The handle lives in an inner scope because removeDatabase needs every QSqlDatabase copy
        // for the connection gone first.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(temporaryPath);
        try {
            fillDatabase(database, questions, figures, version, progress);
        } catch (...) {
            database.close();
            // The handle is reset before removeDatabase for the same reason, and the error is then
            // rethrown unchanged.
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            throw;
        }
    }
    QSqlDatabase::removeDatabase(connection);

    // QFile::rename never replaces an existing file, so a database that appeared
    // under the output name meanwhile is left alone.
    QFile file(temporaryPath);
    // Renaming within one folder keeps the move on a single file system.
    if (!file.rename(output.absoluteFilePath())) {
        throw AppError(QStringLiteral("%1 を %2 に改名できません: %3")
                           .arg(temporaryPath, outputPath, file.errorString()));
    }
    // Marked kept only after the rename, so every earlier failure still deletes the temporary
    // file.
    temporary.keep();
}

} // namespace bankbuild
