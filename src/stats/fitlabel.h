// A label that keeps its text whole inside a fixed box: a line wider than the
// box is drawn narrowed to fit instead of being cut off. Lines break at "\n",
// and, when wrapping is on, wherever the next character would not fit.
#pragma once

#include <QLabel>

namespace stats {

class FitLabel : public QLabel
{
    Q_OBJECT
public:
    // The box is at (x, y), width wide; its height follows the lines.
    FitLabel(const QString &text, QWidget *parent, int x, int y, int width, bool wrap = false);
    // Distance between the baselines of two lines; 0 means the font's height.
    void setLinePitch(int pixels);
    // The lines the text is drawn in.
    QStringList lines() const;
    // How much a line is narrowed: 1 when it fits.
    double squeezeOf(const QString &line) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitHeight();
    bool m_wrap;
    int m_pitch = 0;
};

} // namespace stats
