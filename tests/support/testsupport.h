// Fixtures shared by the test programs: small study databases written on the
// fly, and stand-ins for the clock, the dialogs and the browser.
#pragma once

#include "app/form1.h"
#include "app/services.h"
#include "db/database.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace ts {

struct Question
{
    int id = 0;
    QString exam = QStringLiteral("2022年クオリム1");
    int number = 1;
    QString category = QStringLiteral("基礎理論"); // category_number and category_main follow
    QString keyword = QStringLiteral("キーワード");
    QString correct = QStringLiteral("ア");
    QString quest = QStringLiteral("問題文");
    QString answer = QStringLiteral("ア　一\nイ　二\nウ　三\nエ　四");
    QString explain = QStringLiteral("解説");
    QString point = QStringLiteral("ポイント");
    QVariant hantei;    // null: never answered
    QVariant ckmark;    // null: never marked
    QVariant studyDate; // "YYYY-MM-DD" or null
    QByteArray questFig;
    QByteArray explainFig;
};

// One history row; the copied columns follow the question unless given.
struct Answer
{
    int id = 0;
    int mis = 0;
    QString dateTime = QStringLiteral("2023-10-01 10:00:00");
    QString ansTime = QStringLiteral("00:00:30");
    QString keyword; // empty: the question's keyword
};

// A question with the given id, category and exam; numbers follow the id.
Question question(int id, const QString &category = QStringLiteral("基礎理論"),
                  const QString &exam = QStringLiteral("2022年クオリム1"));

// A temporary program folder holding brenquil.db with the given rows.
class Fixture
{
public:
    explicit Fixture(const QList<Question> &questions = {}, const QList<Answer> &answers = {},
                     const QString &softver = QStringLiteral("テスト版 1"));
    ~Fixture();
    QString folder() const { return m_dir.path(); }
    QString databasePath() const;

    // Runs a statement on a connection of the fixture's own.
    void exec(const QString &statement, const QVariantList &values = {}) const;
    // First column of the first row of a statement.
    QVariant scalar(const QString &statement, const QVariantList &values = {}) const;
    // Every row of a statement, as lists of values; null as QVariant().
    QList<QVariantList> rows(const QString &statement, const QVariantList &values = {}) const;

    void addQuestions(const QList<Question> &questions) const;
    void addAnswers(const QList<Answer> &answers) const;

private:
    QTemporaryDir m_dir;
    QString m_connection;
};

class FakeClock : public Clock
{
public:
    QDateTime current = QDateTime(QDate(2023, 10, 1), QTime(9, 0));
    QDateTime now() const override { return current; }
};

class FakeDialogs : public Dialogs
{
public:
    QStringList errors;
    QStringList messages;
    QString saveName; // what the save dialog returns; empty = cancelled
    QStringList proposedNames;
    void showError(QWidget *, const QString &message) override { errors.append(message); }
    void showMessage(QWidget *, const QString &message) override { messages.append(message); }
    QStringList questions;
    bool answer = true; // what every question is answered with: "はい"
    bool ask(QWidget *, const QString &question) override
    {
        questions.append(question);
        return answer;
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &proposed) override
    {
        proposedNames.append(proposed);
        return saveName;
    }
    QStringList offeredItems; // the items of the last list to choose from
    int chosenItem = -1;      // what the list returns; -1 = cancelled
    int chooseItem(QWidget *, const QString &, const QString &, const QStringList &items) override
    {
        offeredItems = items;
        return chosenItem;
    }
};

class FakeUrls : public UrlOpener
{
public:
    QList<QUrl> opened;
    void open(const QUrl &url) override { opened.append(url); }
};

// Which pages a test window builds at its start: only the menu and the
// answer page with the others built when first opened, as the program does,
// or every page (for a test that reaches a control of a page it never opens).
enum class Pages { All, WhenOpened };

// A window on a fixture with the fake services, and the services themselves.
struct Window
{
    FakeClock clock;
    FakeDialogs dialogs;
    FakeUrls urls;
    std::unique_ptr<TForm1> form;

    // The clock of a test window unless a test sets another.
    static QDateTime defaultNow() { return QDateTime(QDate(2023, 10, 1), QTime(9, 0)); }
    explicit Window(const Fixture &fixture, const QDateTime &now = defaultNow(), Pages pages = Pages::WhenOpened);
    Window(const Fixture &fixture, Pages pages) : Window(fixture, defaultNow(), pages) {}
    TForm1 *operator->() const { return form.get(); }
    // Puts the window on screen with this page current; views of a page are
    // filled when it is shown.
    void showPage(QWidget *page);
    // Destroys the window (running its shutdown).
    void close() { form.reset(); }
};

// The first column of the first row of a statement, read from a file
// through a read-only connection that is closed again at once (so that no
// lock of it stays behind); an invalid value when it cannot be read.
QVariant scalarIn(const QString &path, const QString &statement);

// Limits the size of every file this process writes while it exists: a
// write that would grow a file past the limit fails (EFBIG, which SQLite
// reports as "disk I/O error"), as on a full disk, without special rights.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active() const { return m_active; }

private:
    qint64 m_saved = -1;
    bool m_active = false;
};

// Runs this test program again in a child process with the given arguments
// and QT_QPA_PLATFORM=offscreen, as the unprivileged user 65534 when the
// tests run as root (root may write to read-only files and folders). Returns
// what the child printed; on a failed or refused child, *ok is false and the
// text says why. The folders the child works in must be open to that user.
QString runUnprivileged(const QStringList &arguments, bool *ok);

// Shortens the wait for a lock of another connection while it lives, for a
// test that holds the lock throughout: a longer wait shows nothing more.
class ShortBusyTimeout
{
public:
    explicit ShortBusyTimeout(int milliseconds = 200) : m_previous(db::busyTimeout())
    {
        db::setBusyTimeout(milliseconds);
    }
    ~ShortBusyTimeout() { db::setBusyTimeout(m_previous); }
    ShortBusyTimeout(const ShortBusyTimeout &) = delete;
    ShortBusyTimeout &operator=(const ShortBusyTimeout &) = delete;

private:
    int m_previous;
};

} // namespace ts
