#pragma once

#include <QtCore/QString>

// The private folder that holds the one-panel socket and its lock: the
// first of these that is a folder of this user's own, reachable by nobody
// else (mode 0700 or stricter), and short enough that the socket's path fits
// in a Unix socket address (107 bytes):
//   1. XDG_RUNTIME_DIR, as the session set it (not when it is relative);
//   2. <temporary folder>/runtime-<user>, where Qt makes its own fallback;
//   3. ${XDG_CACHE_HOME:-$HOME/.cache}/rifftap-panel/runtime (the cache
//      folder as platform::qt::cache_folder() finds it), or, when that is
//      too long, <temporary folder>/rifftap-panel-<uid>-<hash of it>.
// 2 and 3 are made (mode 0700) when missing. A folder that another user owns
// is never used, whatever its mode; nor is a symbolic link in its place.
// Every launch of one user in one environment finds the same folder.
class RuntimeFolder final {
public:
    struct Found {
        QString path;  // empty when none of them is usable
        // Why an earlier choice was passed over (a HOME that is not absolute
        // among them, when the cache folder was needed), for a line on
        // stderr: empty when the first was used or XDG_RUNTIME_DIR was
        // merely unset or relative.
        QString passed_over;
    };

    static Found find();

    // The name of the socket in the folder.
    static constexpr const char* socket_name = "rifftap-panel.socket";
    // Whether <folder>/socket_name fits in a Unix socket address.
    static bool fits_socket(const QString& folder);
    // Empty when `folder` may hold the socket; else why not, as the end of a
    // sentence that starts with its path. Makes a missing folder when `make`.
    static QString refusal(const QString& folder, bool make);
};
