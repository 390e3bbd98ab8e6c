#pragma once

#include <cstddef>

#include "platform/window_services.h"

// Persistent values: signed 32-bit integers and short strings under ASCII
// keys in the application's own preferences domain (the key rules:
// platform/settings_key.h). Main thread only. Keys in use:
// - "x", "y": the window's position;
// - "mix", "ring": the device's level and ring: of the one unit there is, or,
//   once a unit was chosen, of the unit "general_unit" names (so that a file
//   of an earlier version, and an earlier version reading this one, find the
//   first unit's values where they always were);
// - "unit" (string): the id of the unit last chosen (device/unit_choice.h);
//   absent until one is chosen, and then the panel drives that unit when it
//   is present;
// - "general_unit" (string): the unit whose values "mix" and "ring" are,
//   written with the first choice;
// - "unit.<id>/mix", "unit.<id>/ring": every other unit's values, in a
//   section of its own, its id escaped into the section's name
//   (device/unit_keys.h).
// With one unit and nothing chosen only "x", "y", "mix" and "ring" are ever
// written, as in every earlier version.

// The domain every preferences call names; set before main, never changed.
inline constexpr platform::PreferencesDomain settings_app_id = platform::PreferencesDomain::current_application;

// Sets `value` to the number stored under `key` when the store holds a whole
// signed 32-bit number there; otherwise leaves it, so put the default in first.
void read_setting(const char* key, int& value);

// Stores `value` under `key`; it lasts once the store is synchronised.
void write_setting(const char* key, int value);

// Copies the text stored under `key` into `buffer` (`capacity` bytes,
// NUL-terminated) and answers true when there is one that fits in
// capacity - 1 bytes; otherwise writes "" and answers false.
bool read_setting_text(const char* key, char* buffer, std::size_t capacity);

// Stores `text` (UTF-8, NUL-terminated) under `key`; it lasts once the store
// is synchronised.
void write_setting_text(const char* key, const char* text);

// Makes the values written so far last. True when the store now holds every
// value written (also when there was nothing new); false when it could not
// keep them, which then stay written for a later synchronise to try again.
bool synchronize_settings();
