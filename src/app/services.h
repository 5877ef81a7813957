// What the window asks of the outside world, one small interface each, so that
// tests can move time, answer dialogs and catch opened addresses.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

class QFileDialog;
class QMessageBox;
class QWidget;

class Clock
{
public:
    virtual ~Clock() = default;
    // The local date and time.
    virtual QDateTime now() const;
    QDate today() const { return now().date(); }
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // The standard error box: caption "Brenquil", error icon, the message
    // with a full stop added where it has none.
    virtual void showError(QWidget *parent, const QString &message);
    // A plain message box with an OK button.
    virtual void showMessage(QWidget *parent, const QString &message);
    // A question with the buttons "はい" and "いいえ"; true for "はい".
    virtual bool ask(QWidget *parent, const QString &question);
    // The save-file dialog. Returns the chosen path, or an empty text when the
    // user cancels. A name typed without an extension gets the default suffix.
    virtual QString saveFileName(QWidget *parent, const QString &filter, const QString &defaultSuffix,
                                 const QString &proposedName);
    // A list to choose one item from, with a button that does what the
    // title says. Returns the chosen item's index, or -1 when cancelled.
    virtual int chooseItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items);
};

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Hands an address to the desktop's default browser; does not wait.
    virtual void open(const QUrl &url);
};

// The services a window uses; null members mean the real implementation.
struct Services
{
    Clock *clock = nullptr;
    Dialogs *dialogs = nullptr;
    UrlOpener *urls = nullptr;
};

// The error box's message: a full stop is added unless the last character is
// a full stop or a character with a lower code.
QString withFullStop(const QString &message);

// The boxes and the dialog Dialogs shows, built but not shown. The save dialog
// is Qt's own rather than the desktop's, so that its texts are Japanese
// through the program's translations whatever the desktop's language.
QMessageBox *makeErrorBox(QWidget *parent, const QString &message);
QMessageBox *makeMessageBox(QWidget *parent, const QString &message);
QFileDialog *makeSaveDialog(QWidget *parent, const QString &filter, const QString &defaultSuffix,
                            const QString &proposedName);
