/*
 * Builds the Japanese texts about backups that appear in the restore list, the confirmation
 * question and the result and failure boxes. Each function formats its arguments into a fixed
 * sentence.
 */
#include "backup/backup_texts.h"

namespace backuptexts {

namespace {
// Every field after the year is zero-padded to two digits, so the times in the list line up.
QString when(const QDateTime &taken) { return taken.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

QString answerCount(qint64 answers)
{
    // A negative count is how answersIn marks a backup it could not read.
    return answers < 0 ? QStringLiteral("読めません") : QStringLiteral("解答 %1 件").arg(answers);
}
} // namespace

QString listItem(const QDateTime &taken, qint64 answers)
{
    return QStringLiteral("%1　%2").arg(when(taken), answerCount(answers));
}

QString confirmRestore(const QDateTime &taken, qint64 answers, const QString &currentAnswers)
{
    // An empty currentAnswers means no file is open, so the text speaks of keeping a copy of the
    // file rather than backing up its answers.
    const QString current = currentAnswers.isEmpty()
                                ? QStringLiteral("今のファイルは、その前に写しを残します。")
                                : QStringLiteral("今の学習記録（解答 %1 件）は、その前にバックアップします。").arg(currentAnswers);
    return QStringLiteral("%1 のバックアップ（%2）を学習記録に戻します。%3よろしいですか？")
        .arg(when(taken), answerCount(answers), current);
}

QString restored(const QString &backupPath, const QString &kept)
{
    QString text = QStringLiteral("バックアップ %1 を学習記録に戻しました。").arg(backupPath);
    // kept is empty when nothing was in place to keep, and the second sentence is then left out.
    if (!kept.isEmpty())
        text += QStringLiteral("それまでの学習記録は %1 に残してあります。").arg(kept);
    return text;
}

QString noBackups(const QString &folder)
{
    return QStringLiteral("バックアップはまだありません（%1）。").arg(folder);
}

QString backupFailed(const QString &folder, const QString &reason)
{
    return QStringLiteral("今日のバックアップを %1 に作れませんでした。学習はこのまま続けられます。"
                          "ディスクの空きとフォルダーに書き込みできるかを確かめてください。\n%2")
        .arg(folder, reason);
}

} // namespace backuptexts
