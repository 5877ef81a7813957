#include "bankbuild/text_width.h"

#include "answering/answer_boxes.h"
#include "app/form1.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>

#include <cmath>

namespace bankbuild {

namespace {

// What the Fusion style, which the window uses on Linux, draws around the
// texts: the page tabs' frame, the frame of each half, the text box's frame
// and its vertical scroll bar (always shown), and the margin Qt's text
// document keeps inside the box. A test compares the result with the window.
constexpr int kTabFrame = 2;
constexpr int kHalfFrame = 1;
constexpr int kBoxFrame = 1;
constexpr int kScrollBar = 14;
constexpr int kDocumentMargin = 4;

// The choices' box is nine lines of the window's font high at the window's
// opening size. A test compares it with the window.
constexpr int kChoicesVisibleLines = 9;

// A text box's text may come this close to its width before a line is
// measured again with Qt's own layout, which the window uses.
constexpr qreal kExactMeasureBand = 2.0;

// Qt's default distance between tab stops.
constexpr qreal kTabStop = 80.0;

QString withoutTrailingSpace(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

bool isSentenceEnd(QChar c)
{
    static const QString ends = QStringLiteral("。．.！？!?：:");
    return ends.contains(c);
}

bool isClosingBracket(QChar c)
{
    static const QString closers = QStringLiteral("」』）)】〕］]＞>\"'”’");
    return closers.contains(c);
}

// A line ending here leaves its sentence unfinished.
bool endsMidSentence(const QString &line)
{
    static const QString endings = QStringLiteral("、，,はがをにへとでてのやも");
    return !line.isEmpty() && endings.contains(line.back());
}

bool isListMark(QChar c)
{
    static const QString marks = QStringLiteral("・･●○◎■□◆◇▲△▼▽★☆※＊*-－→⇒|｜〔［[【#＃");
    const ushort u = c.unicode();
    return marks.contains(c) || (u >= 0x2460 && u <= 0x24FF) // circled and bracketed numbers
           || (u >= 0x2160 && u <= 0x217F);                  // Roman numerals
}

bool isLabelSeparator(QChar c)
{
    static const QString separators = QStringLiteral(" \u3000.．)）:：");
    return separators.contains(c);
}

bool isDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19);
}

bool isLatinLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= 0xFF21 && u <= 0xFF3A)
           || (u >= 0xFF41 && u <= 0xFF5A);
}

// A numbering label in brackets: "(1)", "（12）", "（a）", "(iv)", "（ア）".
bool startsWithBracketedLabel(const QString &line)
{
    static const QRegularExpression label(QStringLiteral(
        "^[(（]([0-9０-９]{1,2}|[A-Za-zＡ-Ｚａ-ｚ]|[ivx]{1,4}|[\\x{30A2}-\\x{30F3}])[)）]"));
    return label.match(line).hasMatch();
}

// A list item, a row or a numbered step: an indented line, a line starting
// with a mark, or with a short label ("1.", "a)", "ア　", "(1)").
bool startsListItem(const QString &line)
{
    const QChar first = line.front();
    if (first.isSpace() || isListMark(first) || startsWithBracketedLabel(line))
        return true;
    qsizetype label = 0;
    if (isDigit(first)) {
        label = line.size() > 1 && isDigit(line.at(1)) ? 2 : 1;
    } else if (isLatinLetter(first) || (first.unicode() >= 0x30A2 && first.unicode() <= 0x30F3)) {
        label = 1;
    }
    return label > 0 && line.size() > label && isLabelSeparator(line.at(label));
}

// The key point is shown in the bold of the window's font.
QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

int textWidthOf(TextBox box)
{
    const int half = (answering::kWindowWidth - 2 * kTabFrame) / 2;
    const int fullBox = half - 2 * kHalfFrame - 2 * answering::kHalfMargin;
    const int choicesBox = fullBox - answering::kHalfSpacing - answering::kAnswerColumnWidth;
    const int inside = 2 * kBoxFrame + kScrollBar + 2 * kDocumentMargin;
    return (box == TextBox::Choices ? choicesBox : fullBox) - inside;
}

int choicesVisibleLines() { return kChoicesVisibleLines; }

QString textBoxName(TextBox box)
{
    switch (box) {
    case TextBox::Question:
        return QStringLiteral("問題文");
    case TextBox::Choices:
        return QStringLiteral("選択肢");
    case TextBox::Explanation:
        return QStringLiteral("解説");
    case TextBox::Point:
        return QStringLiteral("ポイント");
    }
    return QString();
}

LineMeter::LineMeter()
    : m_regular(TForm1::windowFont()), m_bold(bold(m_regular)), m_regularMetrics(m_regular),
      m_boldMetrics(m_bold)
{
}

qreal LineMeter::width(const QString &line, TextBox box)
{
    // The window's font is set to skip text shaping, so a line is as wide as
    // the advances of its characters added up; they are looked up once each.
    const bool bold = box == TextBox::Point;
    const QString text = withoutTrailingSpace(line);
    QHash<char32_t, qreal> &advances = m_advances[bold ? 1 : 0];
    const QFontMetricsF &metrics = bold ? m_boldMetrics : m_regularMetrics;
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        qsizetype length = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        if (code == U'\t') {
            x = (std::floor(x / kTabStop) + 1) * kTabStop;
            continue;
        }
        auto found = advances.constFind(code);
        if (found == advances.constEnd())
            found = advances.insert(code, metrics.horizontalAdvance(text.mid(i, length)));
        x += found.value();
        i += length - 1;
    }
    if (std::abs(x - textWidthOf(box)) <= kExactMeasureBand)
        return exactWidth(text, bold ? m_bold : m_regular);
    return x;
}

qreal LineMeter::exactWidth(const QString &line, const QFont &font) const
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(1e6);
    layout.endLayout();
    return textLine.naturalTextWidth();
}

int LineMeter::lineCount(const QString &line, TextBox box)
{
    if (fits(line, box))
        return 1;
    // Laid out as the window's text boxes wrap: at word boundaries where there
    // are any, else between any two characters.
    QTextLayout layout(withoutTrailingSpace(line), box == TextBox::Point ? m_bold : m_regular);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine textLine = layout.createLine(); textLine.isValid(); textLine = layout.createLine()) {
        textLine.setLineWidth(textWidthOf(box));
        ++count;
    }
    layout.endLayout();
    return count;
}

bool continuesOnNextLine(const QString &line, const QString &next)
{
    if (next.trimmed().isEmpty() || startsListItem(next))
        return false;
    QString text = withoutTrailingSpace(line);
    while (!text.isEmpty() && isClosingBracket(text.back()))
        text.chop(1);
    return !text.isEmpty() && !isSentenceEnd(text.back());
}

void checkTextBlock(const QString &file, int firstLine, const QString &field, const QString &text,
                    TextBox box, LineMeter &meter, Problems &warnings)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int limit = textWidthOf(box);
    int choiceLines = 0;
    int firstChoice = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const int lineNumber = firstLine + int(i);
        const auto warn = [&](const QString &message) {
            warnings.append(Problem{file, lineNumber, field, message, true});
        };
        if (box == TextBox::Choices) {
            choiceLines += meter.lineCount(line, box);
            if (firstChoice < 0)
                firstChoice = lineNumber;
            continue;
        }
        if (!continuesOnNextLine(line, lines.value(i + 1)))
            continue;
        const qreal width = meter.width(line, box);
        if (width > limit) {
            warn(QStringLiteral("この行は%1の枠より広く（%2 px、枠は %3 px）、窓で折り返されますが、文の終わりで"
                                "終わらずに次の行へ続いています。段落なら途中で改行せず1行に書き、式や表の行なら"
                                "枠に収まるように分けてください")
                     .arg(textBoxName(box)).arg(int(std::ceil(width))).arg(limit));
        } else if (endsMidSentence(withoutTrailingSpace(line))) {
            warn(QStringLiteral("文の途中（「%1」の後）で改行されています。段落は途中で改行せず1行に"
                                "書いてください（窓が枠の幅で折り返します）")
                     .arg(withoutTrailingSpace(line).back()));
        }
    }
    if (choiceLines > kChoicesVisibleLines) {
        warnings.append(Problem{file, firstChoice, field,
                                QStringLiteral("選択肢は窓で折り返すと合わせて%1行になり、選択肢の枠（%2行）に収まりません"
                                               "（最後の選択肢がスクロールしないと見えません）。長い選択肢を短くしてください")
                                    .arg(choiceLines)
                                    .arg(kChoicesVisibleLines),
                                true});
    }
}

} // namespace bankbuild
