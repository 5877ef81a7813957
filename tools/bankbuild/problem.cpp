#include "bankbuild/problem.h"

namespace bankbuild {

QString Problem::text() const
{
    const QString where = line > 0 ? QStringLiteral("%1:%2").arg(file).arg(line) : file;
    return QStringLiteral("%1: %2: %3").arg(where, field, message);
}

} // namespace bankbuild
