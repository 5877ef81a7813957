// What the usage page and its boxes say about the study file's backups.
#pragma once

#include <QDateTime>
#include <QString>

namespace backuptexts {

inline const QString kHowBackupsWork = QStringLiteral(
    "起動した日ごとに 1 回、学習記録のバックアップを自動で作ります。"
    "新しい 7 日分と、その前の 4 週間の週ごとに 1 つを残します。"
    "学習記録のファイルを手で写すのは、プログラムを閉じているときだけにしてください"
    "（使用中は、最新の解答がファイルの横の「-wal」ファイルにあります）。");
inline const QString kChooseBackup = QStringLiteral("学習記録に戻すバックアップを選んでください。");
inline const QString kFinishMockExamFirst =
    QStringLiteral("模擬試験の途中は復元できません。試験を終えるか、プログラムを終了して試験を中断してから復元してください。");

// One line of the list of backups: when it was taken and how many answers it holds.
QString listItem(const QDateTime &taken, qint64 answers);
// The question before a restore; currentAnswers is empty when no file is open.
QString confirmRestore(const QDateTime &taken, qint64 answers, const QString &currentAnswers);
QString restored(const QString &backupPath, const QString &kept);
QString noBackups(const QString &folder);
QString backupFailed(const QString &folder, const QString &reason);

} // namespace backuptexts
