// The menu page's selection column: nine panels down the left part of the
// page, each with a bold caption, its choices and a "選択実行" button.
#include "app/form1.h"

#include "db/schema.h"
#include "selection/column_widgets.h"
#include "selection/handlers.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QLayout>
#include <QRadioButton>

namespace {

// The left edge of each filter panel's status group, and so also the limit the wrong-answer note
// must end before; both uses read this one value.
const int kStatusGroupLeft = 295;
const QString kWrongNote = QStringLiteral("※最後の解答で間違えている問題");
// The order matches selection::Status (0 unanswered, 1 last answer wrong, 2 checked, 3 all) and
// each filter's four statements in statements.cpp, so the items cannot be reordered here alone.
const QStringList kStatusItems = {QStringLiteral("未解答の問題"), QStringLiteral("間違えている問題※"),
                                  QStringLiteral("チェックした問題"), QStringLiteral("全ての問題")};

QFrame *makePanel(QWidget *page, const char *name, int x, int y, int width, int height)
{
    auto *panel = new QFrame(page);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(x, y, width, height);
    return panel;
}

// A caption of fixed size whose text wraps over several lines.
QLabel *makeWrappedCaption(QFrame *panel, const char *name, const QString &text, int x, int y, int width, int height)
{
    // Its size comes only from the geometry below, so the width each caller chooses sets where the
    // text breaks.
    auto *label = new selection::WrappedCaption(text, panel);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(boldFont(label));
    label->setGeometry(x, y, width, height);
    return label;
}

// The blue note under a filter panel's caption; it ends before the status
// group's frame, which stands at kStatusGroupLeft.
QLabel *makeWrongNote(QFrame *panel, const char *name, int x, int y)
{
    QLabel *label = makeBlueLabel(panel, kWrongNote, x, y, name);
    // The width passed is kStatusGroupLeft - x - 2. With x = 7, as every filter panel uses, that
    // is 295 - 7 - 2 = 286, leaving a 2-pixel gap before the group.
    selection::fitLabel(label, kStatusGroupLeft - x - 2);
    return label;
}

// A radio group without caption whose frame reaches above (and below) the
// panel; its items share the part of the panel's height that can be seen.
RadioGroup *makeRadioGroup(QFrame *panel, const char *name, const QStringList &items, int columns, int x, int y,
                           int width, int height)
{
    auto *group = new RadioGroup(items, columns, panel);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(x, y, width, height);
    // Any part of the group outside the panel is clipped, so the margins push the items into the
    // visible strip. rgpAll at y -18 and height 120 in a 100-high panel gives hiddenAbove 18 and
    // hiddenBelow -18 + 120 - 100 = 2, so a top margin of 19 and a bottom margin of 2 plus the
    // frame width.
    const int hiddenAbove = qMax(0, -y);
    const int hiddenBelow = qMax(0, y + height - panel->height());
    group->layout()->setContentsMargins(4, hiddenAbove + 1, 2, hiddenBelow + panel->frameWidth());
    // The Ignored vertical policy lets the layout shrink the buttons below their size hint, so
    // they share the visible height instead of reaching past it.
    for (QRadioButton *button : group->findChildren<QRadioButton *>())
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    selection::fitRadioGroup(group);
    return group;
}

// A drop-down list of fixed items with nothing picked at start.
QComboBox *makeList(QFrame *panel, const char *name, const QStringList &items, int visibleItems,
                    const QString &hint, int x, int y)
{
    auto *box = new QComboBox(panel);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    box->addItems(items);
    // Index -1 leaves no item picked and currentText empty until the user chooses one.
    box->setCurrentIndex(-1);
    // A list popup (not a menu placed over the box), so the number of visible
    // items holds in every style.
    box->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    box->setMaxVisibleItems(visibleItems);
    box->setToolTip(hint);
    // The same 273 × 32 box at x 16 as the search edit in addFilterPanel, so the value controls
    // line up across the panels.
    box->setGeometry(x, y, 273, 32);
    selection::keepChosenItemWhole(box);
    return box;
}

QPushButton *makeRunButton(QFrame *panel, const char *name, int x, int y, TForm1 *form, void (TForm1::*handler)())
{
    auto *button = new QPushButton(QStringLiteral("選択実行"), panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, 98, 60);
    // The form is the receiver, so Qt drops the connection when the form is destroyed; handler can
    // be any TForm1 member that takes no arguments.
    QObject::connect(button, &QPushButton::clicked, form, handler);
    return button;
}

// Chains the keyboard order through widgets and the items of radio groups.
void chainTabOrder(const QList<QWidget *> &widgets)
{
    // Each radio group is replaced by its buttons, in findChildren order, so focus steps through
    // every item rather than stopping on the group frame.
    QList<QWidget *> stops;
    for (QWidget *widget : widgets) {
        if (auto *group = qobject_cast<RadioGroup *>(widget)) {
            for (QRadioButton *button : group->findChildren<QRadioButton *>())
                stops.append(button);
        } else {
            stops.append(widget);
        }
    }
    for (int i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

// A filter panel across the top part of the column, 100 high.
void addFilterPanel(TForm1 &form, const selection::FilterPanel &layout)
{
    // The tops in kFilterPanels run 37, 137, 237, 337 and 437, so the 100-high panels touch and
    // the last one ends at 537, where Panel12 begins.
    QFrame *panel = makePanel(form.TabSheet1, layout.panel.name, 0, layout.panel.top, 618, 100);
    makeBoldLabel(panel, QString::fromUtf8(layout.captionText), 13, layout.caption.top, layout.caption.name);
    const selection::FilterValue &value = layout.value;
    // value.list and value.text are pointers to TForm1 members, and the one that is set receives
    // the new control. For Filter::All both are empty, so that panel has no value control.
    if (value.list) {
        form.*value.list = makeList(panel, value.place.name, value.items(), value.visibleItems,
                                    QString::fromUtf8(value.hint), 16, value.place.top);
    } else if (value.text) {
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(QString::fromLatin1(value.place.name));
        edit->setToolTip(QString::fromUtf8(value.hint));
        edit->setGeometry(16, value.place.top, 273, 32);
        form.*value.text = edit;
    }
    makeWrongNote(panel, layout.note.name, 7, layout.note.top);
    // One column of 202 × 120 at a negative top, taller than the 100-high panel, so
    // makeRadioGroup's margins keep all four items in view.
    form.*layout.statusGroup = makeRadioGroup(panel, layout.status.name, kStatusItems, 1, kStatusGroupLeft,
                                            layout.status.top, 202, 120);
    // Stored through the entry's member pointer and wired to the entry's handler; x 506 is shared
    // with most run buttons of the lower panels.
    form.*layout.runButton = makeRunButton(panel, layout.button.name, 506, layout.button.top, &form, layout.handler);
}

} // namespace

namespace selection {

// One entry per filter, from top to bottom. Each gives the object names and tops, the caption
// text, the value control, and the TForm1 members and click handler that addFilterPanel fills in.
const FilterPanel kFilterPanels[5] = {
    {Filter::All, {"Panel2", 37}, {"Label13", 8}, "全てから問題選択", {}, {"Label6", 68}, {"rgpAll", -18},
     {"Button8", 22}, &TForm1::rgpAll, &TForm1::Button8, &TForm1::Button8Click},
    {Filter::MajorCategory, {"Panel5", 137}, {"Label16", 3}, "大分類から問題選択",
     {&TForm1::cbxCategorySelect, nullptr, {"cbxCategorySelect", 30}, &db::majorCategories, 9,
      "プルダウンで大分類を選択してください", "大分類が選択されていません"},
     {"Label18", 67}, {"rgpExamCate", -19}, {"Button6", 20}, &TForm1::rgpExamCate, &TForm1::Button6,
     &TForm1::Button6Click},
    {Filter::MiddleCategory, {"Panel4", 237}, {"Label15", 4}, "中分類から問題選択",
     {&TForm1::cbxCategorySelect2, nullptr, {"cbxCategorySelect2", 33}, &db::middleCategories, 23,
      "プルダウンで中分類を選択してください", "中分類が選択されていません"},
     {"Label20", 69}, {"rgpCategory", -19}, {"Button10", 21}, &TForm1::rgpCategory, &TForm1::Button10,
     &TForm1::Button10Click},
    {Filter::Exam, {"Panel3", 337}, {"Label14", 3}, "試験から問題選択",
     {&TForm1::cbxExamSelect2, nullptr, {"cbxExamSelect2", 33}, &db::examNames, 8,
      "プルダウンで試験を選択してください", "試験が選択されていません"},
     {"Label21", 68}, {"rgpExam", -19}, {"Button9", 20}, &TForm1::rgpExam, &TForm1::Button9, &TForm1::Button9Click},
    {Filter::QuestionText, {"Panel6", 437}, {"Label105", 4}, "問題文の文字列から選択",
     {nullptr, &TForm1::edtQuestChar, {"edtQuestChar", 32}, nullptr, 0, "検索する文字列を入力してください",
      "検索する文字列が入力されていません"},
     {"Label106", 68}, {"rgpQuestChar", -18}, {"Button19", 19}, &TForm1::rgpQuestChar, &TForm1::Button19,
     &TForm1::Button19Click},
};

} // namespace selection

// Builds the nine panels from top to bottom on TabSheet1 and assigns each control to its TForm1
// member; only then does it set the tab order, since chainTabOrder needs every member filled.
void TForm1::buildSelectionColumn()
{
    QWidget *page = TabSheet1;

    for (const selection::FilterPanel &layout : selection::kFilterPanels)
        addFilterPanel(*this, layout);

    // The four lower panels stack at 537 + 80 = 617, 619 + 82 = 701, 702 + 85 = 787 and 788 + 99 =
    // 887, each starting a pixel or two below the one before.
    QFrame *panel12 = makePanel(page, "Panel12", 0, 537, 618, 80);
    // Five characters a line, so that the caption takes two lines.
    makeWrappedCaption(panel12, "Label152", QStringLiteral("ランダムに問題選択"), 16, 18, 100, 48);
    // Its frame ends where rgpRand's begins.
    rgpAllM1 = makeRadioGroup(panel12, "rgpAllM1",
                              {QStringLiteral("全て"), QStringLiteral("間違い1回以上"), QStringLiteral("未解答")}, 1,
                              129, -13, 166, 89);
    // Two columns for four items; at y -12 and height 88 in an 80-high panel, 12 pixels are hidden
    // above and none below.
    rgpRand = makeRadioGroup(panel12, "rgpRand",
                             {QStringLiteral("25問"), QStringLiteral("50問"), QStringLiteral("75問"),
                              QStringLiteral("100問")},
                             2, 295, -12, 202, 88);
    Button32 = makeRunButton(panel12, "Button32", 506, 11, this, &TForm1::Button32Click);

    QFrame *panel9 = makePanel(page, "Panel9", 1, 619, 617, 82);
    makeWrappedCaption(panel9, "Label74", QStringLiteral("最後の解答で間違えている日から問題選択"), 12, 4, 156, 77);
    // The six items follow mistakeDayStatement's indexes 0 to 5, from today to fifteen days or
    // more.
    rgpMistake = makeRadioGroup(panel9, "rgpMistake",
                                {QStringLiteral("  0日前（今日）"), QStringLiteral("  1日前（昨日）"),
                                 QStringLiteral("  2日前（おととい）"), QStringLiteral("  7日前～3日前"),
                                 QStringLiteral("14日前～8日前"), QStringLiteral("15日以上前")},
                                2, 159, -17, 338, 94);
    Button7 = makeRunButton(panel9, "Button7", 505, 11, this, &TForm1::Button7Click);

    QFrame *panel10 = makePanel(page, "Panel10", 0, 702, 618, 85);
    makeWrappedCaption(panel10, "Label85", QStringLiteral("全解答履歴の問題別正解率から選択"), 13, 5, 156, 73);
    rgpCRate = makeRadioGroup(panel10, "rgpCRate",
                              {QStringLiteral("   0%"), QStringLiteral("   1%～19%"), QStringLiteral(" 20%～39%"),
                               QStringLiteral(" 40%～59%"), QStringLiteral(" 60%～79%"), QStringLiteral(" 80%～100%")},
                              2, 160, -18, 338, 98);
    Button18 = makeRunButton(panel10, "Button18", 506, 13, this, &TForm1::Button18Click);

    QFrame *panel11 = makePanel(page, "Panel11", 0, 788, 618, 99);
    makeWrappedCaption(panel11, "Label73", QStringLiteral("全解答履歴の間違い、正解の回数から選択"), 11, 10, 142, 84);
    // Its frame ends where rgpCount's begins.
    rgpCorM = makeRadioGroup(panel11, "rgpCorM", {QStringLiteral("間違い"), QStringLiteral("正解")}, 1, 160, -16, 125,
                             110);
    // Eight items: indexes 0 to 6 mean exactly 1 to 7 times and index 7 means 8 or more, as
    // answerCountStatement reads them. 160 + 125 puts rgpCorM's right edge at 285, this group's
    // left edge.
    rgpCount = makeRadioGroup(panel11, "rgpCount",
                              {QStringLiteral("1回"), QStringLiteral("2回"), QStringLiteral("3回"), QStringLiteral("4回"),
                               QStringLiteral("5回"), QStringLiteral("6回"), QStringLiteral("7回"),
                               QStringLiteral("8回以上")},
                              2, 285, -18, 212, 112);
    Button28 = makeRunButton(panel11, "Button28", 506, 20, this, &TForm1::Button28Click);

    // Runs top to bottom and, within each panel, value control, then choice groups, then the run
    // button; rgpAll has no value control before it.
    chainTabOrder({rgpAll, Button8, cbxCategorySelect, rgpExamCate, Button6, cbxCategorySelect2, rgpCategory, Button10,
                   cbxExamSelect2, rgpExam, Button9, edtQuestChar, rgpQuestChar, Button19, rgpAllM1, rgpRand,
                   Button32, rgpMistake, Button7, rgpCRate, Button18, rgpCorM, rgpCount, Button28});
}
