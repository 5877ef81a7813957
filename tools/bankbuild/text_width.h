// How the answer page shows the text lines of a record: the width of each text
// box at the window's opening size, measured in the window's font, and the
// warnings for lines that the window would break badly.
//
// The window wraps every source line that is wider than its box. That is right
// for a line that is a whole paragraph, and wrong for a paragraph that was
// wrapped by hand: the window breaks the long line again and leaves a few
// characters alone on a line. A line of the question, the explanation or the
// key point is warned about when it continues on the next line (see
// `continuesOnNextLine`) and is either wider than its box or ends in the middle
// of a sentence (on "、" or a particle). A choice is one paragraph and may
// wrap; the four choices are warned about when, wrapped, they take more lines
// than the choices' box shows, so that the last of them would need scrolling.
#pragma once

#include "bankbuild/problem.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

namespace bankbuild {

enum class TextBox { Question, Choices, Explanation, Point };

// The width in pixels a line may take in the box before the window wraps it.
int textWidthOf(TextBox box);

// The lines of text the choices' box shows without scrolling.
int choicesVisibleLines();

// The box's name in the builder's messages (問題文, 選択肢, 解説, ポイント).
QString textBoxName(TextBox box);

// Measures lines as the window lays them out. Not thread-safe: use one per thread.
class LineMeter
{
public:
    LineMeter();

    // The width of the line in the box's font; spaces at its end take no room.
    qreal width(const QString &line, TextBox box);
    bool fits(const QString &line, TextBox box) { return width(line, box) <= textWidthOf(box); }
    // The number of lines the window wraps the line into in the box.
    int lineCount(const QString &line, TextBox box);

private:
    qreal exactWidth(const QString &line, const QFont &font) const;

    QFont m_regular;
    QFont m_bold;
    QFontMetricsF m_regularMetrics;
    QFontMetricsF m_boldMetrics;
    QHash<char32_t, qreal> m_advances[2];
};

// True when `line` and `next` are two source lines of one paragraph: `next` is
// not empty and does not start a list item or a row, and `line` does not end
// with the end of a sentence ("。", "．", "！", "？", a colon, or one of these
// followed by closing brackets).
bool continuesOnNextLine(const QString &line, const QString &next);

// Adds a warning to `warnings` for each badly broken line of a text block. The
// block's first line is line `firstLine` of `file`; `field` names the field.
void checkTextBlock(const QString &file, int firstLine, const QString &field, const QString &text,
                    TextBox box, LineMeter &meter, Problems &warnings);

} // namespace bankbuild
