#include "export/export_dialog.h"

#include "app/form1.h"
#include "export/csv.h"

namespace exportdialog {

namespace {
const char *const kFilter = "CSVファイル(*.csv)";
const char *const kDefaultSuffix = "csv";
} // namespace

QString askCsvFileName(TForm1 &form)
{
    QString name = form.dialogs().saveFileName(&form, QString::fromUtf8(kFilter),
                                               QString::fromLatin1(kDefaultSuffix), form.saveDialogFileName);
    if (name.isEmpty())
        return QString();
    // The dialog adds the suffix itself; a name from elsewhere gets it here.
    name = csv::withCsvSuffix(name);
    form.saveDialogFileName = name;
    return name;
}

} // namespace exportdialog
