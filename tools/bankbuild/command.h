// The bankbuild command line: arguments, progress, report and exit code.
#pragma once

#include <QStringList>

class QTextStream;

namespace bankbuild {

enum ExitCode { ExitOk = 0, ExitInvalidSource = 1, ExitUsageOrIo = 2 };

QString usageText();

// Runs the command with its arguments (the program name left out). The summary
// goes to `out`; progress, problems and errors go to `err`, where progress is
// redrawn in place when `errIsTerminal`.
int runCommand(const QStringList &arguments, QTextStream &out, QTextStream &err, bool errIsTerminal);

} // namespace bankbuild
