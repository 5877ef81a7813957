/*
 * Formats problems as report lines, summarises lists of line numbers and orders problems by file
 * and line.
 */
#include "bankbuild/problem.h"

#include <QStringList>

#include <algorithm>

namespace bankbuild {

QString Problem::text() const
{
    const QString where = line > 0 ? QStringLiteral("%1:%2").arg(file).arg(line) : file;
    return QStringLiteral("%1: %2: %3%4").arg(where, field, warning ? QStringLiteral("警告: ") : QString(), message);
}

QString lineListText(const QList<int> &firstLines, int total)
{
    constexpr int kShown = 5;
    QStringList shown;
    for (int i = 0; i < firstLines.size() && i < kShown; ++i)
        shown << QString::number(firstLines.at(i));
    QString text = QStringLiteral("%1 行目").arg(shown.join(QStringLiteral("、")));
    // total counts every affected line, so the suffix appears whenever some lines were not listed,
    // for example 5 shown of 31.
    if (total > shown.size())
        text += QStringLiteral("ほか、全 %1 行").arg(total);
    return text;
}

void sortByPlace(Problems &problems)
{
    std::stable_sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
}

} // namespace bankbuild
