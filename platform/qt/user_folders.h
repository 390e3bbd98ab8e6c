#pragma once

#include <QtCore/QString>

// The user's own folders, found one way for every part of the panel, as
// freedesktop.org's XDG Base Directory standard has them:
//   - an XDG_* variable that is unset, empty or not an absolute path counts
//     as unset (the standard's rule for a relative path: ignore it), and
//     the folder's default under the home folder is used;
//   - the home folder is HOME; where HOME is unset or empty, the password
//     database's home of the user (the effective uid). A HOME that is set to
//     a relative path is an error, as is no home at all: a folder under it
//     would land wherever the panel happens to be started.
// Nothing here makes or checks a folder on disk: callers do, when they use
// it. Reads the environment at each call. Any thread.
namespace platform::qt {

// One of the user's folders (or a file in one), or why there is none.
struct UserPath {
    QString path;  // absolute, without a trailing '/'; empty exactly when `error` is set
    // A sentence that names the variable at fault ("HOME is \"relative\",
    // which is not an absolute path"), for the caller to say in its own way.
    QString error;
};

// HOME, or the password database's home where HOME is unset or empty.
UserPath home_folder();

// XDG_CONFIG_HOME, or <home>/.config.
UserPath config_folder();

// XDG_CACHE_HOME, or <home>/.cache.
UserPath cache_folder();

// <config>/autostart, where XDG Autostart looks for the user's own entries.
UserPath autostart_folder();

// XDG_RUNTIME_DIR, or empty where it is unset, empty or not absolute: it has
// no default, so the caller picks a replacement of its own.
QString runtime_folder();

}  // namespace platform::qt
