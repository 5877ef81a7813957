#include "bankbuild/problem.h"

#include <algorithm>

namespace bankbuild {

QString Problem::text() const
{
    const QString where = line > 0 ? QStringLiteral("%1:%2").arg(file).arg(line) : file;
    return QStringLiteral("%1: %2: %3%4").arg(where, field, warning ? QStringLiteral("警告: ") : QString(), message);
}

void sortByPlace(Problems &problems)
{
    std::stable_sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
}

} // namespace bankbuild
