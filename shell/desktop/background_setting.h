#pragma once

// The "Keep Running in the Background" choice, kept in the settings file
// (QtPreferences) under the key `background`: 1 on, 0 off. It is on when the
// file has no such key, and when the key holds anything else. Main thread
// only.
namespace background_setting {

bool keep_running();

// Stores the choice and saves the settings file at once. False when the
// file could not be saved (QtPreferences has said why, on stderr); the
// choice then holds for this run, and a later save tries again.
bool set_keep_running(bool on);

}  // namespace background_setting
