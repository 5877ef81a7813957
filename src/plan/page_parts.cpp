/*
 * Small builders that each create one child widget, give it its name, font, geometry or behaviour,
 * and return it so the view builders can keep the pointer in Widgets. Each widget gets the given
 * view as its Qt parent and is deleted with it.
 */
#include "plan/page_parts.h"

#include "app/form1.h"
#include "plan/page.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace plan {

QWidget *addView(TForm1 &form, const char *name)
{
    // Views appear in the stack in the order the builders call this.
    auto *view = new QWidget(form.planPage->stack);
    view->setObjectName(QString::fromLatin1(name));
    form.planPage->stack->addWidget(view);
    return view;
}

QLabel *label(QWidget *parent, const QString &text, int x, int y, int pixels, bool bold)
{
    auto *created = new QLabel(text, parent);
    created->setFont(sizedFont(created, pixels, bold));
    created->move(x, y);
    // Resizing comes after the font is set, so the label fits the chosen size.
    created->adjustSize();
    return created;
}

QLabel *note(QWidget *parent, const QString &text, const QRect &box, int pixels)
{
    auto *created = new QLabel(text, parent);
    created->setFont(sizedFont(created, pixels, false));
    created->setWordWrap(true);
    created->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    created->setGeometry(box);
    return created;
}

QLineEdit *field(QWidget *parent, const char *name, const QRect &box)
{
    auto *created = new QLineEdit(parent);
    if (name)
        created->setObjectName(QString::fromLatin1(name));
    created->setReadOnly(true);
    // Display-only fields stay out of the tab order.
    created->setFocusPolicy(Qt::NoFocus);
    created->setAlignment(Qt::AlignCenter);
    created->setGeometry(box);
    return created;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &box)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(QString::fromLatin1(name));
    created->setGeometry(box);
    return created;
}

QFrame *titledBox(QWidget *parent, const QString &title, const QRect &box)
{
    QFrame *frame = makeFramedBox(parent, box);
    // The frame is lowered so widgets created before it are not hidden behind it. The title label
    // is created afterwards, so it sits above the frame.
    frame->lower();
    label(parent, title, box.x() + 10, box.y() + 4, 18, true);
    return frame;
}

} // namespace plan
