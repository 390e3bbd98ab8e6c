#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMap>

namespace platform::qt {

// The text of a settings file in the INI form QSettings writes and reads:
//
//   [General]
//   mix=12
//   ring=1
//
// Lines end with LF, CR LF or a lone CR, as QSettings reads them, and are
// `[section]`, `key=value`, blank, or comments starting with `;` or `#`; keys
// and values are trimmed of spaces and tabs. Keys before any
// section belong to [General], as for QSettings. Keys and values are kept as
// the bytes the file holds, so that keys this program does not know survive a
// rewrite unchanged (comments do not, as with QSettings).
struct SettingsText {
    using Section = QMap<QByteArray, QByteArray>;

    // Section name to its keys; the keys outside any section are "General".
    QMap<QByteArray, Section> sections;
    // 1-based number of the first line that is none of the forms above, or 0.
    // The lines that parse are kept all the same.
    int damaged_line = 0;

    static const QByteArray general;
};

SettingsText parse_settings_text(const QByteArray& bytes);

// [General] first, then the other sections in name order, each key on its
// own line in key order, a blank line between sections: the layout QSettings
// writes, so either can read the other's file. Keys must not hold '=' or a
// line end and must not start with '[', ';' or '#'; values must hold no line end
// (parse_settings_text never makes such keys or values).
QByteArray format_settings_text(const SettingsText& text);

}  // namespace platform::qt
