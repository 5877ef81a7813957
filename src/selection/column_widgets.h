// Widgets and fitting rules of the menu page's selection column. The column's
// controls have fixed sizes made for the window font; Japanese glyphs of the
// fallback face need more room than those sizes allow in a few places, and
// these helpers keep such texts whole instead of cutting them off.
#pragma once

#include <QLabel>

class QComboBox;
class RadioGroup;

namespace selection {

// A bold caption of fixed size whose text wraps over several lines. The lines
// follow each other at a fixed pitch, closer than the fallback face's own line
// spacing (29 px for a 20-px font), so that three lines fit the captions'
// heights.
class WrappedCaption : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kLinePitch = 24;

    WrappedCaption(const QString &text, QWidget *parent = nullptr);
    // The number of lines the text needs at the label's width.
    int lineCount() const;
    // The height those lines need, and the width of the widest line.
    int neededHeight() const { return lineCount() * kLinePitch; }
    int textWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The largest pixel size, from the font's own down, at which every text is at
// most `width` pixels wide (at least 12 px).
int fittingPixelSize(const QFont &font, const QStringList &texts, int width);

// Gives a label the largest font size up to its own at which its text fits
// `width`, and sizes it to the text.
void fitLabel(QLabel *label, int width);

// Gives a radio group the largest font size up to its own at which every item
// fits its column without being cut off.
void fitRadioGroup(RadioGroup *group);

// The width a non-editable combo box has for the text of its chosen item.
int comboTextWidth(const QComboBox *box);

// Keeps the chosen item of a combo box whole: an item wider than the box's
// text area is shown in the largest font size at which it fits. The drop-down
// list keeps the window font and is as wide as its longest item.
void keepChosenItemWhole(QComboBox *box);

} // namespace selection
