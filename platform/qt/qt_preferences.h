#pragma once

#include <QtCore/QSettings>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform::qt {

// The application's preferences: whole signed 32-bit numbers under ASCII keys
// in a QSettings INI file. A value reads as absent unless its text is such a
// number; a missing, empty, unreadable or garbled file reads as empty and is
// replaced, keeping its whole numbers, by the next synchronise that can write
// the folder. Where nothing can be written the store still answers reads and
// sets, and synchronise answers false. Main thread only.
class QtPreferences final {
public:
    // The application's store at default_path(), opened on first use; the
    // path is computed then, once, until reset_shared().
    static QtPreferences& shared();
    // Closes the shared store without synchronising; the next shared() reads
    // the environment again (for tests, which point XDG_CONFIG_HOME elsewhere).
    static void reset_shared();

    // ${XDG_CONFIG_HOME:-$HOME/.config}/rifftap-panel/rifftap-panel.conf; an
    // empty or relative XDG_CONFIG_HOME counts as unset.
    static QString default_path();

    explicit QtPreferences(QString path);

    std::optional<std::int32_t> int_value(const QString& key) const;
    // Held in memory until the next synchronise.
    void set_int_value(const QString& key, std::int32_t value);
    // Writes the file atomically (a lock file, a temporary file renamed over
    // the old one); answers whether the file now holds every value set.
    bool synchronize();

    const QString& path() const { return path_; }

private:
    bool replace_file();

    QString path_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform::qt
