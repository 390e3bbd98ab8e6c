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

// Whether the panel starts at login: a regular file (or a link to one) of at
// most 64 KiB is at the path, whoever made it, and its [Desktop Entry] says
// neither Hidden=true (how a user turns an entry off) nor
// X-GNOME-Autostart-enabled=false (GNOME's switch). Read afresh at each call,
// without ever blocking on what is there, so an entry made or removed by
// hand counts.
bool enabled();

// Writes the panel's own entry (atomically: a new file renamed into place),
// making the folder where it is missing; an entry that already turns the
// panel on is kept as it is, keys added by hand and all, and one that turns
// it off is replaced. False with `error` set when it cannot be done: no
// autostart folder, or something there that would not start the panel and
// is no entry to replace (a FIFO, a device or a link to one, a folder, a file
// too large or unreadable), which is left alone.
bool enable(QString* error);

// Removes the entry; nothing to do when there is none. False with `error` set
// when there is no autostart folder, something stands there that is not a
// file, or it cannot be removed.
bool disable(QString* error);

// The text of the panel's own entry.
QByteArray entry_text();

}  // namespace autostart
