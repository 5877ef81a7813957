// The menu page's selection column as the user sees it: panels, captions,
// choices, lists, buttons, hints and keyboard order, and no text cut off or
// covered in the window font.
#include "support/testsupport.h"

#include "db/schema.h"
#include "selection/column_widgets.h"

#include <QAbstractItemView>
#include <QRadioButton>
#include <QtTest>

namespace {

// Expected layout of one panel in the selection column. The geometry is relative to TabSheet1, and
// caption and note are object names of QLabel children found anywhere under the panel.
struct PanelSpec
{
    const char *name;
    QRect geometry;
    const char *caption;
    const char *captionText;
    const char *note; // null: no note
};

// Panels from top to bottom. Each one starts at or just below the bottom of the one before; for
// example, 37 + 100 = 137. Only the first five panels carry the blue note label.
const PanelSpec kPanels[] = {
    {"Panel2", {0, 37, 618, 100}, "Label13", "全てから問題選択", "Label6"},
    {"Panel5", {0, 137, 618, 100}, "Label16", "大分類から問題選択", "Label18"},
    {"Panel4", {0, 237, 618, 100}, "Label15", "中分類から問題選択", "Label20"},
    {"Panel3", {0, 337, 618, 100}, "Label14", "試験から問題選択", "Label21"},
    {"Panel6", {0, 437, 618, 100}, "Label105", "問題文の文字列から選択", "Label106"},
    {"Panel12", {0, 537, 618, 80}, "Label152", "ランダムに問題選択", nullptr},
    {"Panel9", {1, 619, 617, 82}, "Label74", "最後の解答で間違えている日から問題選択", nullptr},
    {"Panel10", {0, 702, 618, 85}, "Label85", "全解答履歴の問題別正解率から選択", nullptr},
    {"Panel11", {0, 788, 618, 99}, "Label73", "全解答履歴の間違い、正解の回数から選択", nullptr},
};

// Expected radio group. The position is the group's pos() in its parent, so the negative y values
// put its top above the parent's origin. Columns is how many columns its items fill.
struct GroupSpec
{
    const char *name;
    QPoint position;
    int columns;
    QStringList items;
};

// The eleven groups in the column's order. The first five share the same four answer-status
// choices.
QList<GroupSpec> groupSpecs()
{
    const QStringList status = {QStringLiteral("未解答の問題"), QStringLiteral("間違えている問題※"),
                                QStringLiteral("チェックした問題"), QStringLiteral("全ての問題")};
    return {
        {"rgpAll", {295, -18}, 1, status},
        {"rgpExamCate", {295, -19}, 1, status},
        {"rgpCategory", {295, -19}, 1, status},
        {"rgpExam", {295, -19}, 1, status},
        {"rgpQuestChar", {295, -18}, 1, status},
        {"rgpAllM1", {129, -13}, 1, {QStringLiteral("全て"), QStringLiteral("間違い1回以上"), QStringLiteral("未解答")}},
        {"rgpRand", {295, -12}, 2, {QStringLiteral("25問"), QStringLiteral("50問"), QStringLiteral("75問"), QStringLiteral("100問")}},
        {"rgpMistake", {159, -17}, 2,
         {QStringLiteral("  0日前（今日）"), QStringLiteral("  1日前（昨日）"), QStringLiteral("  2日前（おととい）"),
          QStringLiteral("  7日前～3日前"), QStringLiteral("14日前～8日前"), QStringLiteral("15日以上前")}},
        {"rgpCRate", {160, -18}, 2,
         {QStringLiteral("   0%"), QStringLiteral("   1%～19%"), QStringLiteral(" 20%～39%"), QStringLiteral(" 40%～59%"),
          QStringLiteral(" 60%～79%"), QStringLiteral(" 80%～100%")}},
        {"rgpCorM", {160, -16}, 1, {QStringLiteral("間違い"), QStringLiteral("正解")}},
        {"rgpCount", {285, -18}, 2,
         {QStringLiteral("1回"), QStringLiteral("2回"), QStringLiteral("3回"), QStringLiteral("4回"), QStringLiteral("5回"),
          QStringLiteral("6回"), QStringLiteral("7回"), QStringLiteral("8回以上")}},
    };
}

// The part of a child of a panel that shows: the lines of a wrapped caption,
// the ink of a one-line label's text (sized to it, so its baseline lies one
// ascent below its top), the visible part of anything else.
QRect shownRect(QWidget *child, const QWidget *panel)
{
    // A wrapped caption counts by the width and height its own text needs, taken from its
    // position. Its widget size is not used, so spare room in the widget never counts as covering
    // a neighbour. This test comes before the QLabel branch.
    if (auto *caption = qobject_cast<selection::WrappedCaption *>(child))
        return QRect(caption->pos(), QSize(caption->textWidth(), caption->neededHeight()));
    if (auto *label = qobject_cast<QLabel *>(child)) {
        const QFontMetrics metrics(label->font());
        // tightBoundingRect is measured from the baseline, with negative y above it. Moving it
        // down by one ascent places the ink where a label that is exactly as tall as its text
        // draws it.
        return metrics.tightBoundingRect(label->text()).translated(label->x(), label->y() + metrics.ascent());
    }
    // Anything else counts only where it overlaps the panel's contents rect, so a part outside the
    // panel or under its frame is ignored.
    return child->geometry() & panel->contentsRect();
}

} // namespace

// All test functions share one shown window, built once in initTestCase, so each test sees the
// state left by the ones before it.
class TestSelectionColumn : public QObject
{
    Q_OBJECT

    std::unique_ptr<ts::Fixture> m_fixture;
    std::unique_ptr<ts::Window> m_window;

    // Searches all of TabSheet1's descendants by object name. When nothing is found it logs the
    // name and returns null, so the caller's QVERIFY fails with the missing name in the log.
    template <typename T>
    T *find(const char *name) const
    {
        T *widget = m_window->form->TabSheet1->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qWarning("no widget %s", name);
        return widget;
    }

private slots:
    // A one-question bank is enough for layout checks. The window is shown and the test waits
    // until it is exposed, so geometry and font metrics come from a laid-out window.
    void initTestCase()
    {
        m_fixture = std::make_unique<ts::Fixture>(QList<ts::Question>{ts::question(1)});
        m_window = std::make_unique<ts::Window>(*m_fixture);
        m_window->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window->form.get()));
    }

    void cleanupTestCase()
    {
        // Destroyed in reverse order of creation, because the window was built from the fixture.
        m_window.reset();
        m_fixture.reset();
    }

    // Checks that each panel is a direct child of TabSheet1 at its exact geometry with a bold
    // caption. A panel with a note must show the shared note text in pure blue.
    void panelsCaptionsAndNotes()
    {
        for (const PanelSpec &expected : kPanels) {
            auto *panel = find<QWidget>(expected.name);
            QVERIFY(panel);
            QCOMPARE(panel->parentWidget(), m_window->form->TabSheet1);
            QCOMPARE(panel->geometry(), expected.geometry);
            auto *caption = panel->findChild<QLabel *>(QString::fromLatin1(expected.caption));
            QVERIFY(caption);
            QCOMPARE(caption->text(), QString::fromUtf8(expected.captionText));
            QVERIFY(caption->font().bold());
            if (expected.note) {
                auto *note = panel->findChild<QLabel *>(QString::fromLatin1(expected.note));
                QVERIFY(note);
                QCOMPARE(note->text(), QStringLiteral("※最後の解答で間違えている問題"));
                QCOMPARE(note->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            }
        }
    }

    // Checks each group's position, its items in order, that the first item is selected at start,
    // and how its buttons are laid out in columns.
    void radioGroupsHaveTheirItemsInColumnsAndStartOnTheFirst()
    {
        for (const GroupSpec &expected : groupSpecs()) {
            auto *group = find<RadioGroup>(expected.name);
            QVERIFY(group);
            QCOMPARE(group->pos(), expected.position);
            QCOMPARE(group->count(), expected.items.size());
            for (int i = 0; i < expected.items.size(); ++i)
                QCOMPARE(group->itemText(i), expected.items.at(i));
            QCOMPARE(group->itemIndex(), 0);
            // Columns are filled top to bottom, then left to right.
            const QList<QRadioButton *> buttons = group->findChildren<QRadioButton *>();
            // Ceiling division. For example, rgpMistake gives (6 + 2 - 1) / 2 = 3 items per
            // column, rgpCount gives 4, and rgpCorM with one column gives 2.
            const int perColumn = (expected.items.size() + expected.columns - 1) / expected.columns;
            // Each button is compared with the one before it, in the order findChildren returns
            // them, which the test takes as item order.
            for (int i = 1; i < buttons.size(); ++i) {
                const QRect before = buttons.at(i - 1)->geometry();
                const QRect here = buttons.at(i)->geometry();
                // At each multiple of perColumn a new column starts to the right of the previous
                // button. For rgpMistake, i = 3 puts "7日前～3日前" at the top of the second column.
                // Every other button sits in the same column, lower down.
                if (i % perColumn == 0) {
                    QVERIFY2(here.left() > before.right(), expected.name);
                } else {
                    QCOMPARE(here.left(), before.left());
                    QVERIFY2(here.top() > before.top(), expected.name);
                }
            }
        }
        // A spot check on rgpRand with two items per column, written out by hand.
        auto *rand = find<RadioGroup>("rgpRand");
        const auto at = [&](int i) { return rand->findChildren<QRadioButton *>().at(i)->geometry(); };
        QCOMPARE(at(1).left(), at(0).left());  // "50問" under "25問"
        QVERIFY(at(2).left() > at(0).right()); // "75問" in the second column
    }

    void listsEditAndButtons()
    {
        // For each list: the box, the items it must hold in order, its maxVisibleItems and its
        // tooltip.
        const struct
        {
            QComboBox *box;
            QStringList items;
            int visible;
            const char *hint;
        } lists[] = {
            {m_window->form->cbxCategorySelect, db::majorCategories(), 9, "プルダウンで大分類を選択してください"},
            {m_window->form->cbxCategorySelect2, db::middleCategories(), 23, "プルダウンで中分類を選択してください"},
            {m_window->form->cbxExamSelect2, db::examNames(), 8, "プルダウンで試験を選択してください"},
        };
        // These pin the sizes of the db lists. With 9 and 23 entries the first two lists show
        // every item without scrolling, while the 33 exam names scroll past 8.
        QCOMPARE(db::majorCategories().size(), 9);
        QCOMPARE(db::middleCategories().size(), 23);
        QCOMPARE(db::examNames().size(), 33);
        for (const auto &list : lists) {
            QVERIFY(!list.box->isEditable());
            QCOMPARE(list.box->count(), list.items.size());
            for (int i = 0; i < list.items.size(); ++i)
                QCOMPARE(list.box->itemText(i), list.items.at(i));
            // Nothing is picked at start: no current index and empty text.
            QCOMPARE(list.box->currentIndex(), -1);
            QCOMPARE(list.box->currentText(), QString());
            QCOMPARE(list.box->maxVisibleItems(), list.visible);
            QCOMPARE(list.box->toolTip(), QString::fromUtf8(list.hint));
            QCOMPARE(list.box->size(), QSize(273, 32));
        }
        QCOMPARE(m_window->form->cbxCategorySelect->pos(), QPoint(16, 30));
        QCOMPARE(m_window->form->cbxCategorySelect2->pos(), QPoint(16, 33));
        QCOMPARE(m_window->form->cbxExamSelect2->pos(), QPoint(16, 33));
        QLineEdit *search = m_window->form->edtQuestChar;
        QCOMPARE(search->geometry(), QRect(16, 32, 273, 32));
        QCOMPARE(search->text(), QString());
        QCOMPARE(search->toolTip(), QStringLiteral("検索する文字列を入力してください"));

        // All nine run buttons share their caption and a 98 by 60 size; only their positions
        // differ.
        const std::pair<QPushButton *, QPoint> buttons[] = {
            {m_window->form->Button8, {506, 22}},  {m_window->form->Button6, {506, 20}},
            {m_window->form->Button10, {506, 21}}, {m_window->form->Button9, {506, 20}},
            {m_window->form->Button19, {506, 19}}, {m_window->form->Button32, {506, 11}},
            {m_window->form->Button7, {505, 11}},  {m_window->form->Button18, {506, 13}},
            {m_window->form->Button28, {506, 20}},
        };
        for (const auto &[button, position] : buttons) {
            QCOMPARE(button->text(), QStringLiteral("選択実行"));
            QCOMPARE(button->geometry(), QRect(position, QSize(98, 60)));
        }
    }

    // Item 3 of rgpAll is "全ての問題". With a one-question bank, Button8's handler puts "1" in edtRC.
    // Button6 with no major category picked only records a message. The messages are cleared so
    // later tests start from an empty list.
    void clickingAButtonRunsItsHandler()
    {
        m_window->form->rgpAll->setItemIndex(3);
        m_window->form->edtRC->clear();
        QTest::mouseClick(m_window->form->Button8, Qt::LeftButton);
        QCOMPARE(m_window->form->edtRC->text(), QStringLiteral("1"));
        QTest::mouseClick(m_window->form->Button6, Qt::LeftButton);
        QCOMPARE(m_window->dialogs.messages, QStringList{QStringLiteral("大分類が選択されていません")});
        m_window->dialogs.messages.clear();
    }

    void keyboardOrderRunsDownTheColumn()
    {
        const QList<QWidget *> expected = {
            m_window->form->rgpAll,             m_window->form->Button8,  m_window->form->cbxCategorySelect,
            m_window->form->rgpExamCate,        m_window->form->Button6,  m_window->form->cbxCategorySelect2,
            m_window->form->rgpCategory,        m_window->form->Button10, m_window->form->cbxExamSelect2,
            m_window->form->rgpExam,            m_window->form->Button9,  m_window->form->edtQuestChar,
            m_window->form->rgpQuestChar,       m_window->form->Button19, m_window->form->rgpAllM1,
            m_window->form->rgpRand,            m_window->form->Button32, m_window->form->rgpMistake,
            m_window->form->Button7,            m_window->form->rgpCRate, m_window->form->Button18,
            m_window->form->rgpCorM,            m_window->form->rgpCount, m_window->form->Button28,
        };
        // Walk the focus chain from the first item of the first group; the
        // items of a group count as the group.
        QList<QWidget *> seen;
        // The walk starts at the first button of rgpAll, the first expected stop.
        QWidget *widget = m_window->form->rgpAll->findChildren<QRadioButton *>().first();
        // Capped at 500 steps, so a focus chain that cycles without reaching every expected widget
        // still ends. It stops as soon as as many stops as expected have been seen.
        for (int steps = 0; steps < 500 && seen.size() < expected.size(); ++steps, widget = widget->nextInFocusChain()) {
            // A button whose parent is a RadioGroup stands for that group.
            QWidget *stop = qobject_cast<RadioGroup *>(widget->parentWidget()) ? widget->parentWidget() : widget;
            // Repeated steps through one group's buttons collapse into a single entry. Widgets not
            // in the expected list, such as panels and labels, are skipped.
            if (expected.contains(stop) && (seen.isEmpty() || seen.last() != stop))
                seen.append(stop);
        }
        QCOMPARE(seen, expected);
    }

    void noTextIsCutOffOrCovered()
    {
        for (const PanelSpec &expected : kPanels) {
            auto *panel = find<QFrame>(expected.name);
            QVERIFY(panel);
            // The contents rect leaves out the panel's frame, so text under the frame counts as
            // cut off.
            const QRect inside = panel->contentsRect();
            QList<QWidget *> children;
            // children() gives only direct children, so the radio buttons inside groups are not in
            // this list; their groups are.
            for (QObject *child : panel->children()) {
                if (auto *widget = qobject_cast<QWidget *>(child))
                    children.append(widget);
            }
            for (QWidget *child : children) {
                const QByteArray what = child->objectName().toUtf8();
                const QRect shown = shownRect(child, panel);
                if (qobject_cast<QLabel *>(child))
                    QVERIFY2(inside.contains(shown), what.constData());
                // A caption must fit the text it needs. Any other label must be at least as wide
                // as its size hint.
                if (auto *caption = qobject_cast<selection::WrappedCaption *>(child)) {
                    QVERIFY2(caption->neededHeight() <= caption->height(), what.constData());
                    QVERIFY2(caption->textWidth() <= caption->width(), what.constData());
                } else if (auto *label = qobject_cast<QLabel *>(child)) {
                    QVERIFY2(label->sizeHint().width() <= label->width(), what.constData());
                }
                // Every pair of children is compared in both orders, each by the part that shows.
                for (QWidget *other : children) {
                    if (other != child)
                        QVERIFY2(!shown.intersects(shownRect(other, panel)),
                                 (what + " covers " + other->objectName().toUtf8()).constData());
                }
            }
            // Every radio item shows its whole text and lies in the seen part.
            for (QRadioButton *button : panel->findChildren<QRadioButton *>()) {
                // findChildren is recursive here, so this loop reaches the buttons inside the
                // radio groups.
                const QByteArray what = button->text().toUtf8();
                QVERIFY2(button->sizeHint().width() <= button->width(), what.constData());
                const QFontMetrics metrics(button->font());
                QVERIFY2(metrics.tightBoundingRect(button->text()).height() <= button->height(), what.constData());
                // mapTo(panel, QPoint()) gives the button's top-left corner in panel coordinates,
                // so buttons nested in groups are checked against the panel's contents.
                QVERIFY2(inside.contains(QRect(button->mapTo(panel, QPoint()), button->size())), what.constData());
                // QFont::pixelSize returns -1 for a font sized in points, so this also requires a
                // pixel-sized font.
                QVERIFY2(button->font().pixelSize() >= 16, what.constData());
            }
        }
    }

    void everyListItemShowsWholeWhenChosen()
    {
        // A fresh window, so the lists of the shared one stay unpicked.
        ts::Window window(*m_fixture);
        // window-> reaches the form, as in the other tests.
        for (QComboBox *box : {window->cbxCategorySelect, window->cbxCategorySelect2, window->cbxExamSelect2}) {
            const int width = selection::comboTextWidth(box);
            for (int i = 0; i < box->count(); ++i) {
                // The box's font can change with the chosen item, so each item's width and font
                // are measured after it is chosen. The font may shrink, but never below 16 pixels.
                box->setCurrentIndex(i);
                const QByteArray what = box->currentText().toUtf8();
                QVERIFY2(QFontMetrics(box->font()).horizontalAdvance(box->currentText()) <= width, what.constData());
                QVERIFY2(box->font().pixelSize() >= 16, what.constData());
                // The drop-down list shows every item whole in the window font.
                QCOMPARE(box->view()->font().pixelSize(), 20);
                // The drop-down's minimum width must hold the widest item in column 0.
                QVERIFY2(box->view()->sizeHintForColumn(0) <= box->view()->minimumWidth(), what.constData());
            }
        }
        // Only an item too wide for the box is shown smaller.
        window->cbxCategorySelect2->setCurrentIndex(0);
        // The first middle category fits at the full 20-pixel size.
        QCOMPARE(window->cbxCategorySelect2->font().pixelSize(), 20);
    }
};

QTEST_MAIN(TestSelectionColumn)
#include "test_selection_column.moc"
