// Starts either the program's window on a database or an empty Qt window.
// Prints "shown" the moment the window is first drawn on screen, then "ready"
// with the peak memory once the start-up is complete and the window handles
// input: bench_startup form PROGRAM_FOLDER | empty | captions. "captions" is
// a window with only the program's font and its page tabs: the least any
// window showing Japanese text in that font costs.
#include "app/form1.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace {

class SilentDialogs : public Dialogs
{
public:
    void showError(QWidget *, const QString &message) override
    {
        std::fprintf(stderr, "error box: %s\n", qPrintable(message));
    }
};

double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    SilentDialogs dialogs;
    std::unique_ptr<QMainWindow> window;
    if (args.value(1) == QLatin1String("form") && args.size() > 2)
        window = std::make_unique<TForm1>(args.at(2), Services{nullptr, &dialogs, nullptr});
    else if (args.value(1) == QLatin1String("empty"))
        window = std::make_unique<QMainWindow>();
    else if (args.value(1) == QLatin1String("captions")) {
        window = std::make_unique<QMainWindow>();
        window->setFont(TForm1::windowFont());
        window->setCentralWidget(TForm1::makePageControl(window.get()));
    } else {
        std::fprintf(stderr, "usage: bench_startup form PROGRAM_FOLDER | empty | captions\n");
        return 2;
    }
    window->resize(1270, 960);
    window->show();
    // The window is drawn while its first expose event is handled.
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        app.processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::printf("shown\n");
    std::fflush(stdout);
    app.processEvents();
    if (auto *form = qobject_cast<TForm1 *>(window.get()))
        form->startUpWithPagesWhenOpened(); // normally already done by the events above
    std::printf("ready %.1f\n", peakMegabytes());
    std::fflush(stdout);
    return 0;
}
