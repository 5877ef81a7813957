// Fuzz target for the CSV writer of the exports: whatever values it is given,
// the file it writes reads back - through an independent CP932 decoder (the C
// library's iconv, plus the few single bytes only Microsoft's table has) and
// a plain CSV reader - to the same records, each
// character itself, or one "?" where CP932 has no code for it.
#include "db/error.h"
#include "export/csv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <iconv.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::u32string>>;

// Characters the line rule and the encoder treat specially; drawn often.
const char16_t kInteresting[] = {
    u',', u'"', u' ', u'\t', u'\r', u'\n', u'\x01', u'\x1f', u'\x7f', u'a', u'Z', u'0', u'\\', u'~',
    u'\u00a5', u'\u203e', u'\uff5e', u'\u301c', u'\u2460', u'\u9ad9', u'\u30a2', u'\u25cb', u'\u00d7',
    u'\u25c6', u'\u3000', u'\uff0c', u'\uff02', u'\ue000', u'\uf8f0', u'\ufffd', char16_t(0xd800), char16_t(0xdc00),
};

// The code points of a UTF-16 text; a lone surrogate stands as itself.
std::u32string codePoints(const QString &text)
{
    std::u32string points;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
        } else {
            points.push_back(unit);
        }
    }
    return points;
}

// Converts with iconv; false when the input has a sequence it cannot convert.
bool convert(const char *to, const char *from, const std::string &in, std::string &out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        std::abort();
    out.assign(in.size() * 4 + 16, '\0');
    char *source = const_cast<char *>(in.data());
    size_t left = in.size();
    char *target = out.data();
    size_t room = out.size();
    const bool ok = iconv(cd, &source, &left, &target, &room) != size_t(-1) && left == 0;
    out.resize(out.size() - room);
    iconv_close(cd);
    return ok;
}

std::string utf32(const std::u32string &points)
{
    return std::string(reinterpret_cast<const char *>(points.data()), points.size() * 4);
}

// What a CP932 file may give back for a character: itself where CP932 has
// a code that decodes to it again; "?" where CP932 has no code at all; and
// where CP932 maps it only one way (WAVE DASH U+301C to the code of
// FULLWIDTH TILDE U+FF5E, OVERLINE U+203E to "~"), that character or "?".
struct Allowed
{
    char32_t first;
    char32_t second;
    bool accepts(char32_t point) const { return point == first || point == second; }
};

// Single bytes of Microsoft's CP932 table that the C library's lacks.
char32_t microsoftSingleByte(unsigned char byte)
{
    switch (byte) {
    case 0x80:
        return 0x0080;
    case 0xa0:
        return 0xf8f0;
    case 0xfd:
    case 0xfe:
    case 0xff:
        return 0xf8f1 + (byte - 0xfd);
    default:
        return 0;
    }
}

Allowed allowedFor(char32_t point)
{
    if (point >= 0xd800 && point <= 0xdfff)
        return {U'?', U'?'};
    if (point == 0x0080 || (point >= 0xf8f0 && point <= 0xf8f3))
        return {point, U'?'};
    std::string bytes, back;
    if (!convert("CP932", "UTF-32LE", utf32(std::u32string(1, point)), bytes))
        return {U'?', U'?'};
    if (!convert("UTF-32LE", "CP932", bytes, back) || back.size() != 4)
        return {U'?', U'?'};
    const char32_t decoded = std::u32string(reinterpret_cast<const char32_t *>(back.data()), 1)[0];
    return decoded == point ? Allowed{point, point} : Allowed{decoded, U'?'};
}

using Expected = std::vector<Allowed>;

Expected expected(const std::u32string &value)
{
    static std::unordered_map<char32_t, Allowed> known;
    Expected result;
    for (char32_t point : value) {
        auto found = known.find(point);
        if (found == known.end())
            found = known.emplace(point, allowedFor(point)).first;
        result.push_back(found->second);
    }
    return result;
}

bool matches(const std::vector<std::vector<Expected>> &wanted, const Records &read)
{
    if (wanted.size() != read.size())
        return false;
    for (size_t r = 0; r < read.size(); ++r) {
        if (wanted[r].size() != read[r].size())
            return false;
        for (size_t v = 0; v < read[r].size(); ++v) {
            if (wanted[r][v].size() != read[r][v].size())
                return false;
            for (size_t c = 0; c < read[r][v].size(); ++c) {
                if (!wanted[r][v][c].accepts(read[r][v][c]))
                    return false;
            }
        }
    }
    return true;
}

// Decodes CP932 with the C library's table plus Microsoft's single bytes;
// false at a byte sequence that is no character.
bool decodeCp932(const QByteArray &bytes, std::u32string &text)
{
    static std::unordered_map<unsigned, char32_t> known;
    text.clear();
    for (int i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        const bool pair = (lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc);
        if (pair && i + 1 >= bytes.size())
            return false;
        const unsigned code = pair ? lead << 8 | static_cast<unsigned char>(bytes[i + 1]) : lead;
        i += pair ? 2 : 1;
        auto found = known.find(code);
        if (found == known.end()) {
            char32_t point = pair ? 0 : microsoftSingleByte(lead);
            std::string decoded;
            const std::string in = pair ? std::string{char(code >> 8), char(code & 0xff)} : std::string(1, char(lead));
            if (point == 0 && convert("UTF-32LE", "CP932", in, decoded) && decoded.size() == 4)
                point = std::u32string(reinterpret_cast<const char32_t *>(decoded.data()), 1)[0];
            if (point == 0 && code != 0)
                return false;
            found = known.emplace(code, point).first;
        }
        text.push_back(found->second);
    }
    return true;
}

// A CSV reader for the writer's files: CR LF ends a record outside quotes,
// quoted values double their quotes.
bool readCsv(const std::u32string &text, Records &records)
{
    records.clear();
    std::vector<std::u32string> record;
    std::u32string value;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == U'"') {
            if (!value.empty())
                return false; // a quote inside an unquoted value
            ++i;
            for (;;) {
                if (i >= text.size())
                    return false;
                if (text[i] == U'"') {
                    if (i + 1 < text.size() && text[i + 1] == U'"') {
                        value.push_back(U'"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value.push_back(text[i++]);
            }
            if (i < text.size() && text[i] != U',' && text[i] != U'\r')
                return false;
        } else if (text[i] == U',') {
            record.push_back(value);
            value.clear();
            ++i;
        } else if (text[i] == U'\r') {
            if (i + 1 >= text.size() || text[i + 1] != U'\n')
                return false;
            record.push_back(value);
            value.clear();
            records.push_back(record);
            record.clear();
            i += 2;
        } else {
            value.push_back(text[i++]);
        }
    }
    return record.empty() && value.empty(); // the last line ends with CR LF
}

void dump(const char *what, const QByteArray &bytes, const std::vector<QStringList> &written)
{
    std::fprintf(stderr, "%s: %s\n", what, bytes.toHex(' ').constData());
    for (const QStringList &values : written) {
        for (const QString &value : values) {
            std::fprintf(stderr, "  value:");
            for (char32_t point : codePoints(value))
                std::fprintf(stderr, " U+%04X", unsigned(point));
            std::fprintf(stderr, "\n");
        }
    }
    std::abort();
}

// The writer syncs every file it puts in place; in memory that costs nothing.
QString folder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_csv-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/fuzz_csv-XXXXXX"));
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<QStringList> written;
    std::vector<std::vector<Expected>> wanted;
    const int recordCount = input.ConsumeIntegralInRange(0, 4);
    for (int r = 0; r < recordCount; ++r) {
        QStringList values;
        std::vector<Expected> record;
        const int valueCount = input.ConsumeIntegralInRange(1, 5);
        for (int v = 0; v < valueCount; ++v) {
            QString value;
            const int length = input.ConsumeIntegralInRange(0, 12);
            for (int c = 0; c < length; ++c) {
                const uint8_t pick = input.ConsumeIntegral<uint8_t>();
                if (pick < 128)
                    value.append(QChar(kInteresting[pick % (sizeof kInteresting / sizeof *kInteresting)]));
                else if (pick < 200)
                    value.append(QChar(char16_t(input.ConsumeIntegral<uint16_t>())));
                else if (pick < 220)
                    value.append(QString::fromUcs4(U"\U0001F600\U00020B9F", 2).mid(2 * (pick % 2), 2));
                else
                    value.append(QChar(char16_t(input.ConsumeIntegralInRange<uint16_t>(0x20, 0x7e))));
            }
            values.append(value);
            record.push_back(expected(codePoints(value)));
        }
        written.push_back(values);
        wanted.push_back(record);
    }
    const QString path = QDir(folder()).filePath(QStringLiteral("fuzz.csv"));
    try {
        csv::Writer writer(path);
        for (const QStringList &values : written)
            writer.writeRecord(values);
        writer.commit();
    } catch (const AppError &error) {
        std::fprintf(stderr, "writer failed: %s\n", error.what());
        std::abort();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = file.readAll();
    std::u32string text;
    if (!decodeCp932(bytes, text))
        dump("the file is not valid CP932", bytes, written);
    Records read;
    if (!readCsv(text, read))
        dump("the file does not read as CSV", bytes, written);
    if (!matches(wanted, read))
        dump("read back differently", bytes, written);
    return 0;
}
