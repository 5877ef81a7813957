/*
 * Splits the text at newlines and, when wrapping is on, breaks a line before the character that
 * would push it past the width. Each line is drawn at its own horizontal scale of width over
 * advance. The label's height is one pitch per line after the first plus the font height; for
 * example, two lines with pitch 23 and font height 20 give 43. The height is recomputed when the
 * label is built, when the pitch is set and when the font changes.
 */
#include "stats/fitlabel.h"

#include <QEvent>
#include <QPainter>

namespace stats {

FitLabel::FitLabel(const QString &text, QWidget *parent, int x, int y, int width, bool wrap)
    : QLabel(text, parent), m_wrap(wrap)
{
    move(x, y);
    resize(width, fontMetrics().height());
    fitHeight();
}

void FitLabel::setLinePitch(int pixels)
{
    m_pitch = pixels;
    fitHeight();
}

QStringList FitLabel::lines() const
{
    const QStringList given = text().split(QLatin1Char('\n'));
    if (!m_wrap)
        return given;
    const QFontMetrics metrics(font());
    QStringList wrapped;
    for (const QString &line : given) {
        QString current;
        for (const QChar c : line) {
            // The non-empty check puts at least one character on each line, even one wider than
            // the label.
            if (!current.isEmpty() && metrics.horizontalAdvance(current + c) > width()) {
                wrapped << current;
                current.clear();
            }
            current += c;
        }
        wrapped << current;
    }
    return wrapped;
}

double FitLabel::squeezeOf(const QString &line) const
{
    const int advance = QFontMetrics(font()).horizontalAdvance(line);
    // A width of 100 and an advance of 125 give 0.8.
    return advance > width() ? double(width()) / advance : 1.0;
}

void FitLabel::fitHeight()
{
    const QFontMetrics metrics(font());
    const int pitch = m_pitch > 0 ? m_pitch : metrics.height();
    const int count = lines().size();
    resize(width(), pitch * (count - 1) + metrics.height());
}

void FitLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // The line count and the heights depend on the font's metrics, so a new font needs a new
    // height.
    if (event->type() == QEvent::FontChange)
        fitHeight();
}

void FitLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int pitch = m_pitch > 0 ? m_pitch : metrics.height();
    // The first baseline sits at the ascent, so the top of the first line is at y 0.
    int baseline = metrics.ascent();
    for (const QString &line : lines()) {
        painter.save();
        painter.translate(0, baseline);
        painter.scale(squeezeOf(line), 1.0);
        painter.drawText(0, 0, line);
        painter.restore();
        baseline += pitch;
    }
}

} // namespace stats
