/*
 * Lays out and fits the texts of the selection column. WrappedCaption counts, measures and paints
 * its lines through the one layOut routine, so the lines it measures are the lines it paints. The
 * fitting functions pass largestFittingSize the font's own pixel size, the 12-px floor, a width
 * limit and a measure of the width at a trial size. fitLabel fits a label's text once.
 * keepChosenItemWhole fits a combo box's chosen item each time it changes, using comboTextWidth as
 * the limit.
 */
#include "selection/column_widgets.h"

#include "app/controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QLayout>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QTextLayout>
#include <QtMath>

namespace selection {

namespace {

// The smallest size any fit may pick.
const int kSmallestPixelSize = 12;

// Lays the text out in lines of the label's width at the fixed pitch, each
// line's ascent-to-descent box centred on its pitch.
void layOut(QTextLayout &layout, const QLabel &label)
{
    QTextOption option(label.alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetrics metrics(label.font());
    // The baseline is placed so that the ascent-to-descent box sits in the middle of each pitch
    // slot. With ascent 18 and descent 5, (24 + 18 − 5) / 2 = 18.5, so the box runs from 0.5 to
    // 23.5 inside a 24-px slot.
    const qreal baseline = (WrappedCaption::kLinePitch + metrics.ascent() - metrics.descent()) / 2;
    int top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.width());
        // The line's position is the top of its own box. Subtracting the line's own ascent puts
        // every baseline at the same offset in its slot, even when fallback glyphs make a line
        // taller.
        line.setPosition(QPointF(0, top + baseline - line.ascent()));
        top += WrappedCaption::kLinePitch;
    }
    layout.endLayout();
}

} // namespace

WrappedCaption::WrappedCaption(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

int WrappedCaption::lineCount() const
{
    // A fresh layout is built on each call from the current text and font, so a change to either
    // is seen without any cached state.
    QTextLayout layout(text(), font());
    layOut(layout, *this);
    return layout.lineCount();
}

int WrappedCaption::textWidth() const
{
    QTextLayout layout(text(), font());
    layOut(layout, *this);
    qreal widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = qMax(widest, layout.lineAt(i).naturalTextWidth());
    // The width is rounded up, so a widest line of 141.2 px counts as 142.
    return qCeil(widest);
}

// Replaces QLabel's own drawing. The lines are drawn from the widget's origin in the palette's
// text colour.
void WrappedCaption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextLayout layout(text(), font());
    layOut(layout, *this);
    layout.draw(&painter, QPointF());
}

int fittingPixelSize(const QFont &font, const QStringList &texts, int width)
{
    // pixelSize() is −1 for a font sized in points, so QFontInfo supplies the pixel size actually
    // used.
    const int own = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return largestFittingSize(own, kSmallestPixelSize, width, [&font, &texts](int size) {
        // Each trial works on a copy, so the caller's font is left unchanged.
        QFont trial = font;
        trial.setPixelSize(size);
        const QFontMetrics metrics(trial);
        int widest = 0;
        for (const QString &text : texts)
            widest = qMax(widest, metrics.horizontalAdvance(text));
        return widest;
    });
}

void fitLabel(QLabel *label, int width)
{
    QFont font = label->font();
    font.setPixelSize(fittingPixelSize(font, {label->text()}, width));
    label->setFont(font);
    // Resizes the label to its size hint at the new font.
    label->adjustSize();
}

void fitRadioGroup(RadioGroup *group)
{
    QFont font = group->font();
    const int own = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // Measures by actually applying each trial size to the group and invalidating its layout, so
    // that sizeHint reflects the new font. This leaves the group at the last size tried.
    const auto widthAt = [group, &font](int size) {
        font.setPixelSize(size);
        group->setFont(font);
        group->layout()->invalidate();
        return group->sizeHint().width();
    };
    const int size = largestFittingSize(own, kSmallestPixelSize, group->width(), widthAt);
    // The last size tried may not be the one chosen, so the chosen size is applied again when they
    // differ.
    if (group->font().pixelSize() != size)
        widthAt(size);
}

int comboTextWidth(const QComboBox *box)
{
    QStyleOptionComboBox option;
    // The option describes a non-editable framed box of the box's own size, so the style returns
    // the area its label text is drawn in.
    option.initFrom(box);
    option.editable = false;
    option.frame = true;
    option.rect = box->rect();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    return field.width() - 2; // the label is drawn one pixel inside the field on each side
}

void keepChosenItemWhole(QComboBox *box)
{
    const QFont base = box->font();
    QAbstractItemView *view = box->view();
    // The list is set to the box's font before anything shrinks it.
    view->setFont(base);
    // The minimum width is the widest item, plus both frames, the scroll bar and 4 px spare, so
    // the longest item is not cut off even when a scroll bar shows.
    view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth() +
                          view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    QObject::connect(box, &QComboBox::currentTextChanged, box, [box, base](const QString &text) {
        // Each fit starts from the base font rather than the current one, so a short item chosen
        // after a long one returns to full size.
        QFont font = base;
        font.setPixelSize(fittingPixelSize(base, {text}, comboTextWidth(box)));
        box->setFont(font);
    });
}

} // namespace selection
