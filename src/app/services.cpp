/*
 * Builds the dialogs and services the window uses: message boxes titled Brenquil, a Qt-drawn save
 * dialog whose file list shows sizes and dates in Japanese through a proxy model, a yes/no
 * question, a list choice, the current time and the opening of web addresses. The make functions
 * return dialogs created with new, which the caller owns. The Dialogs methods run them modally and
 * hold each in a unique_ptr or on the stack, so every box is gone when the call returns.
 */
#include "app/services.h"

#include "app/language.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <memory>

namespace {

// The save dialog's file list with the sizes and dates in Japanese: Qt's file
// model formats them in the system's locale.
class JapaneseFileDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the displayed text of the size and date columns is rewritten, and only when the source
    // is a file system model; every other role and column passes through unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != kSize && index.column() != kModified))
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale japanese = language::japanese();
        // A folder gets an empty size cell, and a file gets its byte count formatted by the
        // Japanese locale.
        if (index.column() == kSize)
            return info.isDir() ? QString() : japanese.formattedDataSize(info.size());
        return japanese.toString(info.lastModified(), QLocale::ShortFormat);
    }

private:
    // These are the size and date-modified columns of QFileSystemModel, whose columns are name,
    // size, type and date modified.
    static constexpr int kSize = 1;
    static constexpr int kModified = 3;
};

} // namespace

QDateTime Clock::now() const { return QDateTime::currentDateTime(); }

QString withFullStop(const QString &message)
{
    // A message is kept as it is when its last character's code is at most that of '.', which
    // covers '.', '!' and a trailing space. For example, "Done!" stays as it is, a message ending
    // in a kana gets a '.' added, and an empty message becomes ".".
    if (!message.isEmpty() && message.back().unicode() <= u'.')
        return message;
    return message + QLatin1Char('.');
}

QMessageBox *makeErrorBox(QWidget *parent, const QString &message)
{
    return new QMessageBox(QMessageBox::Critical, QStringLiteral("Brenquil"), withFullStop(message), QMessageBox::Ok,
                           parent);
}

QMessageBox *makeMessageBox(QWidget *parent, const QString &message)
{
    return new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Brenquil"), message, QMessageBox::Ok, parent);
}

QFileDialog *makeSaveDialog(QWidget *parent, const QString &filter, const QString &defaultSuffix,
                            const QString &proposedName)
{
    auto *dialog = new QFileDialog(parent);
    // The proxy model and the splitter and tree view looked up below exist only in Qt's own
    // dialog, not in a native one.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setProxyModel(new JapaneseFileDetails(dialog));
    // Room for the places and the file list's columns to show whole.
    dialog->resize(840, 480);
    if (auto *places = dialog->findChild<QSplitter *>())
        places->setSizes({150, 690});
    if (auto *files = dialog->findChild<QTreeView *>()) {
        // Column 0, the name, is left out so that it keeps its width while the other columns fit
        // their contents.
        for (int column = 1; column < files->header()->count(); ++column)
            files->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(filter);
    dialog->setDefaultSuffix(defaultSuffix);
    // The platform default of the exports: an existing file is replaced
    // without a question.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!proposedName.isEmpty())
        dialog->selectFile(proposedName);
    return dialog;
}

void Dialogs::showError(QWidget *parent, const QString &message)
{
    // Once exec returns, the unique_ptr deletes the box, so it does not stay as a child of the
    // parent.
    std::unique_ptr<QMessageBox> box(makeErrorBox(parent, message));
    box->exec();
}

void Dialogs::showMessage(QWidget *parent, const QString &message)
{
    std::unique_ptr<QMessageBox> box(makeMessageBox(parent, message));
    box->exec();
}

bool Dialogs::ask(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Brenquil"), question, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    // No is the default button, so pressing Enter declines.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString Dialogs::saveFileName(QWidget *parent, const QString &filter, const QString &defaultSuffix,
                              const QString &proposedName)
{
    std::unique_ptr<QFileDialog> dialog(makeSaveDialog(parent, filter, defaultSuffix, proposedName));
    // A cancelled dialog and one with no selected file both give an empty name.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

int Dialogs::chooseItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Brenquil"));
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems, true);
    // The title parameter becomes the OK button's text, while the window title stays Brenquil.
    dialog.setOkButtonText(title);
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // Cancel gives -1. Otherwise the result is the index of the first item equal to the chosen
    // text, so for two equal items it is always the index of the first.
    return items.indexOf(dialog.textValue());
}

// Whether the desktop opened the address is not returned to the caller.
void UrlOpener::open(const QUrl &url) { QDesktopServices::openUrl(url); }
