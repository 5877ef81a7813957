/*
 * Draws a ten-column grid of numbered squares and turns left-button releases into a position
 * signal. setCells replaces the cell list and the current position together, then asks for a new
 * layout and a repaint. sizeHint, paintEvent and positionAt all take their geometry from kColumns
 * and kCellSize, so the painted squares and the hit test stay lined up. A click never changes the
 * current position itself; the owner has to call setCells again to move the black frame.
 */
#include "plan/number_grid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace plan {

const QColor NumberGrid::kAnsweredFill(132, 198, 251);
const QColor NumberGrid::kMarkColor(247, 80, 0);

NumberGrid::NumberGrid(QWidget *parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void NumberGrid::setCells(const QVector<Cell> &cells, int current)
{
    m_cells = cells;
    m_current = current;
    // The row count depends on the number of cells, so the size hint can change and the layout has
    // to be told.
    updateGeometry();
    update();
}

QSize NumberGrid::sizeHint() const
{
    // Rows round up, and an empty list still keeps one row. For example, 100 cells give (100 + 9)
    // / 10 = 10 rows, so 401 × 401 pixels; 0 cells give 1 row.
    const int rows = (qMax(1, int(m_cells.size())) + kColumns - 1) / kColumns;
    return QSize(kColumns * kCellSize + 1, rows * kCellSize + 1);
}

QRect NumberGrid::cellRect(int position) const
{
    return QRect((position % kColumns) * kCellSize, (position / kColumns) * kCellSize, kCellSize, kCellSize);
}

int NumberGrid::positionAt(const QPoint &point) const
{
    // Points right of the last column are refused here, because the division below would otherwise
    // wrap them into the next row. For example, x = 400 would land in column 0 of the next row.
    // Points below the last row are caught by the size check instead.
    if (point.x() < 0 || point.y() < 0 || point.x() >= kColumns * kCellSize)
        return -1;
    // For example, the point (95, 130) is row 3, column 2, so position 32. The 2-pixel gaps around
    // a box still count as that cell.
    const int position = (point.y() / kCellSize) * kColumns + point.x() / kCellSize;
    return position < m_cells.size() ? position : -1;
}

void NumberGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font = this->font();
    font.setPixelSize(15);
    painter.setFont(font);
    for (int position = 0; position < m_cells.size(); ++position) {
        const Cell &cell = m_cells.at(position);
        const QRect box = cellRect(position).adjusted(2, 2, -2, -2);
        painter.fillRect(box, cell.answered ? kAnsweredFill : QColor(Qt::white));
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        // A 1-pixel pen draws one pixel past the right and bottom edges, so the outline is shrunk
        // to stay inside the box.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (cell.marked) {
            QPainterPath corner;
            // A filled triangle 14 pixels wide and high in the box's top-right corner.
            corner.moveTo(box.right() - 13, box.top());
            corner.lineTo(box.right() + 1, box.top());
            corner.lineTo(box.right() + 1, box.top() + 14);
            corner.closeSubpath();
            painter.fillPath(corner, kMarkColor);
            painter.setPen(QPen(kMarkColor, 2));
            painter.drawRect(box.adjusted(1, 1, -1, -1));
        }
        // The current frame is drawn after the mark, so the black frame lies over an orange one.
        if (position == m_current) {
            painter.setPen(QPen(Qt::black, 3));
            painter.drawRect(box.adjusted(1, 1, -2, -2));
        }
        // The branches above may have left a thick coloured pen behind, so the pen is reset before
        // the number is drawn.
        painter.setPen(Qt::black);
        // The numbers shown are 1-based, while positions and the signal are 0-based.
        painter.drawText(box, Qt::AlignCenter, QString::number(position + 1));
    }
}

void NumberGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int position = positionAt(event->position().toPoint());
    if (position >= 0)
        emit positionClicked(position);
}

} // namespace plan
