// Answering from the keyboard: what each key means, that a key runs the
// button it stands for on the answer page only, never while a field takes
// typing and never for a disabled button; the keys on the buttons' tooltips
// and the help page's line.
#include "test_answering_helpers.h"

#include "answering/keys.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>
#include <functional>

using answering::KeyAction;
// Registers KeyAction and Qt::KeyboardModifiers with Qt's meta-type system, so that
// QTest::addColumn and QFETCH can carry them as columns of the data-driven tests.
Q_DECLARE_METATYPE(KeyAction)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Counts the rows of the history table through the fixture's own connection, so a test sees what
// the window committed rather than what it shows; the table name needs double quotes because of
// its colon.
int historyRows(const ts::Fixture &fixture)
{
    return fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:qbrecord\"")).toInt();
}

// Returns null for a question that was never marked, which tests tell apart from the blank that
// unmarking writes.
QVariant markOf(const ts::Fixture &fixture, int id)
{
    return fixture.scalar(QStringLiteral("SELECT CKMARK FROM QBANK WHERE ID = ?"), {id});
}

// Presses a key on a widget as the keyboard does; the text is what the key
// types (a full-width digit from an input method, for one).
void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString &text = QString())
{
    // With no text, QTest takes the event text from the key code. A given text goes through
    // sendKeyEvent, so the key code and the typed character can differ, as when an input method
    // types "１" on the 1 key.
    if (text.isEmpty())
        QTest::keyClick(widget, key, modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, widget, key, text, modifiers);
}

} // namespace

// Tests the key rules in two ways: directly, through keyCommand and takesTyping, and end to end on
// a live window, where each key must run its button only on the answer page.
class TestAnswerKeys : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a key code, its modifiers, the text it types, the expected action and, for
    // Choose only, the zero-based choice. A key code of 0 means the choice must come from the text
    // alone.
    void whatEachKeyMeans_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<KeyAction>("action");
        QTest::addColumn<int>("choice");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        // The digits 1 to 4 give choices 0 to 3, so 5 and 0 fall outside the four choices and mean
        // nothing.
        QTest::newRow("1") << int(Qt::Key_1) << none << "1" << KeyAction::Choose << 0;
        QTest::newRow("4") << int(Qt::Key_4) << none << "4" << KeyAction::Choose << 3;
        QTest::newRow("5 chooses nothing") << int(Qt::Key_5) << none << "5" << KeyAction::None << -1;
        QTest::newRow("0 chooses nothing") << int(Qt::Key_0) << none << "0" << KeyAction::None << -1;
        QTest::newRow("keypad 2") << int(Qt::Key_2) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "2"
                                  << KeyAction::Choose << 1;
        // The letters a to d map like the digits, in either case: "shift D" still chooses 3.
        QTest::newRow("a") << int(Qt::Key_A) << none << "a" << KeyAction::Choose << 0;
        QTest::newRow("shift D") << int(Qt::Key_D) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "D"
                                 << KeyAction::Choose << 3;
        QTest::newRow("e chooses nothing") << int(Qt::Key_E) << none << "e" << KeyAction::None << -1;
        // With no text, the key code decides: Key_C gives choice 2.
        QTest::newRow("key code without text") << int(Qt::Key_C) << none << "" << KeyAction::Choose << 2;
        // Full-width digits and letters from an input method count like their half-width forms,
        // while "５" still falls outside.
        QTest::newRow("full-width 1") << 0 << none << "１" << KeyAction::Choose << 0;
        QTest::newRow("full-width 4 on the 4 key") << int(Qt::Key_4) << none << "４" << KeyAction::Choose << 3;
        QTest::newRow("full-width c") << 0 << none << "ｃ" << KeyAction::Choose << 2;
        QTest::newRow("full-width B") << 0 << none << "Ｂ" << KeyAction::Choose << 1;
        QTest::newRow("full-width 5") << 0 << none << "５" << KeyAction::None << -1;
        // The key code is Key_1, but the typed kana means nothing: when a text is given, it
        // decides over the key code.
        QTest::newRow("kana typed on the 1 key") << int(Qt::Key_1) << none << "ぬ" << KeyAction::None << -1;
        QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r" << KeyAction::Enter << -1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "\r"
                                      << KeyAction::Enter << -1;
        QTest::newRow("right") << int(Qt::Key_Right) << none << "" << KeyAction::Next << -1;
        QTest::newRow("left") << int(Qt::Key_Left) << none << "" << KeyAction::Prior << -1;
        QTest::newRow("Home") << int(Qt::Key_Home) << none << "" << KeyAction::First << -1;
        QTest::newRow("End on the keypad") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::KeypadModifier) << ""
                                           << KeyAction::Last << -1;
        QTest::newRow("m") << int(Qt::Key_M) << none << "m" << KeyAction::Mark << -1;
        QTest::newRow("full-width m") << 0 << none << "ｍ" << KeyAction::Mark << -1;
        // Space and Up have no action, so they keep their usual meaning for the focused widget.
        QTest::newRow("space") << int(Qt::Key_Space) << none << " " << KeyAction::None << -1;
        QTest::newRow("up") << int(Qt::Key_Up) << none << "" << KeyAction::None << -1;
        // Ctrl, Alt or Meta turns any key into None, which leaves a button's Alt accelerator to
        // the buttons. Shift and the keypad modifier do not.
        QTest::newRow("Ctrl 1") << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::ControlModifier) << "1"
                                << KeyAction::None << -1;
        QTest::newRow("Alt D (a button's accelerator)") << int(Qt::Key_D) << Qt::KeyboardModifiers(Qt::AltModifier)
                                                        << "d" << KeyAction::None << -1;
        QTest::newRow("Ctrl Right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier) << ""
                                    << KeyAction::None << -1;
        QTest::newRow("Meta M") << int(Qt::Key_M) << Qt::KeyboardModifiers(Qt::MetaModifier) << "m" << KeyAction::None
                                << -1;
    }

    // The choice is compared only for Choose rows, because for other actions its value is not part
    // of the rule.
    void whatEachKeyMeans()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(KeyAction, action);
        QFETCH(int, choice);
        const answering::KeyCommand command = answering::keyCommand(key, modifiers, text);
        QCOMPARE(command.action, action);
        if (action == KeyAction::Choose)
            QCOMPARE(command.choice, choice);
    }

    // A table of widgets and whether takesTyping must report them. Read-only turns an editor off,
    // and a non-editable combo box or a button never takes typing.
    void fieldsThatTakeTyping()
    {
        QWidget parent;
        // Generic, because QLineEdit, QPlainTextEdit and QSpinBox each have their own setReadOnly.
        // It returns the same pointer so the widget can be built inline in the table.
        auto readOnly = [](auto *widget) {
            widget->setReadOnly(true);
            return widget;
        };
        // Built before the table because setEditable returns nothing and so cannot be chained
        // inside an initializer.
        auto *editableCombo = new QComboBox(&parent);
        editableCombo->setEditable(true);
        // Every widget has parent as its parent, so all of them are destroyed with it when the
        // test ends.
        const std::pair<QWidget *, bool> cases[] = {
            {new QLineEdit(&parent), true},
            {readOnly(new QLineEdit(&parent)), false},
            {new QPlainTextEdit(&parent), true},
            {readOnly(new QPlainTextEdit(&parent)), false},
            {new QTextEdit(&parent), true},
            {new QSpinBox(&parent), true},
            {readOnly(new QSpinBox(&parent)), false},
            {new QDateEdit(&parent), true},
            {new QComboBox(&parent), false},
            {editableCombo, true},
            {new QPushButton(&parent), false},
        };
        for (const auto &[widget, typing] : cases)
            QVERIFY2(answering::takesTyping(widget) == typing, widget->metaObject()->className());
    }

    // Keys go to Button1, which takes no typing, so the page handles them. Three questions let
    // every move have somewhere to go.
    void everyKeyRunsTheButtonItStandsFor()
    {
        ts::Fixture fixture(at::questions(3));
        ts::Window window(fixture);
        window.showPage(window->TabSheet2);
        QWidget *target = window->Button1;

        // The default answer text lists ア, イ, ウ and エ, so 2 picks イ, D picks エ, keypad 3 picks ウ
        // and full-width 1 picks ア.
        press(target, Qt::Key_2);
        QCOMPARE(window->cbxAns->currentText(), QStringLiteral("イ"));
        press(target, Qt::Key_D);
        QCOMPARE(window->cbxAns->currentText(), QStringLiteral("エ"));
        press(target, Qt::Key_3, Qt::KeypadModifier);
        QCOMPARE(window->cbxAns->currentText(), QStringLiteral("ウ"));
        press(target, Qt::Key_1, Qt::NoModifier, QStringLiteral("１"));
        QCOMPARE(window->cbxAns->currentText(), QStringLiteral("ア"));

        // Enter judges; letters no longer change the judged choice.
        press(target, Qt::Key_Return);
        // ア is the default correct letter, so judging gives ○. Judging also disables Button1 and
        // writes exactly one history row at once.
        QCOMPARE(window->edtHantei->text(), QStringLiteral("○"));
        QVERIFY(!window->Button1->isEnabled());
        QCOMPARE(historyRows(fixture), 1);
        press(target, Qt::Key_2);
        QCOMPARE(window->cbxAns->currentText(), QStringLiteral("ア"));
        // Once judged, Enter goes on; without a choice it does nothing.
        press(target, Qt::Key_Enter, Qt::KeypadModifier);
        // After judging, Enter moves on, so the position counter goes from 1 to 2.
        QCOMPARE(window->edtSnow->text(), QStringLiteral("2"));
        QVERIFY(at::looksUnanswered(window));
        // Enter on the new question with nothing chosen judges nothing, writes no row and opens no
        // message dialog.
        press(target, Qt::Key_Return);
        QVERIFY(window->Button1->isEnabled());
        QCOMPARE(historyRows(fixture), 1);
        QVERIFY(window.dialogs.messages.isEmpty());

        // The moves.
        press(target, Qt::Key_Right);
        // Right and Left move by one id. End reaches the last position, 3, where Button2 is
        // disabled. Home returns to id 1 and position 1.
        QCOMPARE(window->dbeID->text(), QStringLiteral("3"));
        press(target, Qt::Key_Left);
        QCOMPARE(window->dbeID->text(), QStringLiteral("2"));
        QCOMPARE(window->edtSnow->text(), QStringLiteral("2"));
        press(target, Qt::Key_End);
        QCOMPARE(window->edtSnow->text(), QStringLiteral("3"));
        QVERIFY(!window->Button2->isEnabled());
        press(target, Qt::Key_Home);
        QCOMPARE(window->dbeID->text(), QStringLiteral("1"));
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1"));

        // M sets the mark, and removes it while it is shown.
        press(target, Qt::Key_M);
        // The first M writes ◆ to the database and shows it in the field. The second M writes a
        // blank, not null, as Button12 does.
        QCOMPARE(markOf(fixture, 1).toString(), QStringLiteral("◆"));
        QCOMPARE(window->dbeCheck->text(), QStringLiteral("◆"));
        press(target, Qt::Key_M);
        QCOMPARE(markOf(fixture, 1).toString(), QStringLiteral(" "));
        QVERIFY(window.dialogs.errors.isEmpty());
    }

    // Button11 and Button12 both name M, because the one key sets the mark or removes it,
    // depending on what is shown.
    void theButtonsTooltipsNameTheirKeys()
    {
        ts::Fixture fixture(at::questions(1));
        ts::Window window(fixture);
        const std::pair<QPushButton *, const char *> buttons[] = {
            {window->Button1, "Enter"}, {window->Button2, "→"},  {window->Button3, "←"}, {window->Button4, "Home"},
            {window->Button5, "End"},   {window->Button11, "M"}, {window->Button12, "M"},
        };
        // The tooltip is used as the failure message, so a failing row shows what the tooltip
        // actually says.
        for (const auto &[button, key] : buttons)
            QVERIFY2(button->toolTip().contains(QString::fromUtf8(key)), qPrintable(button->toolTip()));
    }

    void keysStayWithAFieldThatTakesTyping()
    {
        ts::Fixture fixture(at::questions(3));
        ts::Window window(fixture);

        // The menu's search field.
        window.showPage(window->TabSheet1);
        window->edtQuestChar->setFocus();
        // Typed into the search field, 1 and b stay there as "1b". Return stays there too, and
        // Home only moves the cursor to 0 instead of going to the first question.
        press(window->edtQuestChar, Qt::Key_1);
        press(window->edtQuestChar, Qt::Key_B);
        press(window->edtQuestChar, Qt::Key_Return);
        press(window->edtQuestChar, Qt::Key_Home);
        QCOMPARE(window->edtQuestChar->text(), QStringLiteral("1b"));
        QCOMPARE(window->edtQuestChar->cursorPosition(), 0);

        // A memo of the answer page that takes typing keeps every key, also
        // the Enter it does not use.
        window.showPage(window->TabSheet2);
        // The point memo is made editable only for this part and is made read-only again
        // afterwards, because the next part needs the read-only memos.
        window->dbmPoint->setReadOnly(false);
        window->dbmPoint->setFocus();
        window->dbmPoint->moveCursor(QTextCursor::End);
        // The 2 lands in the memo, Right moves the caret rather than the question, and no choice
        // is made.
        press(window->dbmPoint, Qt::Key_2);
        press(window->dbmPoint, Qt::Key_Right);
        press(window->dbmPoint, Qt::Key_Home);
        QVERIFY(window->dbmPoint->toPlainText().endsWith(QLatin1Char('2')));
        QCOMPARE(window->cbxAns->currentIndex(), -1);
        QCOMPARE(window->dbeID->text(), QStringLiteral("1"));
        // A choice is set so that Enter could judge. The memo still keeps the Enter: Button1 stays
        // enabled and no history row appears.
        window->cbxAns->setCurrentIndex(0);
        press(window->dbmPoint, Qt::Key_Return);
        QVERIFY(window->Button1->isEnabled());
        QCOMPARE(historyRows(fixture), 0);
        window->dbmPoint->setReadOnly(true);

        // The read-only memos take no typing: the keys work there.
        window->dbmQuest_state->setFocus();
        // The question memo is read-only, so 3 chooses ウ and End goes to id 3 even though the memo
        // has focus.
        press(window->dbmQuest_state, Qt::Key_3);
        QCOMPARE(window->cbxAns->currentText(), QStringLiteral("ウ"));
        press(window->dbmQuest_state, Qt::Key_End);
        QCOMPARE(window->dbeID->text(), QStringLiteral("3"));

        // With the choice list open, Enter picks in the list and does not judge.
        window->cbxAns->showPopup();
        // While the popup is open, the Return goes to the list view, which only picks the
        // highlighted item.
        QWidget *list = window->cbxAns->view();
        press(list, Qt::Key_Return);
        window->cbxAns->hidePopup();
        QVERIFY(window->Button1->isEnabled());
        QCOMPARE(historyRows(fixture), 0);

        // Another page.
        const int chosen = window->cbxAns->currentIndex();
        window.showPage(window->TabSheet3);
        press(window->dbgQuestSelect, Qt::Key_2);
        press(window->dbgQuestSelect, Qt::Key_M);
        QCOMPARE(window->cbxAns->currentIndex(), chosen);
        QVERIFY(markOf(fixture, 3).isNull());
    }

    void aKeyForADisabledButtonDoesNothing_data()
    {
        // The disabled column names widgets by object name, separated by commas, and all of them
        // are disabled before the key is pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("disabled");
        QTest::newRow("2 with the choice list disabled") << int(Qt::Key_2) << "cbxAns";
        QTest::newRow("Enter with 解答 and 次問題 disabled") << int(Qt::Key_Return) << "Button1,Button2";
        QTest::newRow("Enter with a choice and 解答 disabled") << int(Qt::Key_Return) << "Button1";
        QTest::newRow("right with 次問題 disabled") << int(Qt::Key_Right) << "Button2";
        QTest::newRow("left with 前の問題 disabled") << int(Qt::Key_Left) << "Button3";
        QTest::newRow("Home with 最初の問題 disabled") << int(Qt::Key_Home) << "Button4";
        QTest::newRow("End with 最後の問題 disabled") << int(Qt::Key_End) << "Button5";
        QTest::newRow("M with チェックをつける disabled") << int(Qt::Key_M) << "Button11";
    }

    void aKeyForADisabledButtonDoesNothing()
    {
        QFETCH(int, key);
        QFETCH(QString, disabled);
        ts::Fixture fixture(at::questions(3));
        ts::Window window(fixture);
        window.showPage(window->TabSheet2);
        // On question 2, first, previous, next and last all have somewhere to go, so an unchanged
        // id 2 and position 2 prove that the key was refused.
        window->Button2Click(); // the second question, so every move could move
        // Only the Button1-only row sets a choice. This is what makes Enter try to judge rather
        // than act as with nothing chosen.
        const bool withChoice = disabled == QLatin1String("Button1");
        if (withChoice)
            window->cbxAns->setCurrentIndex(0);
        QStringList names = disabled.split(QLatin1Char(','));
        if (withChoice)
            names.append(QStringLiteral("Button2")); // Enter would otherwise go on
        for (const QString &name : names)
            window->findChild<QWidget *>(name)->setEnabled(false);

        // The key goes to the timer field of the answer page. Every assertion below then checks
        // one thing the key could have changed: position, choice, history, mark and judgement.
        press(window->edtTimer, Qt::Key(key));
        QCOMPARE(window->dbeID->text(), QStringLiteral("2"));
        QCOMPARE(window->edtSnow->text(), QStringLiteral("2"));
        QCOMPARE(window->cbxAns->currentIndex(), withChoice ? 0 : -1);
        QCOMPARE(historyRows(fixture), 0);
        QVERIFY(markOf(fixture, 2).isNull());
        QVERIFY(window->edtHantei->text().isEmpty());
    }

    void theHelpPageListsTheKeysOnOneLineThatFits()
    {
        ts::Fixture fixture(at::questions(1));
        ts::Window window(fixture);
        window.showPage(window->TabSheet6);
        // FindDirectChildrenOnly counts only the labels laid directly on the page, not labels
        // nested inside other widgets.
        const QList<QLabel *> labels = window->TabSheet6->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(labels.size(), 26); // the 25 of the page and the keys
        const QLabel *keys = window->TabSheet6->findChild<QLabel *>(QStringLiteral("lblAnswerKeys"));
        QVERIFY(keys);
        const QLabel *before = window->TabSheet6->findChild<QLabel *>(QStringLiteral("Label63"));
        const QLabel *after = window->TabSheet6->findChild<QLabel *>(QStringLiteral("Label64"));
        // The keys label must sit below Label63 and above Label64 without touching either one.
        QVERIFY(before->geometry().bottom() < keys->y() && keys->geometry().bottom() < after->y());
        for (const QLabel *label : labels) {
            QVERIFY2(!label->wordWrap() && window->TabSheet6->rect().contains(label->geometry()),
                     qPrintable(label->text()));
            // A label narrower than its size hint would cut its text, so each label must be at
            // least as wide as its text needs.
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        QVERIFY(keys->text().contains(QStringLiteral("Enter")) && keys->text().contains(QStringLiteral("Home")));
    }
};

// Creates the application object and runs every private slot. The moc include below supplies the
// Q_OBJECT code that this needs.
QTEST_MAIN(TestAnswerKeys)
#include "test_answer_keys.moc"
