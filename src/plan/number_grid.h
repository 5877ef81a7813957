// The mock exam's grid of question numbers: answered ones filled, marked
// ones with an orange corner and frame, the one shown framed in black. A
// click on a number asks to show that question.
#pragma once

#include <QVector>
#include <QWidget>

namespace plan {

class NumberGrid : public QWidget
{
    Q_OBJECT
public:
    struct Cell
    {
        bool answered = false;
        bool marked = false;
    };

    static constexpr int kColumns = 10;
    static constexpr int kCellSize = 40;

    explicit NumberGrid(QWidget *parent = nullptr);
    void setCells(const QVector<Cell> &cells, int current);
    const QVector<Cell> &cells() const { return m_cells; }
    int current() const { return m_current; }
    // The 0-based position at a point of the widget, -1 outside the numbers.
    int positionAt(const QPoint &point) const;
    QSize sizeHint() const override;

    static const QColor kAnsweredFill;
    static const QColor kMarkColor;

signals:
    void positionClicked(int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect cellRect(int position) const;

    QVector<Cell> m_cells;
    int m_current = -1;
};

} // namespace plan
