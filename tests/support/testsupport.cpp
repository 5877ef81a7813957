/*
 * Sets up throwaway SQLite databases and windows for the tests. A Fixture opens a uniquely named
 * connection to a database file under m_dir, creates the schema and a version row, then stores the
 * given questions, and then answers built from those questions' rows. Window starts the main form
 * on a fixture's folder with a fixed clock. FileSizeLimit lowers the process's file size limit for
 * its lifetime, scalarIn reads one value from any database read-only, and runUnprivileged reruns
 * the test program as a child, as user 65534 when run as root.
 */
#include "support/testsupport.h"

#include "app/language.h"
#include "db/schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <csignal>
#include <grp.h>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace ts {

namespace {

// Atomic, so fixtures made at the same time still get different connection names.
QAtomicInt fixtureCounter;

// Binds the values by position, in list order. A failed prepare or exec throws with the driver's
// message and the statement; otherwise it returns the executed query, before its first row.
QSqlQuery run(const QString &connection, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(connection));
    if (!query.prepare(statement))
        throw std::runtime_error(("prepare failed: " + query.lastError().text() + " in " + statement).toStdString());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error(("exec failed: " + query.lastError().text() + " in " + statement).toStdString());
    return query;
}

} // namespace

// Number follows id, and keyword and text carry it: id 7 gives number 7 and keyword "キーワード7".
// Every other field keeps its default.
Question question(int id, const QString &category, const QString &exam)
{
    Question q;
    q.id = id;
    q.category = category;
    q.exam = exam;
    q.number = id;
    q.keyword = QStringLiteral("キーワード%1").arg(id);
    q.quest = QStringLiteral("問題文%1").arg(id);
    return q;
}

// Questions go in before answers, because addAnswers copies each answer's fields from its
// question's row.
Fixture::Fixture(const QList<Question> &questions, const QList<Answer> &answers, const QString &softver)
    : m_connection(QStringLiteral("fixture-%1").arg(fixtureCounter.fetchAndAddRelaxed(1)))
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    database.setDatabaseName(databasePath());
    if (!database.open())
        throw std::runtime_error("cannot create the fixture database");
    db::createSchema(database);
    exec(QStringLiteral("INSERT INTO version (softver) VALUES (?)"), {softver});
    addQuestions(questions);
    addAnswers(answers);
}

// Passing false fetches the handle without reopening a closed connection.
Fixture::~Fixture()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QString Fixture::databasePath() const
{
    return QDir(m_dir.path()).filePath(QString::fromLatin1(db::kDatabaseFileName));
}

void Fixture::exec(const QString &statement, const QVariantList &values) const
{
    run(m_connection, statement, values);
}

QVariant Fixture::scalar(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query = run(m_connection, statement, values);
    // An invalid QVariant when the statement returns no row.
    return query.next() ? query.value(0) : QVariant();
}

QList<QVariantList> Fixture::rows(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query = run(m_connection, statement, values);
    QList<QVariantList> result;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i) // a null reads as an invalid value
            row.append(query.isNull(i) ? QVariant() : query.value(i));
        result.append(row);
    }
    return result;
}

void Fixture::addQuestions(const QList<Question> &questions) const
{
    // One transaction, one write to the disk for the whole list (unless the
    // test has begun one of its own).
    QSqlDatabase database = QSqlDatabase::database(m_connection);
    const bool began = database.transaction();
    for (const Question &q : questions) {
        // category_number and category_main are derived from the category, and the category itself
        // is stored as its major when none is known. An empty figure goes in as a null of
        // byte-array type, not as an empty value.
        exec(QStringLiteral(
                 "INSERT INTO QBANK (ID, EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD,"
                 " QUEST_STATE, QUEST_FIG, ANSWER, CORRECT, EXPLAIN_STATE, EXPLAIN_FIG, POINT, HANTEI, CKMARK,"
                 " study_date) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {q.id, q.exam, q.number, q.category, db::categoryNumberOf(q.category),
              db::majorCategoryOf(q.category).isEmpty() ? q.category : db::majorCategoryOf(q.category),
              q.keyword, q.quest, q.questFig.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : q.questFig,
              q.answer, q.correct, q.explain,
              q.explainFig.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : q.explainFig, q.point,
              q.hantei, q.ckmark, q.studyDate});
    }
    // Commits only the transaction this call began.
    if (began && !database.commit())
        throw std::runtime_error("cannot store the fixture's questions");
}

void Fixture::addAnswers(const QList<Answer> &answers) const
{
    QSqlDatabase database = QSqlDatabase::database(m_connection);
    const bool began = database.transaction();
    for (const Answer &a : answers) {
        const QList<QVariantList> found = rows(
            QStringLiteral("SELECT EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD, CORRECT"
                           " FROM QBANK WHERE ID = ?"),
            {a.id});
        // An answer whose id is not in QBANK throws instead of storing a history row with no
        // question.
        if (found.isEmpty())
            throw std::runtime_error("an answer names a question the fixture does not have");
        const QVariantList &q = found.constFirst();
        const QString correct = q.at(6).toString();
        // Always differs from the correct choice: correct ア gives イ, and any other correct choice
        // gives ア.
        const QString wrong = correct == QStringLiteral("ア") ? QStringLiteral("イ") : QStringLiteral("ア");
        // A wrong answer stores the wrong choice and ×, a right one the correct choice and ○. The
        // day is the first ten characters of dateTime, and an empty answer keyword falls back to
        // the question's.
        exec(QStringLiteral("INSERT INTO \"qbank:qbrecord\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {q.at(0), q.at(1), q.at(2), q.at(3), q.at(4), a.keyword.isEmpty() ? q.at(5) : QVariant(a.keyword),
              a.mis ? wrong : correct, a.mis ? QStringLiteral("×") : QStringLiteral("○"), a.dateTime, a.id,
              a.mis, a.dateTime.left(10), a.ansTime});
    }
    if (began && !database.commit())
        throw std::runtime_error("cannot store the fixture's answers");
}

Window::Window(const Fixture &fixture, const QDateTime &now, Pages pages)
{
    clock.current = now;
    // The language is installed before the form is built.
    language::installJapanese(*QCoreApplication::instance());
    form = std::make_unique<TForm1>(fixture.folder(), Services{&clock, &dialogs, &urls});
    if (pages == Pages::All)
        form->completeStartUp();
    else
        form->startUpWithPagesWhenOpened();
}

void Window::showPage(QWidget *page)
{
    form->show();
    form->PageControl1->setCurrentWidget(page);
    // Lets queued events run before the test looks at the page.
    QCoreApplication::processEvents();
}

namespace {

// Used as both the group and the user id.
constexpr uid_t kUnprivileged = 65534; // "nobody"

// The test program itself, where the unprivileged user can run it.
QString childProgram()
{
    // As root, the program is copied into a folder that others may read and enter, so the dropped
    // user can execute it. The static folder lasts for the whole run, and the copy is made once.
    if (geteuid() != 0)
        return QCoreApplication::applicationFilePath();
    static QTemporaryDir programDir;
    const QString copy = programDir.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!QFile::exists(copy)) {
        QFile::setPermissions(programDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther);
        QFile::copy(QCoreApplication::applicationFilePath(), copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    }
    return copy;
}

} // namespace

// Only the soft limit changes. m_active is false when setrlimit refuses, for example when bytes
// exceed the hard limit.
FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN); // a refused write fails instead of killing the process
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_saved = qint64(limit.rlim_cur);
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Puts the saved soft limit back, whether or not the lowering took effect.
FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_saved);
    setrlimit(RLIMIT_FSIZE, &limit);
}

QVariant scalarIn(const QString &path, const QString &statement)
{
    static QAtomicInt counter;
    // Each call gets a new connection name, so calls never share a connection.
    const QString name = QStringLiteral("scalar-%1").arg(counter.fetchAndAddRelaxed(1));
    QVariant value;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(statement) && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

QString runUnprivileged(const QStringList &arguments, bool *ok)
{
    QProcess child;
    child.setProgram(childProgram());
    child.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    if (geteuid() == 0) {
        // Runs in the child before the program starts. Groups, then gid, then uid: once the uid is
        // dropped the process may no longer change its groups. Any failure ends the child with 97.
        child.setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setgid(kUnprivileged) != 0 || setuid(kUnprivileged) != 0)
                _exit(97);
        });
    }
    child.start();
    *ok = child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (!*ok) {
        return QStringLiteral("child process failed: exit %1, %2")
            .arg(child.exitCode())
            .arg(QString::fromLocal8Bit(child.readAllStandardError()));
    }
    return QString::fromUtf8(child.readAllStandardOutput());
}

} // namespace ts
