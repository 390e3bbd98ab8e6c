#pragma once

#include "platform/window_services.h"

// Persistent values: signed 32-bit integers under short ASCII keys in the
// application's own preferences domain. Keys in use: "x", "y" (window
// position), "mix", "ring" (the main dialog's controls). Main thread only.

// The domain every preferences call names; set before main, never changed.
inline constexpr platform::PreferencesDomain settings_app_id = platform::PreferencesDomain::current_application;

// Sets `value` to the number stored under `key` when the store holds a whole
// signed 32-bit number there; otherwise leaves it, so put the default in first.
void read_setting(const char* key, int& value);

// Stores `value` under `key`; it lasts once the store is synchronised.
void write_setting(const char* key, int value);

// Makes the values written so far last. True when the store now holds every
// value written (also when there was nothing new); false when it could not
// keep them, which then stay written for a later synchronise to try again.
bool synchronize_settings();
