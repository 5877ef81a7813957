#include "bankbuild/bank_writer.h"

#include "db/error.h"
#include "db/schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace bankbuild {

namespace {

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
    if (!ref.isSet())
        return QVariant(QMetaType::fromType<QByteArray>());
    const auto found = figures.constFind(ref.path);
    if (found == figures.constEnd())
        throw AppError(QStringLiteral("figure %1 was not rendered").arg(ref.path));
    return found.value();
}

void fillDatabase(QSqlDatabase &database, const QVector<Question> &questions,
                  const QHash<QString, QByteArray> &figures, const QString &version,
                  const WriteProgress &progress)
{
    if (!database.open())
        throw AppError(sqlFailure(QStringLiteral("cannot open the new database"), database.lastError()));
    db::createSchema(database);
    if (!database.transaction())
        throw AppError(sqlFailure(QStringLiteral("cannot start writing"), database.lastError()));

    QSqlQuery insert(database);
    if (!insert.prepare(QString::fromLatin1(kInsertQuestion)))
        throw AppError(sqlFailure(QStringLiteral("cannot prepare the question insert"), insert.lastError()));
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
            throw AppError(sqlFailure(QStringLiteral("cannot write question %1 (%2:%3)")
                                          .arg(q.id).arg(q.file).arg(q.line),
                                      insert.lastError()));
        }
        if (progress && ((i + 1) % 100 == 0 || i + 1 == total))
            progress(i + 1, total);
    }
    insert.finish();

    QSqlQuery versionInsert(database);
    versionInsert.prepare(QString::fromLatin1(kInsertVersion));
    versionInsert.bindValue(QStringLiteral(":softver"), version);
    if (!versionInsert.exec())
        throw AppError(sqlFailure(QStringLiteral("cannot write the version"), versionInsert.lastError()));
    versionInsert.finish();

    if (!database.commit())
        throw AppError(sqlFailure(QStringLiteral("cannot finish writing"), database.lastError()));
    database.close();
}

// Removes the temporary database and its journal unless the build succeeded.
class TemporaryDatabaseFile
{
public:
    explicit TemporaryDatabaseFile(const QString &path) : m_path(path) {}
    ~TemporaryDatabaseFile()
    {
        if (!m_kept) {
            QFile::remove(m_path);
            QFile::remove(m_path + QStringLiteral("-journal"));
        }
    }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

QString connectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("bankbuild-writer-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

void writeBank(const QString &outputPath, const QVector<Question> &questions,
               const QHash<QString, QByteArray> &figures, const QString &version,
               const WriteProgress &progress)
{
    const QFileInfo output(outputPath);
    if (output.exists() || output.isSymLink())
        throw AppError(QStringLiteral("%1 already exists; it is not replaced").arg(outputPath));
    const QDir folder = output.absoluteDir();
    if (!folder.exists())
        throw AppError(QStringLiteral("the folder %1 does not exist").arg(folder.path()));

    // Reserve a unique name beside the output, so the final rename stays on one
    // file system and is atomic.
    QString temporaryPath;
    {
        QTemporaryFile reserve(folder.filePath(QStringLiteral(".%1.XXXXXX").arg(output.fileName())));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            throw AppError(QStringLiteral("cannot create a file in %1: %2")
                               .arg(folder.path(), reserve.errorString()));
        }
        temporaryPath = reserve.fileName();
        // A temporary file is private to its owner; the database is an ordinary
        // file that others may read.
        reserve.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                               | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    TemporaryDatabaseFile temporary(temporaryPath);

    const QString connection = connectionName();
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(temporaryPath);
        try {
            fillDatabase(database, questions, figures, version, progress);
        } catch (...) {
            database.close();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            throw;
        }
    }
    QSqlDatabase::removeDatabase(connection);

    // QFile::rename never replaces an existing file, so a database that appeared
    // under the output name meanwhile is left alone.
    QFile file(temporaryPath);
    if (!file.rename(output.absoluteFilePath())) {
        throw AppError(QStringLiteral("cannot rename %1 to %2: %3")
                           .arg(temporaryPath, outputPath, file.errorString()));
    }
    temporary.keep();
}

} // namespace bankbuild
