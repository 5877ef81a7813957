// The menu page's top bar: the question counts, today's date and the days
// left until the exam.
#include "app/form1.h"

#include <QHBoxLayout>

void TForm1::buildMenuTopBar()
{
    // The bar is placed at the page's top left at the window's full width and 37 pixels high, and
    // the layout below arranges its children inside it.
    Panel1 = new QWidget(TabSheet1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 1262, 37);
    keepFullWidth(Panel1);

    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(6);
    auto label = [this](const QString &text) { return new QLabel(text, Panel1); };
    // The counter is created at 0,0, but the layout moves it. Its fixed size stops the row from
    // stretching or squeezing it, so its height stays 32.
    auto counter = [this](const char *name, int width) {
        QLineEdit *edit = makeCounter(Panel1, name, 0, 0, width);
        edit->setFixedSize(width, 32);
        return edit;
    };

    row->addWidget(label(QStringLiteral("全ての問題数")));
    edtAllRC = counter("edtAllRC", 70);
    row->addWidget(edtAllRC);
    row->addSpacing(16);
    row->addWidget(label(QStringLiteral("選択問題数")));
    edtRC = counter("edtRC", 70);
    row->addWidget(edtRC);
    row->addSpacing(24);
    row->addWidget(label(QStringLiteral("今日は、")));
    // The date label starts empty and is filled with the date caption at start-up.
    Label44 = label(QString());
    Label44->setObjectName(QStringLiteral("Label44"));
    row->addWidget(Label44);
    row->addWidget(label(QStringLiteral("です。　　試験まであと")));
    edtRemainderday = counter("edtRemainderday", 70);
    // The days-left counter is the one counter shown with a font of its own and in green.
    edtRemainderday->setFont(sizedFont(edtRemainderday, 21, true));
    setTextColor(edtRemainderday, QColor(0, 128, 0));
    row->addWidget(edtRemainderday);
    row->addWidget(label(QStringLiteral("日です。")));
    // The stretch takes up the spare width, so the items stay packed at the left.
    row->addStretch(1);
}
