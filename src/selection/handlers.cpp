// The "選択実行" buttons of the menu page's selection column.
#include "selection/handlers.h"

#include "app/form1.h"

namespace selection {

void replaceQuestionSet(TForm1 &form, const Statement &statement)
{
    form.qryQuestSelect->replace(statement.sql, statement.params);
    form.ResetAnswerPanel();
}

} // namespace selection

namespace {

using selection::Filter;

// A filter panel with a value control: an empty value is refused with the
// panel's message and nothing changes. A text made of blanks is not empty.
void runFilter(TForm1 &form, Filter member, const RadioGroup *status, const QString &value, const QString &refusal)
{
    if (value.isEmpty()) {
        form.showMessage(refusal);
        return;
    }
    selection::replaceQuestionSet(form, selection::filterStatement(member, status->itemIndex(), value));
}

} // namespace

void TForm1::Button8Click()
{
    guard([this] { selection::replaceQuestionSet(*this, selection::filterStatement(Filter::All, rgpAll->itemIndex())); });
}

void TForm1::Button6Click()
{
    guard([this] {
        runFilter(*this, Filter::MajorCategory, rgpExamCate, cbxCategorySelect->currentText(),
                  QStringLiteral("大分類が選択されていません"));
    });
}

void TForm1::Button10Click()
{
    guard([this] {
        runFilter(*this, Filter::MiddleCategory, rgpCategory, cbxCategorySelect2->currentText(),
                  QStringLiteral("中分類が選択されていません"));
    });
}

void TForm1::Button9Click()
{
    guard([this] {
        runFilter(*this, Filter::Exam, rgpExam, cbxExamSelect2->currentText(),
                  QStringLiteral("試験が選択されていません"));
    });
}

void TForm1::Button19Click()
{
    guard([this] {
        runFilter(*this, Filter::QuestionText, rgpQuestChar, edtQuestChar->text(),
                  QStringLiteral("検索する文字列が入力されていません"));
    });
}

void TForm1::Button7Click()
{
    guard([this] {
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
