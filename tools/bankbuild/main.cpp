// bankbuild: builds the study database from a question bank's source folder.
#include "bankbuild/command.h"
#include "bankbuild/temporary_files.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // Figures are rendered with the GUI module's fonts and painter, but the
    // command never opens a window and must run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bankbuild::removeTemporaryOnInterrupt();

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    return bankbuild::runCommand(arguments, out, err, isatty(fileno(stderr)) != 0);
}
