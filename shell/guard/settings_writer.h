#pragma once

#include <QtCore/QString>

#include <memory>

#include "platform/qt/file_lock.h"

// The one process that changes the settings file: a lock beside it
// (<settings folder>/rifftap-panel.panel.lock, a FileLock) that the first
// panel holds from before it reads the settings until it has saved them for
// the last time, and a change made with no panel (the command line's) while
// it reads, changes and saves them. It does not depend on the runtime
// folder, so a panel started in another environment (another
// XDG_RUNTIME_DIR, or none) is still known to run. Where the lock cannot be
// made (no settings folder, something other than a file at its path) the
// settings are changed without it, as their own lock (QtPreferences) allows.
// Main thread only.
class SettingsWriter final {
public:
    // How long a starting panel waits for a change made with no panel (a
    // save, with its fsyncs) or for a panel that is ending, in milliseconds.
    static constexpr int panel_wait_ms = 10000;
    // How long a change made with no panel waits for the settings lock,
    // which other such changes and a panel's saves hold, in milliseconds.
    static constexpr int change_wait_ms = 10000;

    // Beside QtPreferences::shared()'s file; empty without one.
    static QString lock_path();

    // For a starting panel: takes the writer lock, waiting at most
    // panel_wait_ms for it, then the settings lock (waiting as long), and
    // reads the settings under it, so the panel starts with what the last
    // change saved; the settings lock is let go again, the writer lock held
    // by the answer. Says on stderr why it waits, and what it could not
    // lock. Null when another process held the writer lock for the whole
    // wait: another panel uses these settings, and this one must not run.
    static std::unique_ptr<SettingsWriter> claim_for_panel();

    // For a change made with no panel: takes the settings lock (waiting at
    // most change_wait_ms; the settings are read again under it) and then
    // the writer lock without waiting. Held until the answer is destroyed.
    enum class Change {
        claimed,       // nothing else writes the settings until the end of the answer
        panel_runs,    // a panel holds the writer lock: nothing is locked
        settings_busy  // the settings lock stayed held: nothing is locked
    };
    static Change claim_for_change(std::unique_ptr<SettingsWriter>* claim);

    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

private:
    explicit SettingsWriter(const QString& path) : lock_(path) {}
    // Takes lock_ for a starting panel, saying why it waits or goes on
    // without it; false when it stayed held for panel_wait_ms.
    bool wait_for_writer_lock();

    platform::qt::FileLock lock_;
    bool holds_settings_ = false;  // the settings lock too, until the end
};
