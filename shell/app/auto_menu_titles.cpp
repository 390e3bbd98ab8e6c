/*
 * Builds menu titles by filling the bundle's name into patterns translated anew at each call.
 */
#include "shell/app/auto_menu_titles.h"

#include "shell/window/bundle_text.h"

QString AutoMenuTitles::name() const { return bundle_text("CFBundleName"); }

QString AutoMenuTitles::about() const { return tr("About %1").arg(name()); }

QString AutoMenuTitles::hide() const { return tr("Hide %1").arg(name()); }

QString AutoMenuTitles::quit() const { return tr("Quit %1").arg(name()); }

// The %1 lets a translation move the name within the title.
QString AutoMenuTitles::help() const { return tr("%1 Help").arg(name()); }
