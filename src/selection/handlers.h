// Running a selection: the steps every "選択実行" button of the menu page's
// selection column shares.
#pragma once

#include "selection/statements.h"

class TForm1;

namespace selection {

// Replaces the current question set: closes qryQuestSelect, clears its
// statement, puts this one in with its parameters, opens it and prepares the
// answer page for the new set. A database error propagates from the opening
// step: the set is then closed and empty and the answer page is not reset.
void replaceQuestionSet(TForm1 &form, const Statement &statement);

} // namespace selection
