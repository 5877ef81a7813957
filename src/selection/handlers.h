// Running a selection: the steps every "選択実行" button of the menu page's
// selection column shares.
#pragma once

#include "selection/statements.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class RadioGroup;
class TForm1;

namespace selection {

// A control of a filter panel: its object name and its top (a panel's top
// within the column).
struct PanelPlace
{
    const char *name;
    int top;
};

// What a filter panel filters by: a list of fixed items, or a text to search
// for; neither for Filter::All. An empty value is refused with the message.
struct FilterValue
{
    QComboBox *TForm1::*list;
    QLineEdit *TForm1::*text;
    PanelPlace place;
    const QStringList &(*items)();
    int visibleItems;
    const char *hint;
    const char *refusal;
};

// A filter panel of the column, as its builder places it and its button
// reads it: a bold caption, the value, a blue note, the status group and the
// "選択実行" button.
struct FilterPanel
{
    Filter filter;
    PanelPlace panel;
    PanelPlace caption;
    const char *captionText;
    FilterValue value;
    PanelPlace note;
    PanelPlace status;
    PanelPlace button;
    RadioGroup *TForm1::*statusGroup;
    QPushButton *TForm1::*runButton;
    void (TForm1::*handler)();
};

// The five filter panels, top to bottom.
extern const FilterPanel kFilterPanels[5];

// A filter panel's button: the panel's statement for its status and value
// replaces the current question set. An empty value is refused with the
// panel's message and nothing changes; a text made of blanks is not empty.
void runFilterPanel(TForm1 &form, Filter filter);

// Replaces the current question set: closes qryQuestSelect, clears its
// statement, puts this one in with its parameters, opens it and prepares the
// answer page for the new set. A database error propagates from the opening
// step: the set is then closed and empty and the answer page is not reset.
void replaceQuestionSet(TForm1 &form, const Statement &statement);

} // namespace selection
