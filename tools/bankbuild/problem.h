// One fault or warning found in a bank's source, reported as
// "file:line: field: what is wrong".
#pragma once

#include <QList>
#include <QString>
#include <QVector>

namespace bankbuild {

struct Problem
{
    QString file;    // path relative to the bank folder, e.g. "questions/01.txt"
    int line = 0;    // 1-based; 0 when the fault concerns the whole file
    QString field;   // field name, or "record", "ID", "file" for structural faults
    QString message; // what is wrong and how to mend it, in Japanese
    bool warning = false; // a warning is reported but does not stop the build

    // The report line: "file:line: field: message", with "警告: " before the
    // message of a warning (the line is left out when 0).
    QString text() const;
};

using Problems = QVector<Problem>;

// "8 行目", or "8、9、12、15、20 行目ほか、全 31 行" for the first lines of
// `total` lines that share one fault of a whole file.
QString lineListText(const QList<int> &firstLines, int total);

// Sorts problems by file, then line, keeping the order of those on one line.
void sortByPlace(Problems &problems);

} // namespace bankbuild
