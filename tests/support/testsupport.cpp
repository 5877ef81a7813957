#include "support/testsupport.h"

#include "app/language.h"
#include "db/schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace ts {

namespace {

QAtomicInt fixtureCounter;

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
    for (const Question &q : questions) {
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
}

void Fixture::addAnswers(const QList<Answer> &answers) const
{
    for (const Answer &a : answers) {
        const QList<QVariantList> found = rows(
            QStringLiteral("SELECT EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD, CORRECT"
                           " FROM QBANK WHERE ID = ?"),
            {a.id});
        if (found.isEmpty())
            throw std::runtime_error("an answer names a question the fixture does not have");
        const QVariantList &q = found.constFirst();
        const QString correct = q.at(6).toString();
        const QString wrong = correct == QStringLiteral("ア") ? QStringLiteral("イ") : QStringLiteral("ア");
        exec(QStringLiteral("INSERT INTO \"qbank:qbrecord\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {q.at(0), q.at(1), q.at(2), q.at(3), q.at(4), a.keyword.isEmpty() ? q.at(5) : QVariant(a.keyword),
              a.mis ? wrong : correct, a.mis ? QStringLiteral("×") : QStringLiteral("○"), a.dateTime, a.id,
              a.mis, a.dateTime.left(10), a.ansTime});
    }
}

Window::Window(const Fixture &fixture, const QDateTime &now)
{
    clock.current = now;
    language::installJapanese(*QCoreApplication::instance());
    form = std::make_unique<TForm1>(fixture.folder(), Services{&clock, &dialogs, &urls});
    form->completeStartUp();
}

void Window::showPage(QWidget *page)
{
    form->show();
    form->PageControl1->setCurrentWidget(page);
    QCoreApplication::processEvents();
}

} // namespace ts
