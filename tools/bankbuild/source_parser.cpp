/*
 * Reads one question file into source records and problems. parseQuestionFile rejects content that
 * is not UTF-8 with one fault, strips a byte-order mark and feeds each line, without its line end,
 * to a Parser that appends to the same ParsedFile. Parser works line by line: a header opens a
 * record, a field line sets a value or opens a text block, and block lines collect until an
 * unindented line ends the block. finish() must follow the last line so that an open block is
 * stored.
 */
#include "bankbuild/source_parser.h"

#include "bankbuild/names.h"
#include "bankbuild/source_encoding.h"

#include <QByteArrayView>
#include <QStringList>

namespace bankbuild {

const QStringList &singleLineFieldNames()
{
    static const QStringList names = {
        QStringLiteral("exam"),    QStringLiteral("number"),    QStringLiteral("category"),
        QStringLiteral("category_main"), QStringLiteral("keyword"), QStringLiteral("correct"),
        QStringLiteral("quest_fig"), QStringLiteral("explain_fig"),
    };
    return names;
}

const QStringList &blockFieldNames()
{
    static const QStringList names = {
        QStringLiteral("question"), QStringLiteral("answer"),
        QStringLiteral("explain"),  QStringLiteral("point"),
    };
    return names;
}

const QStringList &requiredFieldNames()
{
    static const QStringList names = {
        QStringLiteral("exam"),     QStringLiteral("number"),  QStringLiteral("category"),
        QStringLiteral("keyword"),  QStringLiteral("correct"), QStringLiteral("question"),
        QStringLiteral("answer"),   QStringLiteral("explain"), QStringLiteral("point"),
    };
    return names;
}

namespace {

const QChar kIdeographicSpace(0x3000);
const QChar kFullWidthColon(0xFF1A);

bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

QString knownFieldNames()
{
    return singleLineFieldNames().join(QStringLiteral(", ")) + QStringLiteral(", ")
           + blockFieldNames().join(QStringLiteral(", "));
}

// Walks the lines of one file. A record runs from its "=== <ID>" header to the
// next header or the end of the file; a text block runs from its "name:" line to
// the first non-empty line that is not indented.
class Parser
{
public:
    Parser(const QString &file, ParsedFile &out) : m_file(file), m_out(out) {}

    // An open block sees each line first, so blank and indented lines stay block text. An
    // unindented line, even a '#' comment, ends the block and is then read by the checks below.
    void line(int number, const QString &text)
    {
        m_number = number;
        if (m_inBlock && continueBlock(text))
            return;
        if (isBlank(text) || text.startsWith(QLatin1Char('#')))
            return;
        if (text.startsWith(QLatin1String("==="))) {
            startRecord(text.mid(3).trimmed());
            return;
        }
        // mid(3) also fits the full-width marker, since each of its characters is one UTF-16 unit.
        // The record is still started so its fields get checked.
        if (text.startsWith(QStringLiteral("＝＝＝"))) {
            report(QStringLiteral("ID"), QStringLiteral("「＝＝＝」が全角です。レコードの始まりは半角で「=== %1」と"
                                                        "書いてください")
                                             .arg(text.mid(3).trimmed()));
            startRecord(text.mid(3).trimmed());
            return;
        }
        if (m_current < 0) {
            report(QStringLiteral("record"),
                   QStringLiteral("レコードの外に文があります。レコードは「=== ID」の行で始めてください"
                                  "（メモなら行頭に「#」を付けます）"));
            return;
        }
        // The text is non-empty here because blank lines returned above. The line is reported
        // under the last field read, or under "record" right after a header.
        if (text.front().isSpace()) {
            const QString field = m_lastField.isEmpty() ? QStringLiteral("record") : m_lastField;
            report(field, QStringLiteral("字下げした行が文章の項目の外にあります。字下げした行は question:、"
                                         "answer:、explain:、point: の下にだけ書けます"));
            return;
        }
        fieldLine(text);
    }

    // Stores a block still open at the end of the file, then reports all full-width-indented lines
    // as one problem at the first of them.
    void finish()
    {
        if (m_inBlock)
            endBlock();
        if (!m_fullWidthIndent.isEmpty()) {
            m_out.problems.append(Problem{
                m_file, m_fullWidthIndent.first(), QStringLiteral("file"),
                QStringLiteral("全角空白で字下げした行があります（%1）。字下げは半角空白2文字にしてください"
                               "（日本語入力を切ってから空白を打ちます）")
                    .arg(lineListText(m_fullWidthIndent, int(m_fullWidthIndent.size())))});
        }
    }

private:
    // Returns false when the line ends the block and must be read as a new line.
    // A tab counts as the indent of two spaces.
    bool continueBlock(const QString &text)
    {
        if (isBlank(text)) {
            m_blockLines << QString();
            return true;
        }
        // Only the first two spaces or the tab are removed, so deeper indent is kept: "    x" is
        // stored as "  x".
        if (text.startsWith(QLatin1String("  ")) || text.startsWith(QLatin1Char('\t'))) {
            m_blockLines << text.mid(text.startsWith(QLatin1Char('\t')) ? 1 : 2);
            return true;
        }
        if (text.startsWith(kIdeographicSpace)) {
            // Typed with the Japanese input on; read as meant, reported once per file.
            m_fullWidthIndent << m_number;
            qsizetype indent = 0;
            while (indent < text.size() && text.at(indent) == kIdeographicSpace)
                ++indent;
            m_blockLines << text.mid(indent);
            return true;
        }
        // Reported on each such line, but the text is kept, trimmed, so the content is not lost.
        if (text.startsWith(QLatin1Char(' '))) {
            report(m_blockName, QStringLiteral("字下げが半角空白1文字です。文章の行は半角空白2文字で字下げしてください"));
            m_blockLines << text.trimmed();
            return true;
        }
        endBlock();
        return false;
    }

    void endBlock()
    {
        m_inBlock = false;
        // Trailing blank lines are dropped, so blank lines before the next field add nothing;
        // blank lines inside the text stay.
        while (!m_blockLines.isEmpty() && m_blockLines.constLast().isEmpty())
            m_blockLines.removeLast();
        // Fills in the entry that fieldLine inserted with the block's line number; a dropped block
        // is read and discarded.
        if (m_keepBlock)
            record().fields[m_blockName].value = m_blockLines.join(QLatin1Char('\n'));
        m_blockLines.clear();
    }

    void startRecord(const QString &idText)
    {
        SourceRecord record;
        record.file = m_file;
        // The header line becomes the record's line in later reports; clearing m_lastField makes a
        // stray indented line right after the header report under "record".
        record.line = m_number;
        record.idText = idText;
        m_out.records.append(record);
        m_current = m_out.records.size() - 1;
        m_lastField.clear();
    }

    void fieldLine(const QString &text)
    {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        const qsizetype wideColon = text.indexOf(kFullWidthColon);
        // The full-width colon counts only past column 0 and before any ASCII colon, so
        // "exam：2022:1" splits at the full-width one.
        const bool byWideColon = wideColon > 0 && (colon < 0 || wideColon < colon);
        const qsizetype separator = byWideColon ? wideColon : colon;
        const QString name = separator > 0 ? text.left(separator).trimmed() : QString();
        const bool isBlock = blockFieldNames().contains(name);
        const bool known = isBlock || singleLineFieldNames().contains(name);
        // A known name with a full-width colon is reported but still read. Lines that are not
        // field lines include an unknown name with that colon, a line with no colon or with one at
        // column 0, and a name containing a space or tab. For example, "exam : x" fails because
        // the untrimmed name keeps its space.
        if (byWideColon && known) {
            report(name, QStringLiteral("項目名の後のコロンが全角の「：」です。半角の「:」にしてください"));
        } else if (byWideColon || separator <= 0 || text.left(separator).contains(QLatin1Char(' '))
                   || text.left(separator).contains(QLatin1Char('\t'))) {
            report(QStringLiteral("record"),
                   QStringLiteral("項目の行（「名前: 値」）でもレコードの始まり（「=== ID」）でもありません。"
                                  "項目名の後には半角の「:」を書きます。文章の続きなら半角空白2文字で"
                                  "字下げしてください"));
            return;
        }
        const QString value = text.mid(separator + 1).trimmed();
        bool keep = true;
        // An unknown name is reported with up to three near names and the full list, then dropped.
        if (!known) {
            const QStringList nearest = nearestNames(name, singleLineFieldNames() + blockFieldNames());
            report(name, QStringLiteral("「%1」という項目はありません。%2使える項目: %3")
                             .arg(name,
                                  nearest.isEmpty() ? QString()
                                                    : QStringLiteral("「%1」の書き誤りではありませんか。")
                                                          .arg(nearest.join(QStringLiteral("」か「"))),
                                  knownFieldNames()));
            keep = false;
        } else if (record().fields.contains(name)) {
            report(name, QStringLiteral("この項目は既にあります（最初は %1 行目）。一つにまとめてください")
                             .arg(record().fields.value(name).line));
            keep = false;
        }
        // Set even for unknown or repeated names, so a later stray indented line is reported under
        // the name as written.
        m_lastField = name;
        // A dropped field with an empty value is read as a block so its indented lines are
        // swallowed; a dropped field with a value is a single line and is simply ignored.
        if (isBlock || (!keep && value.isEmpty())) {
            // A text block follows; the lines of an unknown or repeated field are
            // read and dropped so they do not add faults of their own.
            if (isBlock && !value.isEmpty())
                report(name, QStringLiteral("文章は「%1:」の次の行から、各行を半角空白2文字で字下げして"
                                            "書いてください").arg(name));
            m_inBlock = true;
            m_keepBlock = keep;
            m_blockName = name;
            // Text misplaced on the name line is kept as the block's first line,
            // so the one fault is not reported again as an empty block.
            if (isBlock && !value.isEmpty())
                m_blockLines << value;
            if (keep)
                record().fields.insert(name, SourceField{QString(), m_number});
            return;
        }
        if (keep)
            record().fields.insert(name, SourceField{value, m_number});
    }

    void report(const QString &field, const QString &message)
    {
        m_out.problems.append(Problem{m_file, m_number, field, message});
    }

    SourceRecord &record() { return m_out.records[m_current]; }

    const QString m_file;
    ParsedFile &m_out;
    int m_current = -1;
    int m_number = 0;
    QString m_lastField;
    bool m_inBlock = false;
    bool m_keepBlock = false;
    QString m_blockName;
    QStringList m_blockLines;
    QList<int> m_fullWidthIndent;
};

} // namespace

ParsedFile parseQuestionFile(const QString &file, const QByteArray &content)
{
    ParsedFile result;
    // A file that is not UTF-8 is reported once and not read further: every
    // line of it would only add faults of its own.
    const EncodingFault encoding = checkEncoding(content);
    if (encoding.isSet()) {
        result.problems.append(Problem{file, encoding.firstLine, QStringLiteral("file"), encoding.message});
        return result;
    }
    Parser parser(file, result);
    QByteArrayView rest(content);
    // A byte-order mark, as some Windows editors write, is not part of the text.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    int number = 0;
    // Lines are numbered from 1. A final newline ends the loop without an extra empty line, and
    // '\r' is dropped so CRLF files read like LF.
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        parser.line(++number, QString::fromUtf8(line));
    }
    parser.finish();
    return result;
}

} // namespace bankbuild
