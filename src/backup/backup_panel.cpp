// The study file and its backups, on the free part of the usage page: which
// file is in use, where its backups are, and a button that puts a backup in
// place of the study file. The day's backup is written once the start-up is
// done.
#include "app/form1.h"
#include "backup/backup_texts.h"
#include "db/backup.h"
#include "app/controls.h"

#include <QLabel>
#include <algorithm>

namespace {

// The free part of the usage page: under the database version, left of the
// run log and above the chart.
constexpr int kLeft = 16;
constexpr int kWidth = 584;

QLineEdit *pathBox(const QString &path, QWidget *page, const char *name, int y)
{
    auto *box = new QLineEdit(path, page);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true); // selectable, so the learner can copy the path
    box->setGeometry(kLeft, y, kWidth, 32);
    box->setCursorPosition(0);
    box->setToolTip(path);
    return box;
}

} // namespace

void TForm1::buildBackupPanel()
{
    QWidget *page = TabSheet5;
    makeBoldLabel(page, QStringLiteral("学習記録のファイル"), kLeft, 110, "lblStudyFile");
    edtStudyFile = pathBox(database.filePath(), page, "edtStudyFile", 146);
    makeBoldLabel(page, QStringLiteral("バックアップの保存先"), kLeft, 196, "lblBackupFolder");
    edtBackupFolder = pathBox(database.backupFolder(), page, "edtBackupFolder", 232);

    QLabel *note = makeLabel(page, backuptexts::kHowBackupsWork, kLeft, 278, "lblBackupNote");
    note->setWordWrap(true);
    note->setGeometry(kLeft, 278, kWidth, 190);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    btnRestore = new QPushButton(QStringLiteral("バックアップから復元..."), page);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnRestore->setGeometry(kLeft, 480, 280, 40);
    connect(btnRestore, &QPushButton::clicked, this, &TForm1::btnRestoreClick);
}

void TForm1::backUpAtStart()
{
    if (!database.isOpen())
        return;
    try {
        db::backup::writeDaily(database, database.backupFolder(), clock().now());
    } catch (const AppError &error) {
        // Studying goes on without the backup; the learner is told once.
        showMessage(backuptexts::backupFailed(database.backupFolder(), error.message()));
    }
}

void TForm1::btnRestoreClick()
{
    guard([this] {
        // A running mock exam lives in the current file; it is finished, or
        // suspended by closing the program, before that file is replaced.
        if (mockExam) {
            showMessage(backuptexts::kFinishMockExamFirst);
            return;
        }
        const QString folder = database.backupFolder();
        QList<db::backup::Entry> backups = db::backup::list(folder);
        if (backups.isEmpty()) {
            showMessage(backuptexts::noBackups(folder));
            return;
        }
        std::reverse(backups.begin(), backups.end()); // newest first
        QStringList items;
        QList<qint64> answers;
        for (const db::backup::Entry &entry : std::as_const(backups)) {
            answers.append(db::backup::answersIn(entry.path));
            items.append(backuptexts::listItem(entry.taken, answers.constLast()));
        }
        const int chosen = dialogs().chooseItem(this, QStringLiteral("復元する"), backuptexts::kChooseBackup, items);
        if (chosen < 0)
            return;
        const QString question = backuptexts::confirmRestore(backups.at(chosen).taken, answers.at(chosen),
                                                             database.isOpen() ? QString::number(tblAnsRecord->recordCount()) : QString());
        if (!dialogs().ask(this, question))
            return;
        restoreBackup(backups.at(chosen).path);
    });
}

void TForm1::restoreBackup(const QString &backupPath)
{
    // This run ends on the file it started on: its usage-log row is
    // completed there, before that file is kept and replaced.
    const qint64 runRow = runRowId;
    if (runRowId >= 0) {
        completeRunRow();
        runRowId = -1;
    }
    QString kept;
    try {
        kept = db::backup::restore(database, backupPath, clock().now());
    } catch (const AppError &) {
        // Unless the file was already replaced, the run goes on on it and
        // its row is completed again at the end.
        runRowId = database.isOpen() ? runRow : -1;
        throw;
    }
    // Nothing read from the replaced file stays in the window: every data
    // set is closed (a table reads its rows page by page, a question list
    // its texts when shown, and either would read them from the restored
    // file), and the start-up opens again what it opens on any file: its
    // figures, lists and charts, the plan page, and a new run in its log.
    for (db::Query *query : findChildren<db::Query *>())
        query->close();
    for (db::Table *table : findChildren<db::Table *>())
        table->close();
    m_openFailure.reset();
    FormCreate();
    openPlanPage();
    edtRC->clear();
    resetPanel(true);
    showMessage(backuptexts::restored(backupPath, kept));
}
