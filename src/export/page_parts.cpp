/*
 * Builds small widgets for the export pages. colourSwatch gives a read-only, unfocusable 28-pixel
 * box that shows a colour, and makeGrid gives a data grid carrying an object name.
 */
#include "export/page_parts.h"

#include "app/dbcontrols.h"

#include <QHeaderView>
#include <QLineEdit>

namespace exportparts {

QLineEdit *colourSwatch(const QColor &colour, QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedSize(28, 28);
    QPalette palette = box->palette();
    // The Base role is the line edit's background, so the box shows the colour across its whole
    // face.
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
    return box;
}

DBGrid *makeGrid(db::DataSource *source, const QList<GridColumn> &columns, QWidget *parent, const char *name)
{
    auto *grid = new DBGrid(source, columns, parent);
    grid->setObjectName(QString::fromLatin1(name));
    return grid;
}

} // namespace exportparts
