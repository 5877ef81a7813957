/*
 * Widgets bound to a data source. DBEdit, DBMemo and DBImage show one field of the data set's
 * current row and refresh on the source's currentChanged and rowsChanged signals. DBGrid shows
 * every row through DataSetModel and keeps the view's current row and the data set's in step both
 * ways. Its m_syncing flag stops a move made by syncFromDataSet from being sent back to the data
 * set. Grid column widths are fixed, automatic or growing, and are worked out again on first show,
 * on font changes, on resizes and on row changes.
 */
#include "app/dbcontrols.h"

#include "app/controls.h"
#include "db/encoding.h"
#include "db/error.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// A value to show; a row that cannot be read shows as empty, since painting
// and row changes have no handler that could report it.
QVariant shownValue(const db::DataSet *set, int row, const QString &field)
{
    // With no current row (-1), or a field the set lacks, the value is empty and the set is never
    // asked.
    if (row < 0 || set->columnIndex(field) < 0)
        return QVariant();
    try {
        return set->value(row, field);
    } catch (const AppError &) {
        return QVariant();
    }
}

QString currentText(db::DataSource *source, const QString &field)
{
    db::DataSet *set = source->dataSet();
    return db::displayText(field, shownValue(set, set->currentRow(), field));
}

// A bound control shows the current row again whenever it or the rows
// change, and at once when it is made on an open data set.
template <typename Control>
void followCurrentRow(db::DataSource *source, Control *control)
{
    QObject::connect(source, &db::DataSource::currentChanged, control, &Control::refresh);
    QObject::connect(source, &db::DataSource::rowsChanged, control, &Control::refresh);
    // On a closed set, the first refresh waits for one of the two signals.
    if (source->dataSet()->isActive())
        control->refresh();
}

} // namespace

DBEdit::DBEdit(db::DataSource *source, QString field, QWidget *parent)
    : QLineEdit(parent), m_source(source), m_field(std::move(field))
{
    setReadOnly(true);
    followCurrentRow(source, this);
}

void DBEdit::refresh()
{
    setText(currentText(m_source, m_field));
    // Shows a long text from its start, not from the end where setText leaves the cursor.
    setCursorPosition(0);
}

DBMemo::DBMemo(db::DataSource *source, QString field, QWidget *parent)
    : QPlainTextEdit(parent), m_source(source), m_field(std::move(field))
{
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    followCurrentRow(source, this);
}

void DBMemo::refresh() { setPlainText(currentText(m_source, m_field)); }

DBImage::DBImage(db::DataSource *source, QString field, QWidget *parent)
    : QLabel(parent), m_source(source), m_field(std::move(field))
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMinimumSize(1, 1);
    followCurrentRow(source, this);
}

void DBImage::refresh()
{
    db::DataSet *set = m_source->dataSet();
    // Cleared first, so a row without bytes, or with bytes that do not load, shows no picture
    // instead of the previous row's.
    m_picture = QPixmap();
    const QByteArray bytes = shownValue(set, set->currentRow(), m_field).toByteArray();
    if (!bytes.isEmpty())
        m_picture.loadFromData(bytes);
    showScaled();
}

void DBImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Scaling always starts from the stored m_picture, so repeated resizes do not blur it.
    showScaled();
}

void DBImage::showScaled()
{
    if (m_picture.isNull()) {
        clear();
        return;
    }
    // A picture is never enlarged. One that fits is shown as it is; a larger one is scaled down
    // keeping its shape, so 400×300 in a 200×200 label becomes 200×150.
    if (m_picture.width() <= width() && m_picture.height() <= height())
        setPixmap(m_picture);
    else
        setPixmap(m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The rows of a data set as a table model, with the columns a grid shows.
class DataSetModel : public QAbstractTableModel
{
public:
    DataSetModel(db::DataSet *set, QList<GridColumn> columns, QObject *parent)
        : QAbstractTableModel(parent), m_set(set), m_columns(std::move(columns))
    {
        // Each column's kind is looked up once here, and text uses it for every cell.
        for (const GridColumn &column : m_columns)
            m_kinds.append(db::kindOfColumn(column.field));
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_set->recordCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_columns.size();
    }

    QString text(int row, int column) const
    {
        const GridColumn &shown = m_columns.at(column);
        return db::displayText(m_kinds.at(column), shownValue(m_set, row, shown.field));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const GridColumn &shown = m_columns.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return text(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(shown.alignment);
        case Qt::ForegroundRole:
            // An invalid colour leaves the style's own text colour.
            return shown.textColor.isValid() ? QVariant(shown.textColor) : QVariant();
        case Qt::FontRole:
            // A positive size gives a default-constructed font (the application font, not the
            // grid's own) at that size; zero or less leaves the grid's font.
            if (shown.fontPixelSize > 0) {
                QFont font;
                font.setPixelSize(shown.fontPixelSize);
                return font;
            }
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole) {
            if (orientation == Qt::Horizontal)
                return m_columns.value(section).title;
            // The row header marks only the data set's current row, with ▶.
            return section == m_set->currentRow() ? QStringLiteral("▶") : QString();
        }
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }

    void reset()
    {
        beginResetModel();
        // Recorded so the next currentMoved knows which row's header to repaint.
        m_indicated = m_set->currentRow();
        endResetModel();
    }

    // The row indicator moved: only the rows it left and reached change.
    void currentMoved()
    {
        const int current = m_set->currentRow();
        // Each row is checked against rowCount, since the old one may be -1 or past the end after
        // the rows shrank.
        for (int row : {m_indicated, current}) {
            if (row >= 0 && row < rowCount())
                emit headerDataChanged(Qt::Vertical, row, row);
        }
        m_indicated = current;
    }

private:
    db::DataSet *m_set;
    QList<GridColumn> m_columns;
    QList<db::ValueKind> m_kinds;
    int m_indicated = -1; // the row the indicator stands on
};

namespace {

// Fills a cell with the grid's hook colour before the text is drawn as usual.
class HookDelegate : public QStyledItemDelegate
{
public:
    explicit HookDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // fillCell may change the state of this copy, but never the option the view passed.
        QStyleOptionViewItem cell(option);
        m_grid->fillCell(painter, cell, index);
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    DBGrid *m_grid;
};

} // namespace

DBGrid::DBGrid(db::DataSource *source, QList<GridColumn> columns, QWidget *parent)
    : QTableView(parent), m_source(source)
{
    // A positive width is fixed; zero or less marks a column sized to its content.
    for (const GridColumn &column : columns)
        m_widths.append(column.width);
    m_model = new DataSetModel(source->dataSet(), std::move(columns), this);
    setModel(m_model);
    setItemDelegate(new HookDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRowSelect(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is one line of the grid's font plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setFixedWidth(28);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // The header's own minimum would widen the narrow columns of the pages.
    horizontalHeader()->setMinimumSectionSize(20);
    for (int i = 0; i < m_widths.size(); ++i) {
        if (m_widths.at(i) > 0)
            setColumnWidth(i, m_widths.at(i));
    }

    auto resizeAutomatic = [this] {
        bool changed = false;
        for (int i = 0; i < m_widths.size(); ++i) {
            if (m_widths.at(i) > 0)
                continue;
            // The width is at least 60 pixels and at least what the cells and the header ask for:
            // content 45 and header 70 give 70.
            const int width = qMax(qMax(60, sizeHintForColumn(i)), horizontalHeader()->sectionSizeHint(i));
            changed = changed || width != columnWidth(i);
            setColumnWidth(i, width);
        }
        // Widths the user gave movable columns stay until the room changes.
        if (changed)
            shareFreeWidth();
    };
    // The rows are replaced at once; sizing the automatic columns waits until
    // the grid is on screen.
    const std::function<void()> resizeWhenShown = refillWhenShown(this, resizeAutomatic);
    // When the rows are replaced, the model is rebuilt, the automatic columns are sized now or
    // when next shown, and the current row is selected again.
    connect(source, &db::DataSource::rowsChanged, this, [this, resizeWhenShown] {
        m_model->reset();
        resizeWhenShown();
        syncFromDataSet();
    });
    // Only the indicator's two rows are repainted, then the selection follows.
    connect(source, &db::DataSource::currentChanged, this, [this] {
        m_model->currentMoved();
        syncFromDataSet();
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // A change made by syncFromDataSet, or a cleared index, is not sent back to the
                // data set.
                if (m_syncing || !current.isValid())
                    return;
                m_source->dataSet()->moveTo(current.row());
                // rowPicked fires only when the row changes, not on a move between columns of the
                // same row.
                if (current.row() != previous.row())
                    emit rowPicked();
            });
    resizeAutomatic();
    syncFromDataSet();
}

void DBGrid::setCellColorHook(CellColorHook hook)
{
    m_hook = std::move(hook);
    // Repaints every cell with the new colours.
    viewport()->update();
}

bool DBGrid::fillCell(QPainter *painter, QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_hook)
        return false;
    // The hook is told whether the cell lies in the data set's current row. An invalid colour from
    // the hook leaves the cell to the normal painting.
    const bool selectedRow = index.row() == m_source->dataSet()->currentRow();
    const QColor fill = m_hook(index.row(), index.column(), selectedRow);
    if (!fill.isValid())
        return false;
    painter->fillRect(option.rect, fill);
    // With the fill drawn, the selected and focus states are dropped, so the default painting
    // draws only the text over it and no selection highlight.
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    return true;
}

void DBGrid::setRowSelect(bool rowSelect)
{
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DBGrid::setColumnsMovable(bool movable)
{
    horizontalHeader()->setSectionsMovable(movable);
    // Movable columns can also be resized by the user; otherwise the widths stay as set.
    horizontalHeader()->setSectionResizeMode(movable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

QString DBGrid::cellText(int row, int column) const { return m_model->text(row, column); }

int DBGrid::ownWidth(int column) const
{
    // The configured width, widened to what the header title needs; for an automatic column (width
    // 0 or less) this is the header's hint alone.
    return qMax(m_widths.at(column), horizontalHeader()->sectionSizeHint(column));
}

void DBGrid::fitColumns()
{
    for (int i = 0; i < m_widths.size(); ++i) {
        // Fixed columns are set again, since a new font can change the header's hint.
        if (m_widths.at(i) > 0)
            setColumnWidth(i, ownWidth(i));
    }
    shareFreeWidth();
}

void DBGrid::setGrowingColumns(QList<GrowingColumn> columns)
{
    m_growing = std::move(columns);
    // Before the first show, the sharing waits for fitColumns in showEvent.
    if (m_fitted)
        shareFreeWidth();
}

void DBGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // The page that made the grid may have set its fonts after making it.
    if (!m_fitted) {
        m_fitted = true;
        fitColumns();
    }
}

void DBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (m_fitted)
        shareFreeWidth();
}

void DBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // A new font changes text widths, so every column is fitted again.
    if (event->type() == QEvent::FontChange && m_fitted)
        fitColumns();
}

void DBGrid::shareFreeWidth()
{
    if (m_growing.isEmpty())
        return;
    for (const GrowingColumn &growing : m_growing)
        setColumnWidth(growing.column, ownWidth(growing.column));
    // The room for the columns: the viewport without the vertical scroll bar
    // where the rows need it.
    const QSize room = maximumViewportSize();
    // A scroll bar is counted only when the total height of the rows exceeds the room's height.
    const bool scrolls = verticalHeader()->length() > room.height();
    // For example, a room 600 wide with overflowing rows, a 17-pixel scroll bar and columns of 500
    // in all leaves 600 − 17 − 500 = 83 pixels free.
    int free = room.width() - (scrolls ? verticalScrollBar()->sizeHint().width() : 0) - horizontalHeader()->length();
    // Padding around a cell's text, taken from the style's focus-frame margin: a margin of 2 gives
    // 2 × 3 + 2 = 8.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    for (const GrowingColumn &growing : m_growing) {
        if (free <= 0)
            break;
        int wanted = free;
        // A column with widest texts takes only what its widest text plus margins needs beyond its
        // current width; a column without them takes all that is left. Earlier columns in the list
        // are served first: with 83 free and a need of 30, 53 remain for the next.
        if (!growing.widestTexts.isEmpty()) {
            const QFontMetrics metrics(font());
            int widest = 0;
            for (const QString &text : growing.widestTexts)
                widest = qMax(widest, metrics.horizontalAdvance(text) + margins);
            wanted = qMin(free, widest - columnWidth(growing.column));
        }
        if (wanted > 0) {
            setColumnWidth(growing.column, columnWidth(growing.column) + wanted);
            free -= wanted;
        }
    }
}

void DBGrid::syncFromDataSet()
{
    const int row = m_source->dataSet()->currentRow();
    // Set while the selection is moved here, so the view's currentChanged handler leaves the data
    // set alone.
    m_syncing = true;
    if (row < 0) {
        selectionModel()->clearSelection();
    } else {
        // Keeps the column the user was in, or column 0 when there is none.
        const int column = qMax(0, currentIndex().column());
        const QModelIndex index = m_model->index(row, column);
        // In row mode the whole row is selected. In cell mode the flag adds nothing, and the line
        // below selects the cell alone.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     (selectionBehavior() == SelectRows
                                                          ? QItemSelectionModel::Rows
                                                          : QItemSelectionModel::NoUpdate));
        if (selectionBehavior() != SelectRows)
            selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    m_syncing = false;
    // Repaints so that hook colours which depend on the current row follow it.
    viewport()->update();
}

DBNavigator::DBNavigator(db::DataSource *source, QWidget *parent) : QWidget(parent), m_source(source)
{
    // Never shown: the widget works only through its four moves, each forwarded to the data set.
    hide();
}

void DBNavigator::first() { m_source->dataSet()->first(); }
void DBNavigator::prior() { m_source->dataSet()->prior(); }
void DBNavigator::next() { m_source->dataSet()->next(); }
void DBNavigator::last() { m_source->dataSet()->last(); }
