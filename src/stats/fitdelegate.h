// Cell painting for the text columns of the rate grids: a text a little wider
// than its column is drawn narrowed to fit (down to a limit, then cut short
// with an ellipsis), and the grid's cell colours are kept.
#pragma once

#include <QList>
#include <QStyledItemDelegate>

class DBGrid;

namespace stats {

class FitTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FitTextDelegate(DBGrid *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The narrowest a text is drawn, as a share of its natural width.
    static constexpr double kMinimumSqueeze = 0.7;

private:
    DBGrid *m_grid;
};

// Uses the delegate for these columns of a grid.
void fitTextColumns(DBGrid *grid, const QList<int> &columns);
// A middle-category column and a keyword column take the width the grid has
// left, the category as much as its longest name needs, the keyword the
// rest; a text still wider than its column is narrowed to fit.
void fitCategoryAndKeyword(DBGrid *grid, int categoryColumn, int keywordColumn);

} // namespace stats
