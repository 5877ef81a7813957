// Writes a picture of every page of the main window, as a learner would see
// it, for a database: pageshot DATABASE OUTPUT_FOLDER [--answer ID] [--plan]
// [--dialogs] [--usage-days N] [--screen WIDTHxHEIGHT]; and first-frame.png,
// the window as it first appears, before the rest of the start-up has run.
// --plan also shoots the study plan page during a mock exam, with its result,
// and with the past results of three exams; --dialogs the save dialog, the
// error box and an edit's context menu as Qt draws them; --usage-days N the
// usage page with its study-time chart zoomed to the last N days.
// The window works on a temporary copy, so the database is left untouched.
#include "app/form1.h"
#include "app/language.h"
#include "db/query.h"
#include "offscreen/screens.h"
#include "plan/exam.h"
#include "plan/page.h"
#include "stats/chartview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace {

class SilentDialogs : public Dialogs
{
public:
    void showError(QWidget *, const QString &message) override
    {
        std::fprintf(stderr, "error box: %s\n", qPrintable(withFullStop(message)));
    }
    void showMessage(QWidget *, const QString &message) override
    {
        std::fprintf(stderr, "message box: %s\n", qPrintable(message));
    }
    bool ask(QWidget *, const QString &) override { return true; }
};

// The real clock, moved on by the mock exams the shots take.
class ShotClock : public Clock
{
public:
    QDateTime now() const override { return m_start.addMSecs(offset); }
    qint64 offset = 0;

private:
    QDateTime m_start = QDateTime::currentDateTime();
};

bool shoot(QWidget &window, const QString &folder, const QString &name)
{
    QCoreApplication::processEvents();
    const QString path = QDir(folder).filePath(name);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The texts Qt draws itself: the export's save dialog, the error box and the
// context menu of the menu page's question count.
bool writeDialogShots(TForm1 &form, const QString &workFolder, const QString &folder)
{
    std::unique_ptr<QFileDialog> dialog(makeSaveDialog(&form, QStringLiteral("CSVファイル(*.csv)"),
                                                       QStringLiteral("csv"), QString()));
    QFile example(QDir(workFolder).filePath(QStringLiteral("解答履歴.csv")));
    if (example.open(QIODevice::WriteOnly))
        example.write("ID\r\n");
    example.close();
    dialog->setDirectory(workFolder);
    dialog->show();
    // The folder is listed by a thread of its own.
    QElapsedTimer listing;
    listing.start();
    while (listing.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!shoot(*dialog, folder, QStringLiteral("dialog-save.png")))
        return false;
    dialog->hide();
    std::unique_ptr<QMessageBox> box(makeErrorBox(&form, QStringLiteral("データベースファイルが見つかりません")));
    box->show();
    if (!shoot(*box, folder, QStringLiteral("dialog-error.png")))
        return false;
    box->hide();
    form.PageControl1->setCurrentIndex(0);
    std::unique_ptr<QMenu> menu(form.edtAllRC->createStandardContextMenu());
    menu->popup(form.edtAllRC->mapToGlobal(QPoint(10, 10)));
    return shoot(*menu, folder, QStringLiteral("menu-edit.png"));
}

// Answers the questions of the running mock exam from position `from` to
// `to` (exclusive), right for every question whose position modulo 100 is
// below `rightShare`, 40 seconds each.
void answerExam(TForm1 &form, ShotClock &clock, int from, int to, int rightShare)
{
    const QStringList letters = {QStringLiteral("ア"), QStringLiteral("イ"), QStringLiteral("ウ"), QStringLiteral("エ")};
    for (int position = from; position < to && position < form.mockExam->exam().items.size(); ++position) {
        form.grdMockNumbersClick(position);
        clock.offset += 40 * 1000;
        const QString correct = form.planPage->qryMockExam->field(QStringLiteral("CORRECT")).toString();
        const int right = qMax(0, letters.indexOf(correct));
        form.btnMockChoiceClick((position * 37) % 100 < rightShare ? right : (right + 1) % 4);
    }
}

// The plan page during an exam, with its result, and with three results.
bool shootPlan(TForm1 &form, ShotClock &clock, const QString &folder)
{
    form.PageControl1->setCurrentWidget(form.TabSheet11);
    form.btnMockStartClick();
    if (!form.mockExam)
        return false;
    answerExam(form, clock, 0, 14, 70);
    for (int position : {3, 9}) {
        form.grdMockNumbersClick(position);
        form.btnMockReviewClick();
    }
    form.grdMockNumbersClick(14);
    clock.offset += 25 * 1000;
    if (!shoot(form, folder, QStringLiteral("plan-during.png")))
        return false;
    answerExam(form, clock, 14, 96, 70);
    form.btnMockFinishClick();
    if (!shoot(form, folder, QStringLiteral("plan-result.png")))
        return false;
    for (int share : {52, 63}) {
        clock.offset += 24 * 3600 * 1000;
        form.btnMockBackClick();
        form.btnMockStartClick();
        answerExam(form, clock, 0, 100, share);
        form.btnMockFinishClick();
    }
    form.btnMockBackClick();
    return shoot(form, folder, QStringLiteral("plan-past.png"));
}

// The screen the window opens on: WIDTHxHEIGHT after --screen, or the
// desktop. An invalid size where the text is no size.
QSize screenSize(int argc, char *argv[])
{
    for (int index = 1; index + 1 < argc; ++index) {
        if (qstrcmp(argv[index], "--screen") == 0) {
            const QList<QByteArray> sides = QByteArray(argv[index + 1]).split('x');
            bool wide = false;
            bool high = false;
            const QSize size(sides.value(0).toInt(&wide), sides.value(1).toInt(&high));
            return sides.size() == 2 && wide && high && !size.isEmpty() ? size : QSize();
        }
    }
    return offscreen::kDesktop.size();
}

} // namespace

int main(int argc, char *argv[])
{
    const QSize screen = screenSize(argc, argv);
    QTemporaryDir platformFolder;
    const QRect opensOn(QPoint(), screen.isValid() ? screen : offscreen::kDesktop.size());
    if (!offscreen::useScreens({opensOn}, platformFolder.path())) {
        std::fprintf(stderr, "cannot describe the screen in %s\n", qPrintable(platformFolder.path()));
        return 1;
    }
    QApplication app(argc, argv);
    language::installJapanese(app);
    QStringList args = app.arguments().mid(1);
    const int screenAt = args.indexOf(QStringLiteral("--screen"));
    if (screenAt >= 0 && screenAt + 1 < args.size())
        args.remove(screenAt, 2);
    if (args.size() < 2 || args.contains(QStringLiteral("--help")) || !screen.isValid()) {
        std::fprintf(stderr,
                     "usage: pageshot DATABASE OUTPUT_FOLDER [--answer LETTER] [--plan] [--dialogs]\n"
                     "                [--usage-days N] [--screen WIDTHxHEIGHT]\n"
                     "Writes page-NN.png for each of the eleven pages and first-frame.png,\n"
                     "the window as it first appears.\n"
                     "--answer LETTER answers the first question with that letter first,\n"
                     "so the answer page is shown in its answered state.\n"
                     "--plan also writes plan-during.png, plan-result.png and plan-past.png:\n"
                     "the study plan page during a mock exam, with its result, and with\n"
                     "three finished exams.\n"
                     "--dialogs also writes dialog-save.png, dialog-error.png and\n"
                     "menu-edit.png (the context menu of an edit).\n"
                     "--usage-days N also writes usage-zoom.png, the usage page with\n"
                     "the study-time chart zoomed to its last N days.\n"
                     "--screen WIDTHxHEIGHT opens the window on a screen of that size\n"
                     "(offscreen; 1280x1024 unless given), where it fits itself: at its\n"
                     "full 1270 x 960 on a screen large enough, smaller and scrolling on\n"
                     "a smaller one. QT_SCALE_FACTOR scales it as on a real screen.\n");
        return 2;
    }
    const bool plan = args.removeAll(QStringLiteral("--plan")) > 0;
    const bool dialogShots = args.removeAll(QStringLiteral("--dialogs")) > 0;
    int usageDays = 0;
    const int usageAt = args.indexOf(QStringLiteral("--usage-days"));
    if (usageAt >= 0 && usageAt + 1 < args.size()) {
        usageDays = args.at(usageAt + 1).toInt();
        args.remove(usageAt, 2);
    }
    QString answer;
    const int answerAt = args.indexOf(QStringLiteral("--answer"));
    if (answerAt >= 0 && answerAt + 1 < args.size()) {
        answer = args.at(answerAt + 1);
        args.remove(answerAt, 2);
    }
    QTemporaryDir work;
    const QString copy = QDir(work.path()).filePath(QString::fromLatin1(db::kDatabaseFileName));
    if (!QFile::copy(args.at(0), copy)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(0)));
        return 1;
    }
    QDir().mkpath(args.at(1));
    SilentDialogs dialogs;
    ShotClock clock;
    TForm1 form(work.path(), Services{&clock, &dialogs, nullptr});
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        app.processEvents(QEventLoop::WaitForMoreEvents, 10);
    const QString first = QDir(args.at(1)).filePath(QStringLiteral("first-frame.png"));
    if (!form.grab().save(first)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(first));
        return 1;
    }
    std::printf("%s\n", qPrintable(first));
    app.processEvents(); // the rest of the start-up, as in the program
    if (!answer.isEmpty() && form.cbxAns) {
        form.PageControl1->setCurrentIndex(1);
        form.cbxAns->setCurrentText(answer);
        form.Button1Click();
    }
    for (int page = 0; page < form.PageControl1->count(); ++page) {
        form.PageControl1->setCurrentIndex(page);
        app.processEvents();
        const QString path = QDir(args.at(1)).filePath(QStringLiteral("page-%1.png").arg(page + 1, 2, 10, QLatin1Char('0')));
        if (!form.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    if (usageDays > 0) {
        // The zoom the chart's left-button drag makes, over the last days.
        form.PageControl1->setCurrentWidget(form.TabSheet5);
        auto *chart = qobject_cast<stats::GestureChartView *>(form.DBChart3);
        const stats::ValueView full = chart->fullView();
        chart->zoomTo(stats::ValueView(QPointF(full.right() - usageDays, full.top()), full.bottomRight()));
        if (!shoot(form, args.at(1), QStringLiteral("usage-zoom.png")))
            return 1;
    }
    if (dialogShots && !writeDialogShots(form, work.path(), args.at(1)))
        return 1;
    if (plan && !shootPlan(form, clock, args.at(1)))
        return 1;
    return 0;
}
