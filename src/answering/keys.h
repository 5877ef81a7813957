// Answering from the keyboard. On the answer page only:
//   1–4 or A–D (also on the numeric keypad, and the full-width １–４, ａ–ｄ
//   and Ａ–Ｄ a Japanese input method sends)  choose ア–エ
//   Enter   judges the chosen letter (nothing while none is chosen); once
//           the question is judged, goes on to the next question
//   → ← Home End   次問題, 前の問題, 最初の問題, 最後の問題
//   M       チェックをつける, or チェックをはずす while the mark is shown
// Each key clicks the button it stands for, so the same handler runs as for
// the mouse, and does nothing while that button (or the choice list) is
// disabled. Keys are left alone with Ctrl, Alt or Meta held, while a field
// that takes typing has the focus (an editable line, memo, spin box or
// combo box, an open list), and on every other page. Read-only fields, such
// as the question's memos, do not take typing, so the keys work there.
#pragma once

#include <Qt>

class QString;
class QWidget;
class TForm1;

namespace answering {

enum class KeyAction { None, Choose, Enter, Next, Prior, First, Last, Mark };

struct KeyCommand
{
    KeyAction action = KeyAction::None;
    int choice = -1; // 0 … 3 for ア … エ with KeyAction::Choose
};

// What a key press means on the answer page: its key code, modifiers and
// text as the key event carries them.
KeyCommand keyCommand(int key, Qt::KeyboardModifiers modifiers, const QString &text);

// Whether a widget with the focus takes the keys for typing, so the answer
// page's keys must leave them to it.
bool takesTyping(const QWidget *widget);

// The key table's tooltips on the answer page's buttons, and the filter
// that runs the keys for this window.
void installAnswerKeys(TForm1 &form);

} // namespace answering
