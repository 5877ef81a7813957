#include "export/csv.h"

#include "db/encoding.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>
#include <cstdint>
#include <vector>

namespace csv {

namespace {

// ---- Encoding ---------------------------------------------------------------

struct Cp932Entry
{
    std::uint16_t unicode;
    std::uint16_t code;
};

const Cp932Entry kCp932Table[] = {
#include "export/cp932_table.inc"
};

// CP932 code of every code point of the Basic Multilingual Plane; 0 where
// there is none (U+0000 is ASCII and never looked up).
const std::vector<std::uint16_t> &cp932Codes()
{
    static const std::vector<std::uint16_t> codes = [] {
        std::vector<std::uint16_t> table(0x10000, 0);
        for (const Cp932Entry &entry : kCp932Table)
            table[entry.unicode] = entry.code;
        return table;
    }();
    return codes;
}

// ---- Value texts --------------------------------------------------------------

// The number written by count decimal digits at from, or -1.
int digitsAt(QStringView text, int from, int count)
{
    int number = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// "YYYY-MM-DD" of a valid date as "yyyy/MM/dd"; empty for anything else.
QString dateText(QStringView stored)
{
    if (stored.size() != 10 || stored.at(4) != u'-' || stored.at(7) != u'-')
        return QString();
    const int year = digitsAt(stored, 0, 4);
    const int month = digitsAt(stored, 5, 2);
    const int day = digitsAt(stored, 8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return QString();
    QString text = stored.toString();
    text[4] = u'/';
    text[7] = u'/';
    return text;
}

// "HH:MM:SS" of a valid time as "H:mm:ss"; empty for anything else. midnight
// tells whether it is 00:00:00.
QString timeText(QStringView stored, bool *midnight = nullptr)
{
    if (stored.size() != 8 || stored.at(2) != u':' || stored.at(5) != u':')
        return QString();
    const int hour = digitsAt(stored, 0, 2);
    const int minute = digitsAt(stored, 3, 2);
    const int second = digitsAt(stored, 6, 2);
    if (hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second))
        return QString();
    if (midnight)
        *midnight = hour == 0 && minute == 0 && second == 0;
    return QString::number(hour) + stored.mid(2).toString();
}

} // namespace

// The storage forms the program itself writes are formatted directly, which
// keeps a large export fast; every other value takes the general way.
QString valueText(db::ValueKind kind, const QString &column, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    const bool stored = value.typeId() == QMetaType::QString;
    switch (kind) {
    case db::ValueKind::Date:
        if (stored) {
            const QString text = dateText(value.toString());
            if (!text.isEmpty())
                return text;
        }
        break;
    case db::ValueKind::Time:
        if (stored) {
            const QString text = timeText(value.toString());
            if (!text.isEmpty())
                return text;
        }
        break;
    case db::ValueKind::DateTime:
        if (stored) {
            const QString full = value.toString();
            if (full.size() == 10) {
                const QString date = dateText(full);
                if (!date.isEmpty())
                    return date;
            } else if (full.size() == 19 && full.at(10) == u' ') {
                const QStringView view(full);
                const QString date = dateText(view.left(10));
                bool midnight = false;
                const QString time = timeText(view.mid(11), &midnight);
                if (!date.isEmpty() && !time.isEmpty())
                    return midnight ? date : date + QLatin1Char(' ') + time;
            }
        }
        break;
    case db::ValueKind::Text:
    case db::ValueKind::Integer:
        if (value.typeId() != QMetaType::Double)
            return value.toString();
        break;
    default:
        break;
    }
    return db::displayText(column, value);
}

bool needsQuotes(QStringView value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if ((u >= 1 && u <= 32) || u == u',' || u == u'"')
            return true;
    }
    return false;
}

void appendField(QString &line, const QString &value)
{
    if (!needsQuotes(value)) {
        line += value;
        return;
    }
    line += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == u'"')
            line += QLatin1Char('"');
        line += c;
    }
    line += QLatin1Char('"');
}

QString field(const QString &value)
{
    QString text;
    appendField(text, value);
    return text;
}

QString line(const QStringList &values)
{
    QString text;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        appendField(text, values.at(i));
    }
    return text;
}

QString valueText(const QString &column, const QVariant &value)
{
    return valueText(db::kindOfColumn(column), column, value);
}

void appendCp932(QByteArray &out, QStringView text)
{
    const std::vector<std::uint16_t> &codes = cp932Codes();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            // A character beyond the Basic Multilingual Plane: CP932 has none.
            out.append('?');
            ++i;
            continue;
        }
        const std::uint16_t code = codes[u];
        if (code == 0) {
            out.append('?');
        } else if (code < 0x100) {
            out.append(static_cast<char>(code));
        } else {
            out.append(static_cast<char>(code >> 8));
            out.append(static_cast<char>(code & 0xFF));
        }
    }
}

QByteArray toCp932(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    appendCp932(bytes, text);
    return bytes;
}

QString withCsvSuffix(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QStringLiteral(".csv");
}

} // namespace csv
