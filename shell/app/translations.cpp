#include "shell/app/translations.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtCore/QVariant>

namespace {

// Where the build puts the panel's catalogues among the program's resources.
constexpr const char* catalogue_folder = ":/rifftap-panel/translations";
// The application object's property that tells its catalogues are installed.
constexpr const char* installed_property = "rifftap_translations_installed";

// The panel's catalogue of the user's language into `translator`; false for
// English or a language the panel does not speak.
bool load_own(QTranslator& translator) {
    return translator.load(QLocale(), QStringLiteral("rifftap-panel"), QStringLiteral("_"),
                           QLatin1String(catalogue_folder));
}

}  // namespace

void install_translations() {
    QCoreApplication* application = QCoreApplication::instance();
    // Once per application object: the command line's, which may come
    // before the panel's (--device), goes with its catalogues.
    if (application == nullptr || application->property(installed_property).toBool()) return;
    application->setProperty(installed_property, true);
    auto* own = new QTranslator(application);
    if (!load_own(*own)) {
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

QString translated_before_application(const char* context, const char* source) {
    QTranslator own;
    const QString text = load_own(own) ? own.translate(context, source) : QString();
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}
