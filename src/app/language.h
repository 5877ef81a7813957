// The window speaks Japanese whatever the system's locale: the texts Qt draws
// itself (its dialogs, the context menus of edits and grids, the buttons of
// message boxes) and the weekday of the menu page's date.
#pragma once

#include <QLocale>

class QCoreApplication;

namespace language {

// Installs Qt's own Japanese translations into the application, once, and
// makes Japanese the default locale. Returns false when the translations are
// not installed on this system (the window then shows those texts in Qt's
// English).
bool installJapanese(QCoreApplication &application);

// The locale of the texts the program formats itself.
QLocale japanese();

} // namespace language
