/*
 * Paints text cells of a grid with the text narrowed to fit. The background and selection come
 * from the grid's fillCell and the style, drawn with the text removed. The text is then drawn with
 * a horizontal scale of box width over natural width, never below kMinimumSqueeze, and cut with an
 * ellipsis if it is still too wide. For a 120-pixel box, a 150-pixel text is drawn at 0.8. A
 * 200-pixel text would need 0.6, so it is drawn at 0.7 and elided to about 171 pixels.
 */
#include "stats/fitdelegate.h"

#include "app/dbcontrols.h"
#include "db/schema.h"

#include <QApplication>
#include <QPainter>

namespace stats {

FitTextDelegate::FitTextDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void FitTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QString text = cell.text;
    // The text is cleared so the style draws only the cell's background and not a second copy of
    // the text.
    cell.text.clear();

    // The same fill as the grid's own cells.
    m_grid->fillCell(painter, cell, index);
    QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
    const QRectF box = QRectF(option.rect).adjusted(margin, 0, -margin, 0);
    const QFontMetricsF metrics(cell.font);
    const double natural = metrics.horizontalAdvance(text);
    double squeeze = 1.0;
    QString shown = text;
    if (natural > box.width()) {
        squeeze = qMax(kMinimumSqueeze, box.width() / natural);
        if (natural * squeeze > box.width())
            shown = metrics.elidedText(text, Qt::ElideRight, box.width() / squeeze);
    }
    const bool selected = cell.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = (cell.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->translate(box.left(), box.top());
    painter->scale(squeeze, 1.0);
    // The rectangle is widened by 1/squeeze, so after scaling it covers exactly the box.
    painter->drawText(QRectF(0, 0, box.width() / squeeze, box.height()), int(cell.displayAlignment), shown);
    painter->restore();
}

void fitTextColumns(DBGrid *grid, const QList<int> &columns)
{
    // One delegate serves all the given columns and is parented to the grid.
    auto *delegate = new FitTextDelegate(grid);
    for (int column : columns)
        grid->setItemDelegateForColumn(column, delegate);
}

void fitCategoryAndKeyword(DBGrid *grid, int categoryColumn, int keywordColumn)
{
    fitTextColumns(grid, {categoryColumn, keywordColumn});
    grid->setGrowingColumns({{categoryColumn, db::middleCategories()}, {keywordColumn, {}}});
}

} // namespace stats
