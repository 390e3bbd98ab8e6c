#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/qt/file_lock.h"
#include "platform/qt/settings_file.h"
#include "platform/qt/settings_text.h"
#include "platform/qt/user_folders.h"

namespace platform::qt {

// The application's preferences: whole signed 32-bit numbers and strings
// under ASCII keys of an INI file (the layout QSettings writes, so files of
// earlier versions read the same): a plain key ("mix") in the [General]
// section, "section/name" as `name` in [section], as QSettings places them
// (the key rules: platform/settings_key.h). A number reads as absent unless
// its text is such a number. A string is written with the bytes outside
// A-Z a-z 0-9 _ - . as %XX, so that any text fits on its line and reads back
// byte for byte; a string another program wrote reads as its text, each %XX
// as its byte.
//
// Nothing the user set is lost: a save writes a new file and renames it over
// the old one, and leaves the old one as it was when anything fails. A file
// that is read-only, unreadable or not a regular file is never replaced (the
// panel starts with what it could read, or the defaults); a damaged file's
// readable values are used and it is kept as <file>.bad before a new one
// takes its place (see SettingsFile). A save never writes a file larger
// than the reader accepts (SettingsFile::max_size): keys no one here read or
// set are dropped until it fits, and the file as it was is kept as
// <file>.bad. Each such problem is said once on stderr, as a line starting
// "rifftap-panel: ". Neither reading nor the lock ever blocks on what stands
// at their paths; a save waits at most lock_wait_ms for the lock. A save
// made under the lock, and hold_lock(), first remove the temporary files a
// save killed between its link and its rename left beside the file
// (SettingsFile::remove_leftovers): no other save is in flight then. Main
// thread only.
class QtPreferences final {
public:
    // How long a save waits for the lock file QSettings uses (<path>.lock,
    // held by a running earlier version; see FileLock) before it saves
    // without it; the rename keeps the file whole either way. A lock path
    // that is not a regular file is not waited for.
    static constexpr int lock_wait_ms = 300;

    // The application's store at default_path(), opened on first use; the
    // path is computed then, once, until reset_shared().
    static QtPreferences& shared();
    // Closes the shared store without synchronising; the next shared() reads
    // the environment again (for tests, which point XDG_CONFIG_HOME elsewhere).
    static void reset_shared();

    // <config folder>/rifftap-panel/rifftap-panel.conf, the config folder as
    // config_folder() finds it; or why there is none.
    static UserPath default_path();

    // From now on a stored value of `key` outside min..max (inclusive) reads
    // as absent, as a value that is no number does; for every store.
    static void limit(const QString& key, std::int32_t min, std::int32_t max);

    // Reads the file at `path` now.
    explicit QtPreferences(QString path);
    // The file at `location.path`; where there is none, a store that starts
    // with the defaults, holds what is set in memory only and never saves
    // (each synchronise answers false), which it says once, now, with
    // `location.error`.
    explicit QtPreferences(const UserPath& location);

    std::optional<std::int32_t> int_value(const QString& key) const;
    // The bytes stored under `key`, or none.
    std::optional<QByteArray> string_value(const QString& key) const;
    // Held in memory until the next synchronise.
    void set_int_value(const QString& key, std::int32_t value);
    void set_string_value(const QString& key, const QByteArray& value);
    // Saves the values set since the last synchronise into the file as it is
    // now (other keys in it are kept). Answers whether the file now holds
    // every value set: true when there was nothing to save; false when the
    // file is kept read-only or the save failed, and then the values stay
    // set, for a later synchronise to try again.
    bool synchronize();

    const QString& path() const { return file_.path(); }
    // <path>.lock, the lock every save is made under; empty without a path.
    QString lock_path() const;

    // Takes the lock and keeps it until release_lock(), waiting at most
    // `wait_ms` milliseconds for it, and reads the file again: a change
    // computed from what is read from now on and saved before release_lock()
    // loses no other process's save. Saves meanwhile take no lock of their
    // own. When it does not lock, `problem` says why, as a whole sentence
    // that starts with the lock's path (for the caller to say); the file is
    // read again all the same unless another process holds the lock.
    FileLock::Result hold_lock(int wait_ms, QString* problem);
    // Lets the lock go (the file beside it is removed); nothing when not held.
    void release_lock();
    bool holds_lock() const { return held_lock_ != nullptr; }

private:
    enum Notice : unsigned {
        file_problem = 1,
        set_aside = 2,
        save_failed = 4,
        lock_skipped = 8,
        key_unsaved = 16,
        keys_dropped = 32,
    };
    void say_once(Notice notice, const QString& text);
    // The text the file holds under `key` as last read or saved, or none.
    std::optional<QByteArray> file_text(const QByteArray& key) const;
    // Reads the file at the path into text_, saying once what is wrong with it.
    void read_file();
    // Removes keys no one here read or set, the largest first, until their
    // lines add up to `excess` bytes (> 0) or none is left; answers how many.
    int drop_unused_keys(SettingsText& text, qsizetype excess) const;
    // Whether a save may replace the file as `reading` found it; says why not.
    bool may_replace(const SettingsFile::Reading& reading);

    SettingsFile file_;
    SettingsText text_;                     // the file as last read or saved
    QMap<QByteArray, QByteArray> unsaved_;  // full key to its text in the file
    mutable QSet<QByteArray> used_;         // every key read or set: the ones a save keeps
    bool writable_ = true;
    unsigned said_ = 0;
    std::unique_ptr<FileLock> held_lock_;  // set between hold_lock() and release_lock()
};

}  // namespace platform::qt
