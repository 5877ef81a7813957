#include "app/services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

QDateTime Clock::now() const { return QDateTime::currentDateTime(); }

QString withFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() <= u'.')
        return message;
    return message + QLatin1Char('.');
}

void Dialogs::showError(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Brenquil"), withFullStop(message),
                    QMessageBox::Ok, parent);
    box.exec();
}

void Dialogs::showMessage(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Brenquil"), message, QMessageBox::Ok, parent);
    box.exec();
}

bool Dialogs::ask(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Brenquil"), question, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString Dialogs::saveFileName(QWidget *parent, const QString &filter, const QString &defaultSuffix,
                              const QString &proposedName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    // The platform default of the exports: an existing file is replaced
    // without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

int Dialogs::chooseItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Brenquil"));
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems, true);
    dialog.setOkButtonText(title);
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return items.indexOf(dialog.textValue());
}

void UrlOpener::open(const QUrl &url) { QDesktopServices::openUrl(url); }
