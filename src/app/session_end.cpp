/*
 * Turns termination signals and exit() into the window's normal shutdown. A signal handler writes
 * one byte into a non-blocking pipe, and a socket notifier on the pipe's read end, parented to the
 * application object, drains the pipe and ends the event loop. Separately, one atexit handler
 * completes the run of the window last passed to completeRunAtExit, unless forgetAtExit has
 * cleared it. That handler reports through console dialogs, since no window can be shown at that
 * point.
 */
#include "app/session_end.h"

#include "app/form1.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Both ends stay -1 until closeOnTerminationSignals makes the pipe; a read end of 0 or more marks
// it as made, so a later call returns at once.
int signalPipe[2] = {-1, -1};
TForm1 *formToComplete = nullptr;
bool exitHandlerRegistered = false;

extern "C" void onTerminationSignal(int)
{
    // write() may change errno, and the code the signal interrupted could be reading it, so errno
    // is saved and put back.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// At exit no window can be shown: errors of the shutdown go to standard error.
class ConsoleDialogs : public Dialogs
{
public:
    void showError(QWidget *, const QString &message) override
    {
        std::fprintf(stderr, "Brenquil: %s\n", qPrintable(withFullStop(message)));
    }
    void showMessage(QWidget *, const QString &message) override
    {
        std::fprintf(stderr, "Brenquil: %s\n", qPrintable(message));
    }
};

extern "C" void completeRunOnExit()
{
    // The form is taken and cleared before its shutdown runs, so it is completed at most once
    // through this path.
    TForm1 *form = formToComplete;
    formToComplete = nullptr;
    if (form) {
        static ConsoleDialogs console;
        form->endWithoutDisplay(console);
    }
}

} // namespace

namespace sessionend {

void closeOnTerminationSignals()
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // Every event loop ends, a modal box's too; main() then destroys the
        // window, whose shutdown completes the run.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts back the default action after the first signal, which is how a second one
    // ends the program at once; SA_RESTART resumes system calls the signal interrupted.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

void completeRunAtExit(TForm1 *form)
{
    formToComplete = form;
    // std::atexit is tried on each call until it succeeds once; after that, a call only replaces
    // the form.
    if (!exitHandlerRegistered)
        exitHandlerRegistered = std::atexit(completeRunOnExit) == 0;
}

void forgetAtExit(TForm1 *form)
{
    if (formToComplete == form)
        formToComplete = nullptr;
}

} // namespace sessionend
