#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <utility>

#include "platform/qt/settings_text.h"

namespace platform::qt {

// The settings file on disk, reached through the symbolic links at its path
// (a dotfile manager's link stays a link: its target is what is read and
// replaced). Nothing here can block on the file: a path that is not a regular
// file is never opened, a regular file is opened without blocking, and
// nothing beyond max_size is read. Main thread only.
class SettingsFile final {
public:
    // The most bytes read: the panel's own keys take under 100, and a save
    // never writes more (QtPreferences drops unknown keys to stay within).
    static constexpr qint64 max_size = qint64{64} * 1024;

    enum class State {
        missing,      // nothing there yet, or a folder on the way is missing
        usable,       // read and parsed; may be replaced
        damaged,      // a line that is not a setting, or larger than max_size
                      // (its whole lines within max_size are read); set
                      // aside (set_aside) before it is replaced
        read_only,    // read, but it grants no write permission: never replaced
        unreadable,   // cannot be read (permissions, I/O): never replaced
        not_regular,  // a FIFO, device, socket or folder: never opened nor replaced
    };

    struct Reading {
        State state = State::missing;
        // What the file holds: empty unless it was read (usable, read_only or
        // damaged; the lines that parse are here, within max_size).
        SettingsText text;
        // Why the file cannot be used as it is, as the end of a sentence that
        // starts with its path ("is a FIFO"); empty when missing or usable.
        QString problem;
    };

    explicit SettingsFile(QString path) : path_(std::move(path)) {}

    // The path as given, which may be a link.
    const QString& path() const { return path_; }
    // The file that path leads to after following its links (at most 40), as
    // it is now; for a dangling link the file it names.
    QString target() const;
    // Where a damaged target is kept: the target's path with ".bad" appended.
    QString bad_path() const { return target() + QStringLiteral(".bad"); }

    Reading read() const;
    // Writes `bytes` to a new file beside the target (<target>.saving-XXXXXX,
    // with the target's permissions), syncs it and renames it over the
    // target, making the target's folder if it is missing. On failure the
    // target is as it was and the new file is gone. Answers empty, or why it
    // failed.
    QString replace(const QByteArray& bytes) const;
    // Keeps the target's contents at bad_path() (one copy: an older one is
    // replaced) without changing the target: a second link to the same file,
    // or, where the file system has no links, the target moved there. Answers
    // empty, or why it failed.
    QString set_aside() const;
    // Removes what a save killed before its rename leaves beside the target:
    // regular files of this user's named <target>.saving-XXXXXX (six letters
    // or digits), a name only a save gives its new file. Only
    // for a caller that holds the lock every save is made under, so that no
    // save is in flight. Answers how many were removed.
    int remove_leftovers() const;

private:
    QString path_;
};

}  // namespace platform::qt
