/*
 * Builds the titles of the application menu's items by putting the bundle's name into translated
 * patterns.
 */
#include "shell/auto_menu_titles.h"

#include "platform/platform_string.h"
#include "platform/window_services.h"

QString AutoMenuTitles::name() const {
    const StringRef name = platform::bundle_copy_info_value("CFBundleName");
    // fromUtf8() copies the bytes, so the name can be released before the text is returned.
    QString text = QString::fromUtf8(platform::string_utf8(name));
    platform::string_release(name);
    return text;
}

QString AutoMenuTitles::about() const { return tr("About %1").arg(name()); }

QString AutoMenuTitles::hide() const { return tr("Hide %1").arg(name()); }

QString AutoMenuTitles::quit() const { return tr("Quit %1").arg(name()); }

QString AutoMenuTitles::help() const { return tr("%1 Help").arg(name()); }
