// The save dialog of the two CSV exports.
#pragma once

#include <QString>

class TForm1;

namespace exportdialog {

// Asks for the name of a CSV file, proposing the name chosen last time by
// either export. A name without an extension gets ".csv". Returns an empty
// text when the user cancels; otherwise the name is remembered.
QString askCsvFileName(TForm1 &form);

} // namespace exportdialog
