// Marking a question for review and removing the mark. The mark is written
// to the question row at once; the loaded set keeps the value it was read
// with, so only the field on screen shows the change.
#include "app/convert.h"
#include "app/form1.h"
#include "db/encoding.h"
#include "db/sql_text.h"

namespace {

const char *const kCheckOnOff = "update QBANK set ckmark=:nowckmark where id=:nowid";

void writeMark(TForm1 &form, const QString &mark, const QString &shown)
{
    // Without a current question there is nothing to mark.
    if (form.qryQuestSelect->currentRow() < 0)
        return;
    const double id = textToFloat(form.dbeID->text());
    form.dbeCheck->setText(shown);
    form.qryCheckOnOff->replaceAndExecute(db::sqlText(kCheckOnOff),
                                          {{QStringLiteral("nowckmark"), mark}, {QStringLiteral("nowid"), id}});
}

} // namespace

void TForm1::Button11Click()
{
    guard([this] { writeMark(*this, db::kChecked, db::kChecked); });
}

void TForm1::Button12Click()
{
    // The blank, not null and not an empty text, tells a removed mark.
    guard([this] { writeMark(*this, db::kUnchecked, QString()); });
}
