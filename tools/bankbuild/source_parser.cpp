#include "bankbuild/source_parser.h"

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

bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// Walks the lines of one file. A record runs from its "=== <ID>" header to the
// next header or the end of the file; a text block runs from its "name:" line to
// the first non-empty line that is not indented.
class Parser
{
public:
    Parser(const QString &file, ParsedFile &out) : m_file(file), m_out(out) {}

    void line(int number, const QString &text, bool validUtf8)
    {
        m_number = number;
        m_validUtf8 = validUtf8;
        if (m_inBlock && continueBlock(text))
            return;
        if (isBlank(text))
            return;
        if (text.startsWith(QLatin1Char('#'))) {
            checkUtf8(QStringLiteral("comment"));
            return;
        }
        if (text.startsWith(QLatin1String("==="))) {
            startRecord(text.mid(3).trimmed());
            return;
        }
        if (m_current < 0) {
            checkUtf8(QStringLiteral("record"));
            report(QStringLiteral("record"),
                   QStringLiteral("text outside a record (a record starts with \"=== <ID>\")"));
            return;
        }
        if (text.startsWith(QLatin1Char(' ')) || text.startsWith(QLatin1Char('\t'))) {
            const QString field = m_lastField.isEmpty() ? QStringLiteral("record") : m_lastField;
            checkUtf8(field);
            report(field, QStringLiteral("indented text outside a text block"));
            return;
        }
        fieldLine(text);
    }

    void finish()
    {
        if (m_inBlock)
            endBlock();
    }

private:
    // Returns false when the line ends the block and must be read as a new line.
    bool continueBlock(const QString &text)
    {
        if (isBlank(text)) {
            m_blockLines << QString();
            return true;
        }
        if (text.startsWith(QLatin1String("  "))) {
            checkUtf8(m_blockName);
            m_blockLines << text.mid(2);
            return true;
        }
        if (text.startsWith(QLatin1Char(' ')) || text.startsWith(QLatin1Char('\t'))) {
            checkUtf8(m_blockName);
            report(m_blockName, QStringLiteral("text lines must be indented by exactly two spaces"));
            m_blockLines << text.trimmed();
            return true;
        }
        endBlock();
        return false;
    }

    void endBlock()
    {
        m_inBlock = false;
        while (!m_blockLines.isEmpty() && m_blockLines.constLast().isEmpty())
            m_blockLines.removeLast();
        if (m_keepBlock)
            record().fields[m_blockName].value = m_blockLines.join(QLatin1Char('\n'));
        m_blockLines.clear();
    }

    void startRecord(const QString &idText)
    {
        checkUtf8(QStringLiteral("ID"));
        SourceRecord record;
        record.file = m_file;
        record.line = m_number;
        record.idText = idText;
        m_out.records.append(record);
        m_current = m_out.records.size() - 1;
        m_lastField.clear();
    }

    void fieldLine(const QString &text)
    {
        const int colon = text.indexOf(QLatin1Char(':'));
        const QString name = colon > 0 ? text.left(colon) : QString();
        const bool wellFormed = !name.isEmpty() && !name.contains(QLatin1Char(' '))
                                && !name.contains(QLatin1Char('\t'));
        if (!wellFormed) {
            checkUtf8(QStringLiteral("record"));
            report(QStringLiteral("record"),
                   QStringLiteral("not a field line (expected \"name: value\" or \"=== <ID>\")"));
            return;
        }
        checkUtf8(name);
        const QString value = text.mid(colon + 1).trimmed();
        const bool isBlock = blockFieldNames().contains(name);
        bool keep = true;
        if (!isBlock && !singleLineFieldNames().contains(name)) {
            report(name, QStringLiteral("unknown field name (known: %1, %2)")
                             .arg(singleLineFieldNames().join(QStringLiteral(", ")),
                                  blockFieldNames().join(QStringLiteral(", "))));
            keep = false;
        } else if (record().fields.contains(name)) {
            report(name, QStringLiteral("duplicate field (first given on line %1)")
                             .arg(record().fields.value(name).line));
            keep = false;
        }
        m_lastField = name;
        if (isBlock || (!keep && value.isEmpty())) {
            // A text block follows; the lines of an unknown or repeated field are
            // read and dropped so they do not add faults of their own.
            if (isBlock && !value.isEmpty())
                report(name, QStringLiteral("the text goes on the following lines, "
                                            "each indented by two spaces"));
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

    void checkUtf8(const QString &field)
    {
        if (!m_validUtf8)
            report(field, QStringLiteral("invalid UTF-8 on this line (save the file as UTF-8)"));
        m_validUtf8 = true;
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
    bool m_validUtf8 = true;
    QString m_lastField;
    bool m_inBlock = false;
    bool m_keepBlock = false;
    QString m_blockName;
    QStringList m_blockLines;
};

} // namespace

ParsedFile parseQuestionFile(const QString &file, const QByteArray &content)
{
    ParsedFile result;
    Parser parser(file, result);
    QByteArrayView rest(content);
    // A byte-order mark, as some Windows editors write, is not part of the text.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    int number = 0;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        parser.line(++number, QString::fromUtf8(line), line.isValidUtf8());
    }
    parser.finish();
    return result;
}

} // namespace bankbuild
