#include "db/encoding.h"

#include <QHash>

namespace db {

namespace {
const char *const kDateStorage = "yyyy-MM-dd";
const char *const kTimeStorage = "HH:mm:ss";
const char *const kDateTimeStorage = "yyyy-MM-dd HH:mm:ss";
const char *const kDateDisplay = "yyyy/MM/dd";
const char *const kTimeDisplay = "H:mm:ss";
} // namespace

ValueKind kindOfColumn(const QString &columnName)
{
    static const QHash<QString, ValueKind> kinds = {
        {QStringLiteral("study_date"), ValueKind::Date},
        {QStringLiteral("date_time"), ValueKind::DateTime},
        {QStringLiteral("start_date_time"), ValueKind::DateTime},
        {QStringLiteral("end_date_time"), ValueKind::DateTime},
        {QStringLiteral("ans_time"), ValueKind::Time},
        {QStringLiteral("study_time"), ValueKind::Time},
        {QStringLiteral("quest_fig"), ValueKind::Picture},
        {QStringLiteral("explain_fig"), ValueKind::Picture},
    };
    return kinds.value(columnName.toLower(), ValueKind::Text);
}

QString toStorage(const QDate &date) { return date.toString(QLatin1String(kDateStorage)); }
QString toStorage(const QTime &time) { return time.toString(QLatin1String(kTimeStorage)); }
QString toStorage(const QDateTime &dateTime)
{
    return dateTime.toString(QLatin1String(kDateTimeStorage));
}

QDate dateFromStorage(const QVariant &value)
{
    return QDate::fromString(value.toString().left(10), QLatin1String(kDateStorage));
}

QTime timeFromStorage(const QVariant &value)
{
    return QTime::fromString(value.toString(), QLatin1String(kTimeStorage));
}

QDateTime dateTimeFromStorage(const QVariant &value)
{
    const QString text = value.toString();
    if (text.size() == 10)
        return QDateTime(dateFromStorage(text), QTime(0, 0));
    return QDateTime::fromString(text, QLatin1String(kDateTimeStorage));
}

QString displayText(const QString &columnName, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (kindOfColumn(columnName)) {
    case ValueKind::Date: {
        const QDate date = dateFromStorage(value);
        return date.isValid() ? date.toString(QLatin1String(kDateDisplay)) : value.toString();
    }
    case ValueKind::Time: {
        const QTime time = timeFromStorage(value);
        return time.isValid() ? time.toString(QLatin1String(kTimeDisplay)) : value.toString();
    }
    case ValueKind::DateTime: {
        const QDateTime stamp = dateTimeFromStorage(value);
        if (!stamp.isValid())
            return value.toString();
        QString text = stamp.date().toString(QLatin1String(kDateDisplay));
        if (stamp.time() != QTime(0, 0))
            text += QLatin1Char(' ') + stamp.time().toString(QLatin1String(kTimeDisplay));
        return text;
    }
    case ValueKind::Picture:
        return QString();
    default:
        break;
    }
    if (value.typeId() == QMetaType::Double) {
        // Whole numbers computed in real arithmetic are shown without a fraction.
        const double number = value.toDouble();
        if (number == static_cast<double>(static_cast<long long>(number)))
            return QString::number(static_cast<long long>(number));
        return QString::number(number, 'g', 15);
    }
    return value.toString();
}

} // namespace db
