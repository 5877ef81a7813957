// Small labels and boxes the history, points and usage pages share.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

class DBGrid;
struct GridColumn;
namespace db {
class DataSource;
}
class QLabel;
class QLineEdit;
class QWidget;

namespace exportparts {

// A label in the window font; name is its object name when given.
QLabel *plainLabel(const QString &text, QWidget *parent, const char *name = nullptr);
// A bold title.
QLabel *boldLabel(const QString &text, QWidget *parent, const char *name = nullptr);
// A blue note.
QLabel *noteLabel(const QString &text, QWidget *parent, const char *name = nullptr);
// Text in a colour of its own, bold or not.
void setTextColour(QLabel *label, const QColor &colour);
// A small box that only shows a colour; nothing reads it.
QLineEdit *colourSwatch(const QColor &colour, QWidget *parent, const char *name);

// A grid with its object name.
DBGrid *makeGrid(db::DataSource *source, const QList<GridColumn> &columns, QWidget *parent, const char *name);

} // namespace exportparts
