// One fault found in a bank's source, reported as "file:line: field: what".
#pragma once

#include <QString>
#include <QVector>

namespace bankbuild {

struct Problem
{
    QString file;    // path relative to the bank folder, e.g. "questions/01.txt"
    int line = 0;    // 1-based; 0 when the fault concerns the whole file
    QString field;   // field name, or "record", "ID", "file" for structural faults
    QString message;

    // The report line: "file:line: field: message" (the line is left out when 0).
    QString text() const;
};

using Problems = QVector<Problem>;

} // namespace bankbuild
