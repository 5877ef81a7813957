// Benchmarks of the program at full scale:
//   bench_brenquil FULL.db [PART]
// FULL.db comes from tools/genfull; PART (start-up, judging, set, export,
// memory) runs only the benchmarks whose names contain it, for profiling. Every figure is printed with the
// reference it is compared against, measured in the same run.
#include "harness.h"

#include "app/form1.h"
#include "db/schema.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "offscreen/screens.h"
#include "plan/review.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

class BenchClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2023, 10, 14), QTime(20, 0)); }
};

class BenchDialogs : public Dialogs
{
public:
    QString saveName;
    void showError(QWidget *, const QString &message) override
    {
        std::fprintf(stderr, "error box: %s\n", qPrintable(message));
    }
    void showMessage(QWidget *, const QString &message) override
    {
        std::fprintf(stderr, "message box: %s\n", qPrintable(message));
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return saveName; }
};

// Wall time of a command, in milliseconds; stdout goes to a file if given.
double timeCommand(const QString &program, const QStringList &arguments, const QString &stdoutFile = QString(),
                   const QByteArray &input = QByteArray())
{
    QProcess process;
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    process.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

// Starts bench_startup and returns the milliseconds until it printed "shown"
// and until it printed "ready", and the rest of the "ready" line.
struct StartUp
{
    double shown = 0;
    double ready = 0;
    QString readyText;
};

StartUp timeStartUp(const QString &program, const QStringList &arguments)
{
    StartUp result;
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    while (process.state() != QProcess::NotRunning || process.canReadLine()) {
        if (!process.canReadLine()) {
            process.waitForReadyRead(1000);
            continue;
        }
        const QString line = QString::fromUtf8(process.readLine()).trimmed();
        const double now = timer.nsecsElapsed() / 1e6;
        if (line == QLatin1String("shown"))
            result.shown = now;
        else if (line.startsWith(QLatin1String("ready"))) {
            result.ready = now;
            result.readyText = line.mid(5).trimmed();
        }
    }
    process.waitForFinished(-1);
    return result;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The rate statements and the 72 counts of the menu table, written plainly.
QByteArray plainStatisticsScript()
{
    QByteArray script =
        "SELECT id,exam_name,number,category,keyword,count(id) as ansa,(count(id)-total(mis)) as coa,total(mis) as misa,"
        "(1-total(mis)/count(id))*100 as corate FROM \"qbank:qbrecord\" group by id,exam_name,number,category,keyword "
        "order by corate,coa,category,id;\n"
        "SELECT category_number,category_main,category,count(id) as ansa,(count(id)-total(mis)) as coa,total(mis) as misa,"
        "round((1-total(mis)/count(id))*100) as corate FROM \"qbank:qbrecord\" group by category_number,category_main,"
        "category order by category_number;\n"
        "SELECT exam_name,count(id) as ansa,(count(id)-total(mis)) as coa,total(mis) as misa,round((1-total(mis)/count(id))*100)"
        " as corate FROM \"qbank:qbrecord\" group by exam_name order by exam_name;\n"
        "SELECT study_date,count(id) as ansc,(count(id)-total(mis)) as correctc,total(mis) as misc,"
        "round(((count(id)-total(mis))/count(id))*100) as crate,70 as pass FROM \"qbank:qbrecord\" group by study_date;\n";
    const QStringList categories = db::middleCategories();
    for (const QString &condition : {QStringLiteral(""), QStringLiteral(" and (hantei='○' or hantei='×')"),
                                     QStringLiteral(" and hantei='○'")}) {
        for (const QString &category : categories)
            script += QStringLiteral("SELECT count(*) FROM qbank WHERE category='%1'%2;\n").arg(category, condition).toUtf8();
        script += QStringLiteral("SELECT count(*) FROM qbank%1;\n")
                      .arg(condition.isEmpty() ? QString() : QStringLiteral(" WHERE") + condition.mid(4))
                      .toUtf8();
    }
    return script;
}

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen, on the desktop the window is made for; bench_startup, which
    // it starts, inherits the setting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir platformFolder;
    if (!offscreen::useScreens({offscreen::kDesktop}, platformFolder.path()))
        return 1;
    QApplication app(argc, argv);
    if (app.arguments().size() < 2 || app.arguments().size() > 3) {
        std::fprintf(stderr, "usage: bench_brenquil FULL.db [PART]   (make FULL.db with tools/genfull)\n");
        return 2;
    }
    const QString part = app.arguments().value(2);
    const auto wanted = [&](const char *name) { return part.isEmpty() || QString::fromLatin1(name).contains(part); };
    QTemporaryDir work;
    const QString database = QDir(work.path()).filePath(QStringLiteral("brenquil.db"));
    if (!QFile::copy(app.arguments().at(1), database)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(app.arguments().at(1)));
        return 1;
    }
    const QString sqlite = QStringLiteral("sqlite3");

    // Start-up to the first shown window, against an empty Qt window.
    QString programPeak = QStringLiteral("?");
    if (wanted("start-up memory")) {
    const QString startup = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_startup"));
    QVector<double> formShown, formReady, emptyShown, captionsShown, readyAfterShown;
    for (int i = 0; i < 9; ++i) {
        const StartUp form = timeStartUp(startup, {QStringLiteral("form"), work.path()});
        formShown.append(form.shown);
        formReady.append(form.ready);
        readyAfterShown.append(form.ready / form.shown);
        programPeak = form.readyText;
        emptyShown.append(timeStartUp(startup, {QStringLiteral("empty")}).shown);
        captionsShown.append(timeStartUp(startup, {QStringLiteral("captions")}).shown);
    }
    std::printf("%-34s  median %8.2f ms  ratio %.2f to an empty Qt window %.2f ms  [target ratio <= 1.5]\n",
                "start-up to the shown window", median(formShown), median(formShown) / median(emptyShown),
                median(emptyShown));
    std::printf("%-34s  median %8.2f ms  ratio %.2f to an empty Qt window\n", "start-up until input is handled",
                median(formReady), median(formReady) / median(emptyShown));
    std::printf("%-34s  median %8.2f ms  ratio %.2f to an empty Qt window\n", "a window with only the page tabs",
                median(captionsShown), median(captionsShown) / median(emptyShown));
    // The pages other than the menu and the answer page are built when first
    // opened: the window handles input soon after its first drawing.
    std::printf("%-34s  median ratio %.2f of the time to the shown window  [target ratio <= 1.5]\n",
                "input handled after first drawing", median(readyAfterShown));
    }

    BenchClock clock;
    BenchDialogs dialogs;
    TForm1 form(work.path(), Services{&clock, &dialogs, nullptr});
    form.completeStartUp();
    // As a learner works: the window on screen, answering on the answer page.
    form.show();
    form.PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();

    // Judging one answer with the whole statistics refresh, against the same
    // statistics run plainly by the sqlite3 shell.
    if (wanted("judging")) {
    QVector<double> plain;
    for (int i = 0; i < 3; ++i)
        plain.append(timeCommand(sqlite, {database}, QStringLiteral("/dev/null"), plainStatisticsScript()));
    int question = 0;
    const bench::Timing judging = bench::measure(
        41, [&] { form.Button1Click(); },
        [&] {
            form.qryQuestSelect->moveTo((question += 37) % form.qryQuestSelect->recordCount());
            form.resetPanel(true);
            form.cbxAns->setCurrentIndex(question % 4);
        });
    bench::report(QStringLiteral("judging with the full refresh"), judging, median(plain), QStringLiteral("<= 10 ms"));
    const bench::Timing refresh = bench::measure(21, [&] { form.refreshStatisticsAfterAnswer(); });
    bench::report(QStringLiteral("statistics refresh alone"), refresh, median(plain));
    // The study plan's forecast is the last step of that refresh; what it
    // adds, timed alone against the whole refresh.
    bench::report(QStringLiteral("forecast within that refresh"), bench::measure(201, [&] { form.RefreshForecast(); }),
                  refresh.median, QStringLiteral("<= 1 ms"));
    // The review queue adds its counts to that refresh, and its triggers'
    // recompute of the answered question to the write of the answer: one
    // history row stored (and rolled back) with and without those triggers.
    bench::report(QStringLiteral("review queue within that refresh"),
                  bench::measure(201, [&] { form.RefreshReviewQueue(); }), refresh.median, QStringLiteral("<= 1 ms"));
    qint64 historyRow = 0;
    const auto storeOneRow = [&] {
        db::Transaction transaction(form.database);
        db::Statement insert(form.database, QStringLiteral("INSERT INTO \"qbank:qbrecord\" SELECT * FROM"
                                                           " \"qbank:qbrecord\" WHERE rowid = ?"));
        insert.bind(1, historyRow);
        insert.step();
    };
    const auto nextRow = [&] { historyRow = 1 + (historyRow + 7919) % 100000; };
    const bench::Timing withTriggers = bench::measure(201, storeOneRow, nextRow);
    const auto dropReviewTriggers = [&] {
        for (const char *trigger : {"review_inserted", "review_updated", "review_deleted"})
            db::Statement(form.database, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QString::fromLatin1(trigger)))
                .step();
    };
    dropReviewTriggers();
    const bench::Timing withoutTriggers = bench::measure(201, storeOneRow, nextRow);
    bench::report(QStringLiteral("an answer row with review triggers"), withTriggers, withoutTriggers.median,
                  QStringLiteral("<= 1 ms more than the reference"));
    // Once per study file: the table made and filled from the whole history.
    bench::report(QStringLiteral("review table, first fill"),
                  bench::measure(3, [&] { plan::ensureReviewTable(form.database); }, dropReviewTriggers));
    }

    // Every kind of set replacement.
    struct Selection
    {
        const char *name;
        std::function<void()> set;
        void (TForm1::*handler)();
    };
    const Selection selections[] = {
        {"all questions, unanswered", [&] { form.rgpAll->setItemIndex(0); }, &TForm1::Button8Click},
        {"all questions, all", [&] { form.rgpAll->setItemIndex(3); }, &TForm1::Button8Click},
        {"major category, wrong", [&] { form.cbxCategorySelect->setCurrentIndex(2); form.rgpExamCate->setItemIndex(1); },
         &TForm1::Button6Click},
        {"middle category, all", [&] { form.cbxCategorySelect2->setCurrentIndex(9); form.rgpCategory->setItemIndex(3); },
         &TForm1::Button10Click},
        {"exam, all", [&] { form.cbxExamSelect2->setCurrentIndex(0); form.rgpExam->setItemIndex(3); },
         &TForm1::Button9Click},
        {"text search, all", [&] { form.edtQuestChar->setText(QStringLiteral("稼働率")); form.rgpQuestChar->setItemIndex(3); },
         &TForm1::Button19Click},
        {"last wrong 15 days or more", [&] { form.rgpMistake->setItemIndex(5); }, &TForm1::Button7Click},
        {"rate band 40-59", [&] { form.rgpCRate->setItemIndex(3); }, &TForm1::Button18Click},
        {"wrong 8 times or more", [&] { form.rgpCorM->setItemIndex(0); form.rgpCount->setItemIndex(7); },
         &TForm1::Button28Click},
        {"random 100 of the wrong ones", [&] { form.rgpAllM1->setItemIndex(1); form.rgpRand->setItemIndex(3); },
         &TForm1::Button32Click},
    };
    for (const Selection &selection : selections) {
        if (!wanted("set"))
            break;
        bench::report(QStringLiteral("set: %1").arg(QString::fromUtf8(selection.name)),
                      bench::measure(11, [&] { (form.*selection.handler)(); }, selection.set), 0,
                      QStringLiteral("<= 20 ms"));
    }

    // Both exports, against the sqlite3 shell's CSV export of the same rows.
    if (wanted("export")) {
    dialogs.saveName = QDir(work.path()).filePath(QStringLiteral("history.csv"));
    QVector<double> shellHistory;
    for (int i = 0; i < 3; ++i)
        shellHistory.append(timeCommand(sqlite, {QStringLiteral("-csv"), database,
                                                 QStringLiteral("SELECT * FROM \"qbank:qbrecord\"")},
                                        QDir(work.path()).filePath(QStringLiteral("shell.csv"))));
    bench::report(QStringLiteral("history export"), bench::measure(3, [&] { form.Button30Click(); }),
                  median(shellHistory), QStringLiteral("ratio <= 1.5"));
    dialogs.saveName = QDir(work.path()).filePath(QStringLiteral("points.csv"));
    QVector<double> shellPoints;
    for (int i = 0; i < 3; ++i)
        shellPoints.append(timeCommand(sqlite, {QStringLiteral("-csv"), database,
                                                QStringLiteral("SELECT category_number,category_main,category,keyword,id,"
                                                               "exam_name,point FROM qbank ORDER BY category_number,"
                                                               "keyword,id")},
                                       QDir(work.path()).filePath(QStringLiteral("shell.csv"))));
    bench::report(QStringLiteral("points export"), bench::measure(3, [&] { form.btnPointCSVClick(); }),
                  median(shellPoints));
    }

    std::printf("%-34s  program %s MB, this benchmark %.1f MB  [target <= 150 MB]\n", "peak resident memory",
                qPrintable(programPeak), bench::peakResidentMegabytes());
    return 0;
}
