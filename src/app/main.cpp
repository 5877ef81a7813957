// Brenquil: study aid for the multiple-choice part of a Japanese IT exam.
#include "app/form1.h"
#include "app/language.h"
#include "app/lifecycle.h"
#include "app/session_end.h"
#include "app/studyfile.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenquil"));
    language::installJapanese(app);
    lifecycle::endWhenTheLastWindowCloses(app);
    const QString studyFolder = studyfile::folderOfThisRun();
    if (studyFolder.isEmpty())
        return 1;
    sessionend::closeOnTerminationSignals();
    int status = 0;
    {
        TForm1 Form1(studyFolder);
        Form1.show();
        status = app.exec();
    } // FormDestroy runs here, while the database objects are still open
    return status;
}
