#include "db/encoding.h"

#include <QHash>

namespace db {

namespace {
const char *const kDateStorage = "yyyy-MM-dd";
const char *const kTimeStorage = "HH:mm:ss";
const char *const kDateTimeStorage = "yyyy-MM-dd HH:mm:ss";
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

namespace {

// The number in text[from, from + length) when it is all ASCII digits, else -1.
// Dates and times are read for every grid cell and chart point, so they are
// read directly rather than through a general date parser.
int digits(QStringView text, int from, int length)
{
    int number = 0;
    for (int i = from; i < from + length; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// "YYYY-MM-DD" at the start of the text; invalid when it is not there. QDate
// and QTime refuse out-of-range fields, so "2023-13-40" stays invalid; a field
// that is not all digits is refused here, as QDate would take the -1 of
// digits() for a year before the common era.
QDate parseDate(QStringView text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return QDate();
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day);
}

// "HH:MM:SS" at a position of the text; invalid when it is not there.
QTime parseTime(QStringView text, int from)
{
    if (text.size() != from + 8 || text.at(from + 2) != u':' || text.at(from + 5) != u':')
        return QTime();
    return QTime(digits(text, from, 2), digits(text, from + 3, 2), digits(text, from + 6, 2));
}

// "YYYY-MM-DD" of a valid stored date as "yyyy/MM/dd".
QString shownDate(QStringView stored)
{
    QString text = stored.left(10).toString();
    text[4] = u'/';
    text[7] = u'/';
    return text;
}

// "HH:MM:SS" of a valid stored time as "H:mm:ss".
QString shownTime(QStringView stored)
{
    return (stored.at(0) == u'0' ? stored.mid(1) : stored).toString();
}

} // namespace

QDate dateFromStorage(const QVariant &value)
{
    // A date, or a date-time whose time is a time as well.
    const QString text = value.toString();
    if (text.size() == 19 && (text.at(10) != u' ' || !parseTime(text, 11).isValid()))
        return QDate();
    return text.size() == 10 || text.size() == 19 ? parseDate(text) : QDate();
}

QTime timeFromStorage(const QVariant &value) { return parseTime(value.toString(), 0); }

QDateTime dateTimeFromStorage(const QVariant &value)
{
    const QString text = value.toString();
    const QDate date = parseDate(text);
    if (!date.isValid())
        return QDateTime();
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0));
    const QTime time = text.at(10) == u' ' ? parseTime(text, 11) : QTime();
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

QString displayText(const QString &columnName, const QVariant &value)
{
    return displayText(kindOfColumn(columnName), value);
}

QString displayText(ValueKind kind, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (kind) {
    // Stored dates and times are shown by rearranging their text once it is
    // known to hold a valid value; a grid or an export shows thousands.
    case ValueKind::Date: {
        const QString stored = value.toString();
        return dateFromStorage(stored).isValid() ? shownDate(stored) : stored;
    }
    case ValueKind::Time: {
        const QString stored = value.toString();
        return parseTime(stored, 0).isValid() ? shownTime(stored) : stored;
    }
    case ValueKind::DateTime: {
        // Date and time are read apart: a QDateTime would look up the local
        // time zone for every value.
        const QString stored = value.toString();
        if (!parseDate(stored).isValid())
            return stored;
        if (stored.size() == 10)
            return shownDate(stored);
        const QStringView time = QStringView(stored).mid(11);
        if (stored.at(10) != u' ' || !parseTime(stored, 11).isValid())
            return stored;
        return time == u"00:00:00" ? shownDate(stored) : shownDate(stored) + QLatin1Char(' ') + shownTime(time);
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
