// Starts either the program's window on a database or an empty Qt window,
// and prints "shown" with its peak memory once the window is on screen:
// bench_startup form PROGRAM_FOLDER | bench_startup empty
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
    else {
        std::fprintf(stderr, "usage: bench_startup form PROGRAM_FOLDER | bench_startup empty\n");
        return 2;
    }
    window->resize(1270, 960);
    window->show();
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        app.processEvents(QEventLoop::WaitForMoreEvents, 10);
    app.processEvents();
    std::printf("shown %.1f\n", peakMegabytes());
    std::fflush(stdout);
    return 0;
}
