// Small boxes the history, points and usage pages share.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

class DBGrid;
struct GridColumn;
namespace db {
class DataSource;
}
class QLineEdit;
class QWidget;

namespace exportparts {

// A small box that only shows a colour; nothing reads it.
QLineEdit *colourSwatch(const QColor &colour, QWidget *parent, const char *name);

// A grid with its object name.
DBGrid *makeGrid(db::DataSource *source, const QList<GridColumn> &columns, QWidget *parent, const char *name);

} // namespace exportparts
