// Writes a picture of every page of the main window, as a learner would see
// it, for a database: pageshot DATABASE OUTPUT_FOLDER [--answer ID]; and
// first-frame.png, the window as it first appears, before the rest of the
// start-up has run; with --dialogs also the save dialog, the error box and
// an edit's context menu as Qt draws them; with --usage-days N also the usage
// page with its study-time chart zoomed to the last N days.
// The window works on a temporary copy, so the database is left untouched.
#include "app/form1.h"
#include "app/language.h"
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
};

bool save(QWidget *widget, const QString &folder, const char *name)
{
    QCoreApplication::processEvents();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (!widget->grab().save(path)) {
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
    if (!save(dialog.get(), folder, "dialog-save.png"))
        return false;
    dialog->hide();
    std::unique_ptr<QMessageBox> box(makeErrorBox(&form, QStringLiteral("データベースファイルが見つかりません")));
    box->show();
    if (!save(box.get(), folder, "dialog-error.png"))
        return false;
    box->hide();
    form.PageControl1->setCurrentIndex(0);
    std::unique_ptr<QMenu> menu(form.edtAllRC->createStandardContextMenu());
    menu->popup(form.edtAllRC->mapToGlobal(QPoint(10, 10)));
    return save(menu.get(), folder, "menu-edit.png");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    language::installJapanese(app);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args.contains(QStringLiteral("--help"))) {
        std::fprintf(stderr,
                     "usage: pageshot DATABASE OUTPUT_FOLDER [--answer LETTER]\n"
                     "Writes page-NN.png for each of the ten pages at 1270 x 960, and\n"
                     "first-frame.png, the window as it first appears.\n"
                     "--answer LETTER answers the first question with that letter first,\n"
                     "so the answer page is shown in its answered state.\n"
                     "--dialogs also writes dialog-save.png, dialog-error.png and\n"
                     "menu-edit.png (the context menu of an edit).\n"
                     "--usage-days N also writes page-09-zoom.png, the usage page with\n"
                     "the study-time chart zoomed to its last N days.\n");
        return 2;
    }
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
    TForm1 form(work.path(), Services{nullptr, &dialogs, nullptr});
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
        if (!save(&form, args.at(1), "page-09-zoom.png"))
            return 1;
    }
    if (dialogShots && !writeDialogShots(form, work.path(), args.at(1)))
        return 1;
    return 0;
}
