// Writes a picture of every page of the main window, as a learner would see
// it, for a database: pageshot DATABASE OUTPUT_FOLDER [--answer ID]
// [--screen WIDTHxHEIGHT]; and first-frame.png, the window as it first
// appears, before the rest of the start-up has run.
// The window works on a temporary copy, so the database is left untouched.
#include "app/form1.h"
#include "offscreen/screens.h"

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

// The desktop the window is made for.
const QSize kDesktop(1280, 1024);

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
    return kDesktop;
}

} // namespace

int main(int argc, char *argv[])
{
    const QSize screen = screenSize(argc, argv);
    QTemporaryDir platformFolder;
    if (!offscreen::useScreens({QRect(QPoint(), screen.isValid() ? screen : kDesktop)}, platformFolder.path())) {
        std::fprintf(stderr, "cannot describe the screen in %s\n", qPrintable(platformFolder.path()));
        return 1;
    }
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int screenAt = args.indexOf(QStringLiteral("--screen"));
    if (screenAt >= 0 && screenAt + 1 < args.size())
        args.remove(screenAt, 2);
    if (args.size() < 2 || args.contains(QStringLiteral("--help")) || !screen.isValid()) {
        std::fprintf(stderr,
                     "usage: pageshot DATABASE OUTPUT_FOLDER [--answer LETTER] [--screen WIDTHxHEIGHT]\n"
                     "Writes page-NN.png for each of the ten pages and first-frame.png,\n"
                     "the window as it first appears.\n"
                     "--answer LETTER answers the first question with that letter first,\n"
                     "so the answer page is shown in its answered state.\n"
                     "--screen WIDTHxHEIGHT opens the window on a screen of that size\n"
                     "(offscreen; 1280x1024 unless given), where it fits itself: at its\n"
                     "full 1270 x 960 on a screen large enough, smaller and scrolling on\n"
                     "a smaller one. QT_SCALE_FACTOR scales it as on a real screen.\n");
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
