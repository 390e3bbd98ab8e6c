/*
 * Keeps integer preferences in memory over a settings file. The constructor reads the file once;
 * set_int_value only records a change, and int_value looks at those changes before the text that
 * was read. synchronize does the writing: it takes a lock, reads the file again, merges the
 * changes into it and replaces it. The state found at each reading decides whether saving is
 * allowed, and problems go to stderr once per kind.
 */
#include "platform/qt/qt_preferences.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/parse_int32.h"

namespace platform::qt {
namespace {

std::unique_ptr<QtPreferences>& shared_store() {
    static std::unique_ptr<QtPreferences> store;
    return store;
}

// The user's home from the password database, or empty.
QString password_database_home() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system names no limit.
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry = {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
    // pw_dir points into the local buffer, so the name has to be copied out before returning.
    return QFile::decodeName(found->pw_dir);
}

// A value as QSettings may have written it: plain, or in double quotes.
std::optional<std::int32_t> stored_number(const QByteArray& text) {
    QByteArray bare = text;
    // The size check keeps a lone quote from counting as both the opening and the closing one. The
    // text "12" in quotes reads as 12.
    if (bare.size() >= 2 && bare.startsWith('"') && bare.endsWith('"')) bare = bare.mid(1, bare.size() - 2);
    return platform::parse_int32(std::string_view(bare.constData(), static_cast<std::size_t>(bare.size())));
}

}  // namespace

QtPreferences& QtPreferences::shared() {
    auto& store = shared_store();
    if (store == nullptr) store = std::make_unique<QtPreferences>(default_path());
    return *store;
}

// The next shared() builds a new store and reads the file again; references from earlier calls are
// dangling after this.
void QtPreferences::reset_shared() { shared_store().reset(); }

QString QtPreferences::default_path() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path would depend on the current directory, so it counts as unset. With
    // XDG_CONFIG_HOME unset and HOME at /home/u, the base is /home/u/.config.
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty() || QDir::isRelativePath(home)) home = password_database_home();
        if (home.isEmpty()) home = QDir::homePath();
        base = home + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/rifftap-panel/rifftap-panel.conf");
}

QtPreferences::QtPreferences(QString path) : file_(std::move(path)) {
    SettingsFile::Reading reading = file_.read();
    text_ = std::move(reading.text);
    const QString& problem = reading.problem;
    switch (reading.state) {
        case SettingsFile::State::missing:
        case SettingsFile::State::usable: break;
        // Damage does not stop saving: writable_ is left alone, and the file is moved aside only
        // when synchronize is about to replace it.
        case SettingsFile::State::damaged:
            say_once(file_problem,
                     QStringLiteral("%1 %2: %3; it is kept as %4 when the settings are next saved")
                         .arg(file_.path(), problem,
                              text_.sections.isEmpty() ? QStringLiteral("starting with the defaults")
                                                       : QStringLiteral("the values on its other lines are used"),
                              file_.bad_path()));
            break;
        case SettingsFile::State::read_only:
            // No method here turns writable_ back on, so synchronize refuses to save for the rest
            // of this object's life.
            writable_ = false;
            say_once(file_problem,
                     QStringLiteral("%1 %2: the settings are read from it but not saved").arg(file_.path(), problem));
            break;
        case SettingsFile::State::unreadable:
        case SettingsFile::State::not_regular:
            writable_ = false;
            say_once(file_problem, QStringLiteral("%1 %2: starting with the defaults, and the settings are not saved")
                                       .arg(file_.path(), problem));
            break;
    }
}

std::optional<std::int32_t> QtPreferences::int_value(const QString& key) const {
    const QByteArray name = key.toLatin1();
    // A value that was set but not yet saved hides the stored one, so callers read back what they
    // set.
    if (const auto unsaved = unsaved_.constFind(name); unsaved != unsaved_.cend()) return *unsaved;
    const auto general = text_.sections.constFind(SettingsText::general);
    if (general == text_.sections.cend()) return std::nullopt;
    const auto stored = general->constFind(name);
    if (stored == general->cend()) return std::nullopt;
    return stored_number(*stored);
}

void QtPreferences::set_int_value(const QString& key, std::int32_t value) { unsaved_[key.toLatin1()] = value; }

bool QtPreferences::synchronize() {
    if (unsaved_.isEmpty()) return true;
    if (!writable_) return false;  // said when the file was read
    // The lock file sits beside the settings file, so the directory has to exist first.
    QDir().mkpath(QFileInfo(file_.path()).absolutePath());
    QLockFile lock(file_.path() + QStringLiteral(".lock"));
    // A lock that cannot be had does not stop the save. Only one held by someone else after the
    // wait is reported; other lock errors pass silently. When taken, it is held until this method
    // returns, covering the read, the merge and the replacement.
    if (!lock.tryLock(lock_wait_ms) && lock.error() == QLockFile::LockFailedError) {
        say_once(lock_skipped, QStringLiteral("%1.lock is held by another program or is not a lock file; saving "
                                              "without it")
                                   .arg(file_.path()));
    }
    // Another program may have saved since the last reading, so the changes are merged into the
    // file as it is now. If it held first=1 and second=2, the other program wrote second=3 and
    // this one set first=5, the result is first=5 and second=3.
    SettingsFile::Reading now = file_.read();
    if (!may_replace(now)) return false;
    // If the file has vanished, the text last known here brings back its other values too.
    SettingsText next = now.state == SettingsFile::State::missing ? text_ : std::move(now.text);
    next.damaged_line = 0;
    bool every_key = true;
    for (auto value = unsaved_.cbegin(); value != unsaved_.cend(); ++value) {
        if (is_plain_settings_key(value.key())) {
            next.sections[SettingsText::general][value.key()] = QByteArray::number(*value);
        } else {
            // An unwritable key does not hold up the others, but it makes the result false on each
            // call while it remains in unsaved_.
            every_key = false;
            say_once(key_unsaved, QStringLiteral("the setting \"%1\" has a name that cannot be saved")
                                      .arg(QString::fromLatin1(value.key())));
        }
    }
    // On failure both text_ and unsaved_ are untouched, so int_value answers as before and a later
    // call tries again.
    if (const QString error = file_.replace(format_settings_text(next)); !error.isEmpty()) {
        say_once(save_failed, QStringLiteral("could not save the settings to %1: %2; the file keeps its previous "
                                             "values")
                                  .arg(file_.target(), error));
        return false;
    }
    text_ = std::move(next);
    // Saved keys are now found in text_. Those that could not be written stay, so that int_value
    // still answers them.
    for (auto value = unsaved_.begin(); value != unsaved_.end();) {
        value = is_plain_settings_key(value.key()) ? unsaved_.erase(value) : std::next(value);
    }
    return every_key;
}

// Judges the file as just read under synchronize, since its state may have changed since the
// constructor looked.
bool QtPreferences::may_replace(const SettingsFile::Reading& reading) {
    switch (reading.state) {
        case SettingsFile::State::missing:
        case SettingsFile::State::usable: return true;
        case SettingsFile::State::damaged:
            // The damaged original must be set aside before anything replaces it. A failure here
            // leaves writable_ as it is, so the next synchronize tries again, unlike the states
            // below, which end saving.
            if (const QString error = file_.set_aside(); !error.isEmpty()) {
                say_once(save_failed, QStringLiteral("could not keep the damaged %1 as %2 (%3): the settings are not "
                                                     "saved, and it is left as it is")
                                          .arg(file_.target(), file_.bad_path(), error));
                return false;
            }
            say_once(set_aside, QStringLiteral("kept the damaged %1 as %2").arg(file_.target(), file_.bad_path()));
            return true;
        case SettingsFile::State::read_only:
        case SettingsFile::State::unreadable:
        case SettingsFile::State::not_regular:
            writable_ = false;
            say_once(file_problem,
                     QStringLiteral("%1 %2: the settings are not saved").arg(file_.target(), reading.problem));
            return false;
    }
    return false;
}

// Each notice is a bit in said_, so a kind is printed once even if its text differs: a failed
// set-aside and a failed replacement share save_failed, and the first silences the second.
void QtPreferences::say_once(Notice notice, const QString& text) {
    if ((said_ & notice) != 0) return;
    said_ |= notice;
    std::fprintf(stderr, "rifftap-panel: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace platform::qt
