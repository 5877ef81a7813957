// Writes a picture of every page of the main window, as a learner would see
// it, for a database: pageshot DATABASE OUTPUT_FOLDER [--answer ID]; and
// first-frame.png, the window as it first appears, before the rest of the
// start-up has run.
// The window works on a temporary copy, so the database is left untouched.
#include "app/form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>
#include <cstdio>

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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args.contains(QStringLiteral("--help"))) {
        std::fprintf(stderr,
                     "usage: pageshot DATABASE OUTPUT_FOLDER [--answer LETTER]\n"
                     "Writes page-NN.png for each of the ten pages at 1270 x 960, and\n"
                     "first-frame.png, the window as it first appears.\n"
                     "--answer LETTER answers the first question with that letter first,\n"
                     "so the answer page is shown in its answered state.\n");
        return 2;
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
    return 0;
}
