/*
 * Provides the CSV line rule and a CP932 encoder for UTF-16 text. The encoder looks code units up
 * in a 65536-entry table, which is built once from the included pairs on first use. The quoting
 * helpers build lines that the writer then encodes.
 */
#include "export/csv.h"

#include <QFileInfo>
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
    // The lambda runs once, on first use; the function-local static makes its initialization
    // thread-safe.
    static const std::vector<std::uint16_t> codes = [] {
        std::vector<std::uint16_t> table(0x10000, 0);
        for (const Cp932Entry &entry : kCp932Table)
            table[entry.unicode] = entry.code;
        return table;
    }();
    return codes;
}

} // namespace

bool needsQuotes(QStringView value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // The range 1 to 32 includes the space character, so any value containing a blank is
        // quoted.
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
        // Each double quote is written twice: a"b becomes "a""b".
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
        // A valid surrogate pair becomes a single '?' and both units are consumed. A lone
        // surrogate has no table entry and also becomes '?'.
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
    // Two bytes per UTF-16 unit is the most any unit produces.
    bytes.reserve(text.size() * 2);
    appendCp932(bytes, text);
    return bytes;
}

QString withCsvSuffix(const QString &fileName)
{
    // An empty name stays empty so cancellation can still be detected. "out.txt" is kept, while
    // "out" becomes "out.csv".
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QStringLiteral(".csv");
}

} // namespace csv
