#pragma once

#include <QtCore/QString>

// The panel's texts and Qt's own (its dialogs' buttons) in the user's
// language: the first of the user's languages (LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG, as QLocale reads them) for which the panel has a
// catalogue. The panel's catalogues are built into the program; Qt's are
// read from Qt's translations folder (Debian's qt6-translations-l10n), and
// without them Qt's texts stay English. English needs no catalogue. The
// device's name is never in a catalogue. Main thread, once the application
// object exists; nothing happens on a second call for the same application
// object.
void install_translations();

// `source`, a text of the panel's catalogue under `context` (marked with
// QT_TRANSLATE_NOOP), in the user's language as install_translations()
// chooses it, for the few lines said where no translator can be installed:
// before the application object exists, or while it is being made. Loads
// the catalogue for this one text: for lines said once, on the way out.
QString translated_before_application(const char* context, const char* source);
