#include "answering/keys.h"

#include "app/form1.h"
#include "db/encoding.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace answering {

namespace {

// The character a key types, in its half-width form: the full-width digits
// and letters of a Japanese input method count as the keys they stand on.
QChar typedCharacter(int key, const QString &text)
{
    QChar c;
    if (text.size() == 1)
        c = text.at(0);
    else if (text.isEmpty() && ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)))
        c = QChar(key);
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
        c = QChar(c.unicode() - 0xFEE0);
    return c.toLower();
}

// The keys' tooltips on the buttons they click.
struct ButtonKey
{
    QPushButton *TForm1::*button;
    const char *tip;
};

const ButtonKey kButtonKeys[] = {
    {&TForm1::Button1, "解答します（Enterキー）"},
    {&TForm1::Button2, "次の問題に進みます（→キー、解答の後はEnterキーでも）"},
    {&TForm1::Button3, "前の問題に戻ります（←キー）"},
    {&TForm1::Button4, "最初の問題に移ります（Homeキー）"},
    {&TForm1::Button5, "最後の問題に移ります（Endキー）"},
    {&TForm1::Button11, "チェックをつけます（Mキーで、つける・はずすを切り替え）"},
    {&TForm1::Button12, "チェックをはずします（Mキーで、つける・はずすを切り替え）"},
};

void clickIfEnabled(QPushButton *button)
{
    if (button->isEnabled())
        button->click();
}

void run(TForm1 &form, const KeyCommand &command)
{
    switch (command.action) {
    case KeyAction::Choose:
        if (form.cbxAns->isEnabled())
            form.cbxAns->setCurrentIndex(command.choice);
        break;
    case KeyAction::Enter:
        if (form.Button1->isEnabled()) {
            if (form.cbxAns->currentIndex() >= 0)
                form.Button1->click();
        } else {
            clickIfEnabled(form.Button2);
        }
        break;
    case KeyAction::Next:
        clickIfEnabled(form.Button2);
        break;
    case KeyAction::Prior:
        clickIfEnabled(form.Button3);
        break;
    case KeyAction::First:
        clickIfEnabled(form.Button4);
        break;
    case KeyAction::Last:
        clickIfEnabled(form.Button5);
        break;
    case KeyAction::Mark:
        // The field shows the mark as the question was loaded or as the
        // last press left it: the key does the opposite of what is shown.
        clickIfEnabled(form.dbeCheck->text() == db::kChecked ? form.Button12 : form.Button11);
        break;
    case KeyAction::None:
        break;
    }
}

// Watches every key press of the application and runs those meant for the
// answer page of its window. A filter on the application sees the key before
// the widget with the focus, so a focused button or the choice list cannot
// swallow Enter, Home or End.
class AnswerKeys : public QObject
{
public:
    explicit AnswerKeys(TForm1 &form) : QObject(&form), m_form(form) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->window() != &m_form || m_form.PageControl1->currentWidget() != m_form.TabSheet2)
            return false;
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return false;
        // A key a typing field ignored travels on to its parents: the field
        // with the focus decides, not the widget the key has reached.
        const QWidget *focus = QApplication::focusWidget();
        if (takesTyping(widget) || (focus && takesTyping(focus)))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const KeyCommand command = keyCommand(key->key(), key->modifiers(), key->text());
        if (command.action == KeyAction::None)
            return false;
        // Held down, Enter would judge and move on by itself and M would
        // blink the mark: only their first press counts.
        const bool once = command.action == KeyAction::Enter || command.action == KeyAction::Mark;
        if (!(once && key->isAutoRepeat()))
            run(m_form, command);
        return true;
    }

private:
    TForm1 &m_form;
};

} // namespace

KeyCommand keyCommand(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {KeyAction::Enter};
    case Qt::Key_Right:
        return {KeyAction::Next};
    case Qt::Key_Left:
        return {KeyAction::Prior};
    case Qt::Key_Home:
        return {KeyAction::First};
    case Qt::Key_End:
        return {KeyAction::Last};
    default:
        break;
    }
    const QChar c = typedCharacter(key, text);
    if (c >= QLatin1Char('1') && c <= QLatin1Char('4'))
        return {KeyAction::Choose, c.unicode() - '1'};
    if (c >= QLatin1Char('a') && c <= QLatin1Char('d'))
        return {KeyAction::Choose, c.unicode() - 'a'};
    if (c == QLatin1Char('m'))
        return {KeyAction::Mark};
    return {};
}

bool takesTyping(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return !memo->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable() || combo->view()->isVisible();
    return false;
}

void installAnswerKeys(TForm1 &form)
{
    for (const ButtonKey &entry : kButtonKeys)
        (form.*entry.button)->setToolTip(QString::fromUtf8(entry.tip));
    qApp->installEventFilter(new AnswerKeys(form));
}

} // namespace answering
