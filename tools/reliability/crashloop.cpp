// Answers questions in a loop through the window's own handlers, for the
// crash test: crashrun kills this process at random moments and then checks
// that everything reported here as done is in the database.
//
//   crashloop FOLDER --start YYYY-MM-DDTHH:MM:SS [--answers N] [--marks] [--seed S]
//             [--die-between STATEMENT]
//
// With --die-between the process kills itself with SIGKILL inside one of its
// first five answers (chosen by the seed), right after the given statement of
// the answer's writes has run: 1 the judgement, 2 the study date, 3 the
// history row. A kill from outside seldom falls there.
//
// FOLDER holds brenquil.db. The clock starts at --start and moves on one
// second per answer. Lines on standard output, each flushed at once:
//   started <usage-log row id>             start-up done, this run is logged
//   judging <id>                           about to press "解答" on question <id>
//   answered <id> <YYYY-MM-DD HH:MM:SS> <mark>   the answer handler returned
//   marking <id> <mark> / marked <id> <mark>     around a check-mark handler ("◆" or "-")
//   error <message>                        an error box
//   dying <id> after statement <n>          about to kill itself (--die-between)
//   ended <usage-log row id>               shutdown done (only with --answers)
// Exit codes: 0 done, 2 usage, 3 an error box during start-up.
// Before the window's headers, so the connection they hand out is this sqlite3.
#include <sqlite3.h>

#include "app/form1.h"
#include "db/encoding.h"

#include <QApplication>
#include <QRandomGenerator>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class SteppingClock : public Clock
{
public:
    QDateTime current;
    QDateTime now() const override { return current; }
};

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Error boxes are reported on standard output instead of waiting for a click.
class ReportingDialogs : public Dialogs
{
public:
    int errors = 0;
    void showError(QWidget *, const QString &message) override
    {
        ++errors;
        say(QStringLiteral("error ") + QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    void showMessage(QWidget *, const QString &message) override { say(QStringLiteral("message ") + message); }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
};

class NoUrls : public UrlOpener
{
public:
    void open(const QUrl &) override {}
};

struct Options
{
    QString folder;
    QDateTime start;
    int answers = -1; // -1: until killed
    bool marks = false;
    quint32 seed = 1;
    int dieBetween = 0; // 0: never; else the statement after which to die
};

bool parse(const QStringList &args, Options &options)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const QString value = args.value(i + 1);
        bool ok = true;
        if (arg == QLatin1String("--start")) {
            options.start = QDateTime::fromString(value, Qt::ISODate);
            ok = options.start.isValid();
            ++i;
        } else if (arg == QLatin1String("--answers")) {
            options.answers = value.toInt(&ok);
            ++i;
        } else if (arg == QLatin1String("--seed")) {
            options.seed = value.toUInt(&ok);
            ++i;
        } else if (arg == QLatin1String("--die-between")) {
            options.dieBetween = value.toInt(&ok);
            ok = ok && options.dieBetween >= 1 && options.dieBetween <= 3;
            ++i;
        } else if (arg == QLatin1String("--marks")) {
            options.marks = true;
        } else if (!arg.startsWith(QLatin1String("--")) && options.folder.isEmpty()) {
            options.folder = arg;
        } else {
            ok = false;
        }
        if (!ok)
            return false;
    }
    return !options.folder.isEmpty() && options.start.isValid();
}

// Moves to another question with one of the four navigation buttons' handlers.
void moveSomewhere(TForm1 &form, QRandomGenerator &random)
{
    switch (random.bounded(8)) {
    case 0:
        form.Button4Click(); // first
        break;
    case 1:
        form.Button3Click(); // prior
        break;
    case 2:
        form.Button5Click(); // last
        break;
    default:
        form.Button2Click(); // next; at the end of the set back to the first
        if (!form.Button1->isEnabled())
            form.Button4Click();
        break;
    }
}

// Watches the statements the engine finishes and kills the process after
// the chosen one of an answer's writes, with the transaction still open.
struct DyingPoint
{
    int statement = 0; // 1 to 3
    bool armed = false; // the answer being stored is the chosen one
    QString id;
    int seen = 0;
};

int statementEnded(unsigned type, void *context, void *statement, void *)
{
    auto *point = static_cast<DyingPoint *>(context);
    if (type != SQLITE_TRACE_PROFILE || !point->armed)
        return 0;
    static const char *const writes[] = {"update QBANK set hantei=", "update QBANK set study_date=",
                                         "INSERT INTO \"qbank:qbrecord\""};
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (!sql || std::strncmp(sql, writes[point->seen], std::strlen(writes[point->seen])) != 0)
        return 0;
    if (++point->seen == point->statement) {
        say(QStringLiteral("dying %1 after statement %2").arg(point->id).arg(point->statement));
        std::raise(SIGKILL);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), options)) {
        std::fprintf(stderr, "usage: crashloop FOLDER --start YYYY-MM-DDTHH:MM:SS [--answers N] [--marks]"
                             " [--seed S] [--die-between 1|2|3]\n");
        return 2;
    }
    QRandomGenerator random(options.seed);
    SteppingClock clock;
    clock.current = options.start;
    ReportingDialogs dialogs;
    NoUrls urls;

    auto form = std::make_unique<TForm1>(options.folder, Services{&clock, &dialogs, &urls});
    form->completeStartUp();
    if (dialogs.errors > 0)
        return 3;
    const qint64 runRow = form->runRowId;
    say(QStringLiteral("started %1").arg(runRow));
    form->PageControl1->setCurrentIndex(1);

    DyingPoint dying;
    dying.statement = options.dieBetween;
    const int dyingAnswer = options.dieBetween > 0 ? static_cast<int>(random.bounded(5)) : -1;
    if (options.dieBetween > 0)
        sqlite3_trace_v2(form->database.nativeHandle(), SQLITE_TRACE_PROFILE, statementEnded, &dying);

    for (int done = 0; options.answers < 0 || done < options.answers; ++done) {
        moveSomewhere(*form, random);
        const QString id = form->dbeID->text();
        form->cbxAns->setCurrentIndex(static_cast<int>(random.bounded(4)));
        clock.current = clock.current.addSecs(1);
        const int errorsBefore = dialogs.errors;
        say(QStringLiteral("judging %1").arg(id));
        dying.armed = done == dyingAnswer;
        dying.id = id;
        form->Button1Click();
        dying.armed = false;
        if (dialogs.errors == errorsBefore) {
            say(QStringLiteral("answered %1 %2 %3")
                    .arg(id, db::toStorage(clock.current), form->edtHantei->text()));
        }
        if (options.marks) {
            const bool mark = random.bounded(2) == 0;
            const QString shown = mark ? db::kChecked : QStringLiteral("-");
            const int marksBefore = dialogs.errors;
            say(QStringLiteral("marking %1 %2").arg(id, shown));
            if (mark)
                form->Button11Click();
            else
                form->Button12Click();
            if (dialogs.errors == marksBefore)
                say(QStringLiteral("marked %1 %2").arg(id, shown));
        }
    }
    clock.current = clock.current.addSecs(1);
    const int errorsBefore = dialogs.errors;
    form.reset();
    if (dialogs.errors == errorsBefore)
        say(QStringLiteral("ended %1").arg(runRow));
    return 0;
}
