#include "shell/app/translations.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

namespace {

// Where the build puts the panel's catalogues among the program's resources.
constexpr const char* catalogue_folder = ":/rifftap-panel/translations";

}  // namespace

void install_translations() {
    static bool installed = false;
    if (installed || QCoreApplication::instance() == nullptr) return;
    installed = true;
    auto* own = new QTranslator(QCoreApplication::instance());
    if (!own->load(QLocale(), QStringLiteral("rifftap-panel"), QStringLiteral("_"), QLatin1String(catalogue_folder))) {
        delete own;
        return;  // English, or a language the panel does not speak: Qt's texts stay English too
    }
    QCoreApplication::installTranslator(own);
    // Qt's catalogue of the panel's language, so that a dialog's buttons
    // speak the language the window speaks.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_") + own->language(), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
}
