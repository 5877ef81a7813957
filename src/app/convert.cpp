/*
 * Parses a window text, trimmed of spaces, as a C-locale number, and throws AppError quoting the
 * untrimmed text when that fails.
 */
#include "app/convert.h"

#include "db/error.h"

double textToFloat(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || text.trimmed().isEmpty())
        throw AppError(QStringLiteral("'%1' は有効な数値ではありません").arg(text));
    return value;
}

qint64 textToInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' は有効な整数ではありません").arg(text));
    return value;
}
