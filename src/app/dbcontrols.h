// Controls that show a column of the current row of a data source, a grid of
// all its rows, and an invisible navigator that moves its current row.
#pragma once

#include "db/dataset.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <functional>

class DataSetModel;

// One-line field showing a column of the current row; read-only for the user.
class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    DBEdit(db::DataSource *source, QString field, QWidget *parent = nullptr);
    // Shows the current row's value again (after code wrote another text).
    void refresh();

private:
    db::DataSource *m_source;
    QString m_field;
};

// Multi-line text of a column of the current row, with a vertical scroll bar.
class DBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    DBMemo(db::DataSource *source, QString field, QWidget *parent = nullptr);
    void refresh();

private:
    db::DataSource *m_source;
    QString m_field;
};

// A picture column of the current row, scaled down to fit and never up.
class DBImage : public QLabel
{
    Q_OBJECT
public:
    DBImage(db::DataSource *source, QString field, QWidget *parent = nullptr);
    void refresh();
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showScaled();
    db::DataSource *m_source;
    QString m_field;
    QPixmap m_picture;
};

struct GridColumn
{
    QString field;
    QString title;
    int width = -1; // -1: sized to the contents
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor textColor = QColor();
    int fontPixelSize = 0; // 0: the grid's font
};

// Read-only grid of the rows of a data source. Its current row is the data
// set's current row, both ways. A colour hook may fill the cells of a row.
// Typing in it changes nothing: no search by typed text, and Tab leaves it.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    // Returns the fill of a cell, or an invalid colour for the grid's own look.
    using CellColorHook = std::function<QColor(int row, int column, bool selectedRow)>;

    DBGrid(db::DataSource *source, QList<GridColumn> columns, QWidget *parent = nullptr);
    void setCellColorHook(CellColorHook hook);
    const CellColorHook &cellColorHook() const { return m_hook; }
    // Paints the hook's fill of a cell, if it gives one, and takes the
    // selected and focused states off the cell's option, so that the style
    // draws no highlight, tint or focus frame over the fill. For the grid's
    // delegates; returns whether the cell was filled.
    bool fillCell(QPainter *painter, QStyleOptionViewItem &option, const QModelIndex &index) const;
    // Whole-row selection (the default) or single-cell selection.
    void setRowSelect(bool rowSelect);
    void setColumnsMovable(bool movable);
    db::DataSource *source() const { return m_source; }
    // The text a cell shows.
    QString cellText(int row, int column) const;
    // Typed text selects nothing.
    void keyboardSearch(const QString &) override {}

    // Columns in the grid's font that share out the width the grid has left
    // once every column has its own width: in this order, each up to the
    // width its widest text needs, one with no widest texts taking all that
    // is left. Shared out again whenever the grid's size or rows change.
    struct GrowingColumn
    {
        int column;
        QStringList widestTexts; // empty: no limit
    };
    void setGrowingColumns(QList<GrowingColumn> columns);

signals:
    // The user made another row current (by mouse or keyboard); the data
    // set has moved to it.
    void rowPicked();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void syncFromDataSet();
    // The width of a column of a given width: at least its title's, in the
    // fonts the grid has once it is shown.
    int ownWidth(int column) const;
    // Every column of a given width at its own width, then the free width
    // shared out.
    void fitColumns();
    void shareFreeWidth();
    db::DataSource *m_source;
    DataSetModel *m_model;
    CellColorHook m_hook;
    bool m_syncing = false;
    QList<int> m_widths; // as given; -1 for automatic columns
    QList<GrowingColumn> m_growing;
    bool m_fitted = false; // the columns were fitted when first shown
};

// Invisible; moves the current row of its data source from code.
class DBNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit DBNavigator(db::DataSource *source, QWidget *parent = nullptr);
    void first();
    void prior();
    void next();
    void last();

private:
    db::DataSource *m_source;
};
