/*
 * Decides whether a source file's bytes are UTF-8 and, if not, builds one message that names up to
 * five bad lines and says whether the bytes look like CP932. checkEncoding detects UTF-16 by its
 * byte-order mark and skips a UTF-8 one. Only invalid UTF-8 triggers the line scan and
 * looksLikeCp932, whose two-byte check uses a flag table built once from kCp932Table.
 */
#include "bankbuild/source_encoding.h"

#include "bankbuild/problem.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace bankbuild {

namespace {

struct Cp932Entry
{
    std::uint16_t unicode;
    std::uint16_t code;
};

const Cp932Entry kCp932Table[] = {
#include "export/cp932_table.inc"
};

// Every two-byte code that CP932 assigns a character to.
const std::vector<bool> &cp932DoubleByteCodes()
{
    // Built on first use as one flag per 16-bit value; entries with a code above 0xFF are the
    // two-byte ones.
    static const std::vector<bool> codes = [] {
        std::vector<bool> table(0x10000, false);
        for (const Cp932Entry &entry : kCp932Table) {
            if (entry.code > 0xFF)
                table[entry.code] = true;
        }
        return table;
    }();
    return codes;
}

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

bool isUserDefinedLead(unsigned char b) { return b >= 0xF0 && b <= 0xF9; }

} // namespace

bool looksLikeCp932(QByteArrayView bytes)
{
    const std::vector<bool> &codes = cp932DoubleByteCodes();
    int nonAscii = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b < 0x80)
            continue;
        ++nonAscii;
        // These single bytes need no trail byte but still count as non-ASCII.
        if (b >= 0xA1 && b <= 0xDF) // half-width katakana
            continue;
        if (!isLeadByte(b) || i + 1 >= bytes.size())
            return false;
        const auto trail = static_cast<unsigned char>(bytes.at(i + 1));
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return false;
        // Leads 0xF0–0xF9 pass with any trail in range, whether or not the table lists the code.
        if (!codes[(b << 8) | trail] && !isUserDefinedLead(b))
            return false;
        ++i;
    }
    // Pure ASCII gives false: it is also valid UTF-8 and shows no sign of CP932.
    return nonAscii > 0;
}

EncodingFault checkEncoding(QByteArrayView bytes)
{
    EncodingFault fault;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        fault.firstLine = 1;
        fault.message = QStringLiteral("UTF-16 で保存されています。文字コードを UTF-8 にして保存し直してください");
        return fault;
    }
    QByteArrayView rest = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    if (rest.isValidUtf8())
        return fault;

    QList<int> badLines;
    int total = 0;
    int number = 0;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        ++number;
        if (!line.isValidUtf8()) {
            ++total;
            if (badLines.size() < 5)
                badLines << number;
        }
    }
    fault.firstLine = badLines.value(0, 1);
    fault.message = QStringLiteral("UTF-8 として読めない文字があります（%1）。").arg(lineListText(badLines, total));
    if (looksLikeCp932(bytes))
        fault.message += QStringLiteral("Shift_JIS（CP932）で保存されているようです。");
    fault.message += QStringLiteral("文字コードを UTF-8 にして保存し直してください"
                                    "（メモ帳なら「名前を付けて保存」の「エンコード」で UTF-8 を選びます）");
    return fault;
}

} // namespace bankbuild
