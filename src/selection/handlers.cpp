// The "選択実行" buttons of the menu page's selection column.
#include "selection/handlers.h"

#include "app/form1.h"

#include <algorithm>
#include <iterator>

namespace selection {

// The answer panel is reset only after the new set has been put in place, so a failure during
// replace leaves the panel untouched.
void replaceQuestionSet(TForm1 &form, const Statement &statement)
{
    form.qryQuestSelect->replace(statement.sql, statement.params);
    form.ResetAnswerPanel();
}

void runFilterPanel(TForm1 &form, Filter filter)
{
    // Finds this filter's row in the kFilterPanels table. The row's member pointers then name the
    // form's controls for that panel.
    const FilterPanel &panel = *std::find_if(std::begin(kFilterPanels), std::end(kFilterPanels),
                                             [filter](const FilterPanel &each) { return each.filter == filter; });
    QString value;
    // A list panel gives its chosen text and a text panel gives the typed text. Filter::All has
    // neither, so its value stays empty; it is refused only if its row carries a refusal message.
    if (panel.value.list)
        value = (form.*panel.value.list)->currentText();
    else if (panel.value.text)
        value = (form.*panel.value.text)->text();
    // The value is not trimmed, so "  " passes this check.
    if (panel.value.refusal && value.isEmpty()) {
        form.showMessage(QString::fromUtf8(panel.value.refusal));
        return;
    }
    replaceQuestionSet(form, filterStatement(filter, (form.*panel.statusGroup)->itemIndex(), value));
}

} // namespace selection

using selection::Filter;

// Buttons 8, 6, 10, 9 and 19 run the five filter panels, each through guard.
void TForm1::Button8Click()
{
    guard([this] { selection::runFilterPanel(*this, Filter::All); });
}

void TForm1::Button6Click()
{
    guard([this] { selection::runFilterPanel(*this, Filter::MajorCategory); });
}

void TForm1::Button10Click()
{
    guard([this] { selection::runFilterPanel(*this, Filter::MiddleCategory); });
}

void TForm1::Button9Click()
{
    guard([this] { selection::runFilterPanel(*this, Filter::Exam); });
}

void TForm1::Button19Click()
{
    guard([this] { selection::runFilterPanel(*this, Filter::QuestionText); });
}

void TForm1::Button7Click()
{
    guard([this] {
        // The date is taken from the form's clock, and the radio group's index is passed along
        // with it.
        selection::replaceQuestionSet(*this, selection::mistakeDayStatement(rgpMistake->itemIndex(), clock().today()));
    });
}

void TForm1::Button18Click()
{
    guard([this] { selection::replaceQuestionSet(*this, selection::rateBandStatement(rgpCRate->itemIndex())); });
}

void TForm1::Button28Click()
{
    guard([this] {
        selection::replaceQuestionSet(
            *this, selection::answerCountStatement(rgpCorM->itemIndex() == 1, rgpCount->itemIndex()));
    });
}

void TForm1::Button32Click()
{
    guard([this] {
        selection::replaceQuestionSet(*this, selection::randomStatement(rgpAllM1->itemIndex(), rgpRand->itemIndex()));
    });
}
