// Answers questions in a loop through the window's own handlers, for the
// crash test: crashrun kills this process at random moments and then checks
// that everything reported here as done is in the database.
//
//   crashloop FOLDER --start YYYY-MM-DDTHH:MM:SS [--answers N] [--marks] [--seed S]
//
// FOLDER holds brenquil.db. The clock starts at --start and moves on one
// second per answer. Lines on standard output, each flushed at once:
//   started <usage-log row id>             start-up done, this run is logged
//   judging <id>                           about to press "解答" on question <id>
//   answered <id> <YYYY-MM-DD HH:MM:SS> <mark>   the answer handler returned
//   marking <id> <mark> / marked <id> <mark>     around a check-mark handler ("◆" or "-")
//   error <message>                        an error box
//   ended <usage-log row id>               shutdown done (only with --answers)
// Exit codes: 0 done, 2 usage, 3 an error box during start-up.
#include "app/form1.h"
#include "db/encoding.h"

#include <QApplication>
#include <QRandomGenerator>
#include <cstdio>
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

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), options)) {
        std::fprintf(stderr, "usage: crashloop FOLDER --start YYYY-MM-DDTHH:MM:SS [--answers N] [--marks]"
                             " [--seed S]\n");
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

    for (int done = 0; options.answers < 0 || done < options.answers; ++done) {
        moveSomewhere(*form, random);
        const QString id = form->dbeID->text();
        form->cbxAns->setCurrentIndex(static_cast<int>(random.bounded(4)));
        clock.current = clock.current.addSecs(1);
        const int errorsBefore = dialogs.errors;
        say(QStringLiteral("judging %1").arg(id));
        form->Button1Click();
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
