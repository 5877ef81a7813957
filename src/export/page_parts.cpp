#include "export/page_parts.h"

#include "app/dbcontrols.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace exportparts {

QLabel *plainLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel *boldLabel(const QString &text, QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(text, parent, name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel *noteLabel(const QString &text, QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(text, parent, name);
    setTextColour(label, QColor(0, 0, 255));
    return label;
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLineEdit *colourSwatch(const QColor &colour, QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedSize(28, 28);
    QPalette palette = box->palette();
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
