#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace language {

namespace {
const char *const kTranslatorName = "japaneseQtTranslator";
}

bool installJapanese(QCoreApplication &application)
{
    // Texts Qt formats from the default locale (the file types of the save
    // dialog) follow the window's language too. The program's own numbers,
    // dates and times are converted in fixed forms that no locale changes.
    QLocale::setDefault(japanese());
    if (application.findChild<QTranslator *>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly))
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(&application);
    translator->setObjectName(QLatin1String(kTranslatorName));
    // qtbase holds the widgets' texts; qt_ja is the older catalogue that
    // includes it, present where the split one is not.
    if (!translator->load(QStringLiteral("qtbase_ja"), folder) && !translator->load(QStringLiteral("qt_ja"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QLocale japanese() { return QLocale(QLocale::Japanese, QLocale::Japan); }

} // namespace language
