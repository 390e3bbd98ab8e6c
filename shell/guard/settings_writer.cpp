/*
 * Decides who may write the settings, using two locks: the writer lock beside the settings file,
 * and the lock that QtPreferences holds on the settings themselves. A panel takes the writer lock
 * first and keeps it as long as its claim lives, holding the settings lock only briefly at the
 * start. A one-off change takes the settings lock first and keeps both until its claim is
 * destroyed. The orders are opposite, but a change never waits for the writer lock, so the two
 * cannot block each other for good.
 */
#include "shell/guard/settings_writer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include "platform/qt/qt_preferences.h"
#include "platform/qt/stderr_line.h"

using platform::qt::FileLock;
using platform::qt::QtPreferences;

namespace {

// Says what stands in the way of the settings lock, unless it is held.
void say_settings_lock(FileLock::Result result, const QString& problem) {
    // A busy result is left to the callers, which word it differently.
    if (result == FileLock::Result::refused) {
        platform::qt::say(QCoreApplication::translate("SettingsWriter", "%1; going on without it").arg(problem));
    }
}

}  // namespace

QString SettingsWriter::lock_path() {
    const QString settings = QtPreferences::shared().path();
    // No settings file means no place for a lock beside it, hence the empty path.
    return settings.isEmpty() ? QString()
                              : QFileInfo(settings).absolutePath() + QStringLiteral("/rifftap-panel.panel.lock");
}

SettingsWriter::~SettingsWriter() {
    lock_.unlock();
    // Set only by claim_for_change; a panel's claim has already given the settings lock back.
    if (holds_settings_) QtPreferences::shared().release_lock();
}

bool SettingsWriter::wait_for_writer_lock() {
    // The lock file cannot be created in a folder that does not exist yet.
    QDir().mkpath(QFileInfo(lock_.path()).absolutePath());
    // Tried without waiting first, so that the notice about waiting appears only when there is a
    // wait.
    FileLock::Result result = lock_.lock(0);
    if (result == FileLock::Result::busy) {
        platform::qt::say(
            QCoreApplication::translate(
                "SettingsWriter", "%1 is held: another panel or a command changes the settings; waiting up to %2 s")
                .arg(lock_.path())
                .arg(panel_wait_ms / 1000));
        result = lock_.lock(panel_wait_ms);
    }
    if (result == FileLock::Result::busy) {
        platform::qt::say(QCoreApplication::translate(
                              "SettingsWriter",
                              "another panel runs with the settings in %1, in another session or environment (its "
                              "socket is not where this launch looks): ending, so that it stays their only writer")
                              .arg(QtPreferences::shared().path()));
        return false;
    }
    // Only a busy lock proves another holder; one that is refused is reported and the launch goes
    // on, so true does not promise that the lock is held.
    if (result == FileLock::Result::refused) {
        platform::qt::say(QCoreApplication::translate("SettingsWriter", "%1 %2; running without it")
                              .arg(lock_.path(), lock_.problem()));
    }
    return true;
}

std::unique_ptr<SettingsWriter> SettingsWriter::claim_for_panel() {
    QtPreferences& settings = QtPreferences::shared();
    std::unique_ptr<SettingsWriter> claim(new SettingsWriter(lock_path()));
    // Without a settings file (said when it was looked for) nothing is saved.
    if (settings.path().isEmpty()) return claim;
    // The null claim is how the caller learns that another holder kept the writer lock for the
    // whole wait.
    if (!claim->wait_for_writer_lock()) return nullptr;
    QString problem;
    // Taken to let a save in progress finish before the panel goes on, and released again below so
    // that later saves can take it.
    FileLock::Result settings_lock = settings.hold_lock(0, &problem);
    if (settings_lock == FileLock::Result::busy) {
        platform::qt::say(QCoreApplication::translate("SettingsWriter",
                                                      "%1; waiting up to %2 s for the change in progress to be saved")
                              .arg(problem)
                              .arg(panel_wait_ms / 1000));
        settings_lock = settings.hold_lock(panel_wait_ms, &problem);
        if (settings_lock == FileLock::Result::busy) {
            platform::qt::say(
                QCoreApplication::translate("SettingsWriter", "%1; starting with the settings as they are")
                    .arg(problem));
        }
    }
    say_settings_lock(settings_lock, problem);
    settings.release_lock();
    return claim;
}

SettingsWriter::Change SettingsWriter::claim_for_change(std::unique_ptr<SettingsWriter>* claim) {
    QtPreferences& settings = QtPreferences::shared();
    if (settings.path().isEmpty()) {
        claim->reset(new SettingsWriter(QString()));  // the change then says that it cannot be saved
        return Change::claimed;
    }
    QString problem;
    // Comes before the writer lock, so a panel that starts meanwhile finds the settings lock taken
    // and waits for this change.
    FileLock::Result settings_lock = settings.hold_lock(0, &problem);
    if (settings_lock == FileLock::Result::busy) {
        platform::qt::say(QCoreApplication::translate("SettingsWriter", "%1: waiting up to %2 s for its change")
                              .arg(problem)
                              .arg(change_wait_ms / 1000));
        settings_lock = settings.hold_lock(change_wait_ms, &problem);
    }
    if (settings_lock == FileLock::Result::busy) {
        platform::qt::say(problem);
        // `claim` is left as it was here and when a panel runs; it is filled only along with
        // Change::claimed.
        return Change::settings_busy;
    }
    say_settings_lock(settings_lock, problem);
    std::unique_ptr<SettingsWriter> held(new SettingsWriter(lock_path()));
    // Recorded before the writer lock is tried, so that the early return below also releases the
    // settings lock through the destructor.
    held->holds_settings_ = true;
    // No wait here: a running panel keeps this lock for its claim's whole life, so waiting would
    // only hold up its saves.
    const FileLock::Result result = held->lock_.lock(0);
    if (result == FileLock::Result::busy) return Change::panel_runs;  // `held` lets the settings lock go
    if (result == FileLock::Result::refused) {
        platform::qt::say(QCoreApplication::translate("SettingsWriter", "%1 %2; changing the settings without it")
                              .arg(held->lock_.path(), held->lock_.problem()));
    }
    *claim = std::move(held);
    return Change::claimed;
}
