#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// Starting the panel at login: an XDG autostart entry in the user's own
// autostart folder, ${XDG_CONFIG_HOME:-$HOME/.config}/autostart/ as
// platform::qt::autostart_folder() finds it, named like the installed desktop
// entry, which starts the panel with its window hidden (`rifftap-panel
// --hidden`). The desktop reads the folder at login; nothing else is
// involved, so the entry works under any desktop that follows the XDG
// Autostart standard (freedesktop.org). Main thread only.
namespace autostart {

// The entry's full path; empty when there is no autostart folder (a HOME
// that is not an absolute path, or no home at all; enable and disable say
// so).
QString entry_path();

// Whether the panel starts at login: an entry is at the path, whoever made
// it, and it does not say Hidden=true (how a user turns an entry off).
// Read afresh at each call, so an entry made or removed by hand counts.
bool enabled();

// Writes the panel's own entry (atomically: a new file renamed into place),
// making the folder where it is missing; an entry that already turns the
// panel on is kept as it is. False with `error` set when it cannot be done;
// without an autostart folder nothing is made.
bool enable(QString* error);

// Removes the entry; nothing to do when there is none. False with `error` set
// when there is no autostart folder, something stands there that is not a
// file, or it cannot be removed.
bool disable(QString* error);

// The text of the panel's own entry.
QByteArray entry_text();

}  // namespace autostart
