/*
 * Answers reads from two layers: values set but not yet saved, then the file's text as last read
 * or saved. A save does not write out what was read at the start; it reads the file again, lays
 * the unsaved values over it, and replaces the file with the result. Both layers hold values as
 * their text in the file, so numbers are parsed and strings unescaped at each read. The keys read
 * or set are remembered, because a save that outgrows the size limit drops others first. Problems
 * on the way clear writable_ or leave the values unsaved, and are said once per kind.
 */
#include "platform/qt/qt_preferences.h"

#include <QtCore/QCoreApplication>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/parse_int32.h"
#include "platform/qt/file_lock.h"
#include "platform/qt/stderr_line.h"
#include "platform/settings_key.h"

namespace platform::qt {
namespace {

// Made on the first call and returned by reference, so that shared() can fill the same pointer
// that reset_shared() empties.
std::unique_ptr<QtPreferences>& shared_store() {
    static std::unique_ptr<QtPreferences> store;
    return store;
}

struct Range {
    std::int32_t min;
    std::int32_t max;
};

// Looked up by the name without its section, so a limit has to be registered under that name:
// "ring" covers a stored "unit/ring" too.
QMap<QByteArray, Range>& limits() {
    static QMap<QByteArray, Range> ranges;
    return ranges;
}

// The bytes format_settings_text spends on one key's line.
qsizetype line_size(const QByteArray& key, const QByteArray& value) { return key.size() + value.size() + 2; }

// A value as QSettings may have written it: plain, or in double quotes.
QByteArray unquoted(const QByteArray& text) {
    // A single quote character both starts and ends its text; the size check leaves it as it is
    // instead of counting it as a pair.
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) return text.mid(1, text.size() - 2);
    return text;
}

std::optional<std::int32_t> stored_number(const QByteArray& text) {
    // Needs a name of its own: the view passed to the parser points into these bytes and must not
    // outlive them.
    const QByteArray bare = unquoted(text);
    return platform::parse_int32(std::string_view(bare.constData(), static_cast<std::size_t>(bare.size())));
}

std::string_view view_of(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// A key's section ("General" for a plain name) and its name in the section.
struct KeyPlace {
    QByteArray section;
    QByteArray name;
};

KeyPlace place_of(const QByteArray& key) {
    // The first slash splits the key, so "a/b/c" is the name "b/c" in section "a".
    const qsizetype slash = key.indexOf('/');
    if (slash < 0) return {SettingsText::general, key};
    return {key.left(slash), key.mid(slash + 1)};
}

// The full key of a name in a section, as used_ and unsaved_ hold it.
QByteArray key_of(const QByteArray& section, const QByteArray& name) {
    // Undoes place_of: "mix" in the general section is "mix" again, and "ring" in "unit" is
    // "unit/ring".
    return section == SettingsText::general ? name : section + '/' + name;
}

}  // namespace

QtPreferences& QtPreferences::shared() {
    auto& store = shared_store();
    if (store == nullptr) store = std::make_unique<QtPreferences>(default_path());
    return *store;
}

// Values not yet saved are lost with the store, and a reference obtained from shared() before this
// must not be used after it.
void QtPreferences::reset_shared() { shared_store().reset(); }

void QtPreferences::limit(const QString& key, std::int32_t min, std::int32_t max) {
    // A second call for the same key replaces its range. The table is consulted at each read, so
    // stores that are already open follow it too.
    limits()[key.toLatin1()] = Range{min, max};
}

UserPath QtPreferences::default_path() {
    UserPath config = config_folder();
    // An empty path stays empty, without the file name added, because that is how the constructor
    // recognises that there is no folder.
    if (!config.path.isEmpty()) config.path += QStringLiteral("/rifftap-panel/rifftap-panel.conf");
    return config;
}

QtPreferences::QtPreferences(QString path) : QtPreferences(UserPath{std::move(path), {}}) {}

QtPreferences::QtPreferences(const UserPath& location) : file_(location.path) {
    if (location.path.isEmpty()) {
        writable_ = false;
        say_once(file_problem,
                 QCoreApplication::translate("Settings",
                                             "no folder for the settings (%1): starting with the defaults, and "
                                             "the settings are not saved")
                     .arg(location.error));
        // text_ stays empty, so a key reads as absent until it is set in memory.
        return;
    }
    read_file();
}

QString QtPreferences::lock_path() const {
    return file_.path().isEmpty() ? QString() : file_.path() + QStringLiteral(".lock");
}

FileLock::Result QtPreferences::hold_lock(int wait_ms, QString* problem) {
    // A lock already held is kept without waiting, and the file is not read again.
    if (held_lock_ != nullptr) return FileLock::Result::locked;
    if (file_.path().isEmpty()) {
        if (problem != nullptr) {
            *problem = QCoreApplication::translate("Settings", "no settings file, so no lock for it");
        }
        return FileLock::Result::refused;
    }
    // The lock file stands in the settings folder, which may not exist on a first run.
    QDir().mkpath(QFileInfo(file_.path()).absolutePath());
    auto lock = std::make_unique<FileLock>(lock_path());
    const FileLock::Result result = lock->lock(wait_ms);
    if (result == FileLock::Result::locked) {
        held_lock_ = std::move(lock);
        file_.remove_leftovers();
    } else if (problem != nullptr) {
        *problem = QStringLiteral("%1 %2").arg(lock->path(), lock->problem());
    }
    // Read after the lock is taken, so that no save made under the lock can fall between this
    // reading and the caller's own save. Values set but unsaved are untouched and still win over
    // what is read. When another process holds the lock, the earlier text stays.
    if (result != FileLock::Result::busy) read_file();
    return result;
}

void QtPreferences::release_lock() { held_lock_.reset(); }

void QtPreferences::read_file() {
    SettingsFile::Reading reading = file_.read();
    // Moved before the state is examined, because the damaged case below looks at text_ to tell
    // whether any line was readable.
    text_ = std::move(reading.text);
    const QString& problem = reading.problem;
    switch (reading.state) {
        case SettingsFile::State::missing:
        case SettingsFile::State::usable: break;
        // writable_ stays true here: the next save may still replace the file, once may_replace
        // has put the damaged one aside.
        case SettingsFile::State::damaged:
            say_once(
                file_problem,
                QCoreApplication::translate("Settings", "%1 %2: %3; it is kept as %4 when the settings are next saved")
                    .arg(file_.path(), problem,
                         text_.sections.isEmpty()
                             ? QCoreApplication::translate("Settings", "starting with the defaults")
                             : QCoreApplication::translate("Settings", "the values on its readable lines are used"),
                         file_.bad_path()));
            break;
        case SettingsFile::State::read_only:
            writable_ = false;
            say_once(file_problem,
                     QCoreApplication::translate("Settings", "%1 %2: the settings are read from it but not saved")
                         .arg(file_.path(), problem));
            break;
        case SettingsFile::State::unreadable:
        case SettingsFile::State::not_regular:
            // Nothing here sets writable_ back to true, so this store does not save again even if
            // the file is later repaired.
            writable_ = false;
            say_once(file_problem, QCoreApplication::translate(
                                       "Settings", "%1 %2: starting with the defaults, and the settings are not saved")
                                       .arg(file_.path(), problem));
            break;
    }
}

// Looks at the file's text only, not at unsaved values. A key stored with an empty value gives an
// empty array, which differs from none.
std::optional<QByteArray> QtPreferences::file_text(const QByteArray& key) const {
    const KeyPlace place = place_of(key);
    const auto section = text_.sections.constFind(place.section);
    if (section == text_.sections.cend()) return std::nullopt;
    const auto stored = section->constFind(place.name);
    if (stored == section->cend()) return std::nullopt;
    return *stored;
}

std::optional<std::int32_t> QtPreferences::int_value(const QString& key) const {
    const QByteArray name = key.toLatin1();
    // Noted before the lookup, so that a key counts as used even when it is absent now and appears
    // in the file by the next save.
    used_.insert(name);
    // An unsaved value hides the file's even when it is no number, and it is returned without the
    // limit check, which applies to text from the file.
    if (const auto unsaved = unsaved_.constFind(name); unsaved != unsaved_.cend()) return stored_number(*unsaved);
    const std::optional<QByteArray> stored = file_text(name);
    if (!stored) return std::nullopt;
    const std::optional<std::int32_t> number = stored_number(*stored);
    // A limit holds for its name in every section: each unit's "ring" as [General]'s.
    if (const auto range = limits().constFind(place_of(name).name); number && range != limits().cend()) {
        // With a limit of 0 to 10, a stored 10 is returned and an 11 reads as absent; the text in
        // the file is not changed by this.
        if (*number < range->min || *number > range->max) return std::nullopt;
    }
    return number;
}

std::optional<QByteArray> QtPreferences::string_value(const QString& key) const {
    const QByteArray name = key.toLatin1();
    used_.insert(name);
    std::optional<QByteArray> text;
    if (const auto unsaved = unsaved_.constFind(name); unsaved != unsaved_.cend()) {
        text = *unsaved;
    } else {
        text = file_text(name);
    }
    if (!text) return std::nullopt;
    // Quotes come off before the escapes are decoded. A string that itself begins and ends with
    // quotes is stored with %22 at both ends, so its own quotes survive.
    const std::string bytes = platform::percent_unescape(view_of(unquoted(*text)));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void QtPreferences::set_int_value(const QString& key, std::int32_t value) {
    used_.insert(key.toLatin1());
    // Digits and a minus sign need no escaping, so the number's text goes in as it is. Setting the
    // key again before a save replaces it.
    unsaved_[key.toLatin1()] = QByteArray::number(value);
}

void QtPreferences::set_string_value(const QString& key, const QByteArray& value) {
    QByteArray escaped(
        static_cast<qsizetype>(platform::percent_escaped_capacity(static_cast<std::size_t>(value.size()))), '\0');
    // The buffer was made for the longest possible result and is cut to the length written: "a b"
    // becomes the five bytes "a%20b", with no zero bytes left behind them.
    escaped.resize(static_cast<qsizetype>(
        platform::percent_escape(view_of(value), escaped.data(), static_cast<std::size_t>(escaped.size()))));
    used_.insert(key.toLatin1());
    unsaved_[key.toLatin1()] = escaped;
}

bool QtPreferences::synchronize() {
    // With nothing set, the answer is true without touching the disk, even for a store that cannot
    // save.
    if (unsaved_.isEmpty()) return true;
    if (!writable_) return false;  // said when the file was read
    // Without its folder there is no lock, and the save says why it failed.
    FileLock lock(lock_path());
    // The local lock lives until this function returns, so it covers the reading, the merge and
    // the rename. A store that already holds the lock takes no second one.
    if (held_lock_ == nullptr && QDir().mkpath(QFileInfo(file_.path()).absolutePath())) {
        if (lock.lock(lock_wait_ms) != FileLock::Result::locked) {
            say_once(
                lock_skipped,
                QCoreApplication::translate("Settings", "%1 %2; saving without it").arg(lock.path(), lock.problem()));
        }
    }
    if (held_lock_ != nullptr || lock.is_locked()) file_.remove_leftovers();
    SettingsFile::Reading now = file_.read();
    // may_replace puts a damaged file aside as the .bad copy; this remembers it, so that the size
    // branch below does not do so a second time.
    const bool kept_as_bad = now.state == SettingsFile::State::damaged;
    if (!may_replace(now)) return false;
    // If the file has vanished, the save starts from the values last known, so they come back with
    // the new ones. text_ is copied, not moved, and so stays whole if the save fails.
    SettingsText next = now.state == SettingsFile::State::missing ? text_ : std::move(now.text);
    // The new text is formatted from parsed values alone, so the mark of a bad line in the old
    // file no longer applies.
    next.damaged_line = 0;
    bool every_key = true;
    for (auto value = unsaved_.cbegin(); value != unsaved_.cend(); ++value) {
        if (platform::is_settings_key(view_of(value.key()))) {
            const KeyPlace place = place_of(value.key());
            next.sections[place.section][place.name] = *value;
        } else {
            // One unusable name does not stop the others: they are saved, and the answer is still
            // false.
            every_key = false;
            say_once(key_unsaved,
                     QCoreApplication::translate("Settings", "the setting \"%1\" has a name that cannot be saved")
                         .arg(QString::fromLatin1(value.key())));
        }
    }
    QByteArray bytes = format_settings_text(next);
    if (bytes.size() > SettingsFile::max_size) {
        const int dropped = drop_unused_keys(next, bytes.size() - SettingsFile::max_size);
        bytes = format_settings_text(next);
        // Still too large means that the keys in use do not fit by themselves. This is checked
        // before the file is put aside, so giving up here makes no extra copy.
        if (bytes.size() > SettingsFile::max_size) {
            say_once(save_failed, QCoreApplication::translate(
                                      "Settings", "could not save the settings to %1: they do not fit in %2 KiB")
                                      .arg(file_.target())
                                      .arg(SettingsFile::max_size / 1024));
            return false;
        }
        if (!kept_as_bad) {
            if (const QString error = file_.set_aside(); !error.isEmpty()) {
                say_once(save_failed,
                         QCoreApplication::translate("Settings",
                                                     "could not keep %1 as %2 (%3): the settings are not saved, and "
                                                     "it is left as it is")
                             .arg(file_.target(), file_.bad_path(), error));
                return false;
            }
        }
        say_once(keys_dropped,
                 QCoreApplication::translate("Settings",
                                             "dropped %1 settings this panel does not use, so that %2 stays within "
                                             "%3 KiB; the file as it was is kept as %4")
                     .arg(dropped)
                     .arg(file_.target())
                     .arg(SettingsFile::max_size / 1024)
                     .arg(file_.bad_path()));
    }
    // An empty string means success. On failure neither text_ nor unsaved_ has changed, so a later
    // synchronise can try again with the same values.
    if (const QString error = file_.replace(bytes); !error.isEmpty()) {
        say_once(save_failed,
                 QCoreApplication::translate("Settings",
                                             "could not save the settings to %1: %2; the file keeps its previous "
                                             "values")
                     .arg(file_.target(), error));
        return false;
    }
    text_ = std::move(next);
    for (auto value = unsaved_.begin(); value != unsaved_.end();) {
        // Saved keys leave the unsaved layer, since text_ now answers for them. A key with an
        // unusable name stays, so it can still be read in this run, and later calls answer false
        // again.
        value = platform::is_settings_key(view_of(value.key())) ? unsaved_.erase(value) : std::next(value);
    }
    return every_key;
}

int QtPreferences::drop_unused_keys(SettingsText& text, qsizetype excess) const {
    struct Line {
        qsizetype size;
        QByteArray section;
        QByteArray key;
    };
    // Collected first and removed afterwards, because removing entries during the walk would
    // invalidate its iterators.
    std::vector<Line> unused;
    for (auto section = text.sections.cbegin(); section != text.sections.cend(); ++section) {
        for (auto key = section->cbegin(); key != section->cend(); ++key) {
            if (used_.contains(key_of(section.key(), key.key()))) continue;
            // The size is that of the whole line: "mix" with the value "12" counts 3 + 2 + 2 = 7
            // bytes.
            unused.push_back({line_size(key.key(), key.value()), section.key(), key.key()});
        }
    }
    // The largest first, so that as few as possible go; an emptied section's
    // heading goes too, which only frees more.
    std::sort(unused.begin(), unused.end(), [](const Line& a, const Line& b) { return a.size > b.size; });
    int dropped = 0;
    for (const Line& line : unused) {
        // With 50 bytes to free and unused lines of 40, 30 and 20, the first two go (50, 10, -20)
        // and the third stays.
        if (excess <= 0) break;
        SettingsText::Section& section = text.sections[line.section];
        section.remove(line.key);
        // The reference taken above is dead once its section is removed, so it must not be used
        // after this.
        if (section.isEmpty()) text.sections.remove(line.section);
        excess -= line.size;
        ++dropped;
    }
    return dropped;
}

// More than a question: for a damaged file it makes the .bad copy, so it belongs directly before a
// save.
bool QtPreferences::may_replace(const SettingsFile::Reading& reading) {
    switch (reading.state) {
        case SettingsFile::State::missing:
        case SettingsFile::State::usable: return true;
        case SettingsFile::State::damaged:
            if (const QString error = file_.set_aside(); !error.isEmpty()) {
                say_once(save_failed,
                         QCoreApplication::translate("Settings",
                                                     "could not keep the damaged %1 as %2 (%3): the settings are not "
                                                     "saved, and it is left as it is")
                             .arg(file_.target(), file_.bad_path(), error));
                // writable_ is left true, so the next synchronise tries to put the file aside
                // again.
                return false;
            }
            say_once(set_aside, QCoreApplication::translate("Settings", "kept the damaged %1 as %2")
                                    .arg(file_.target(), file_.bad_path()));
            return true;
        case SettingsFile::State::read_only:
        case SettingsFile::State::unreadable:
        case SettingsFile::State::not_regular:
            // The file may have become like this since it was first read. Later saves then stop
            // early, without reading it again.
            writable_ = false;
            say_once(file_problem, QCoreApplication::translate("Settings", "%1 %2: the settings are not saved")
                                       .arg(file_.target(), reading.problem));
            return false;
    }
    return false;
}

void QtPreferences::say_once(Notice notice, const QString& text) {
    // One bit for each kind: after file_problem (1) and save_failed (4), said_ is 5, and another
    // save_failed is dropped even if its text differs. A new store starts from 0.
    if ((said_ & notice) != 0) return;
    said_ |= notice;
    say(text);
}

}  // namespace platform::qt
