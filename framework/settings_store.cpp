/*
 * Passes integers and text between callers and the application's preferences domain, turning
 * absent or unfitting values into a plain result: an untouched integer or an empty buffer.
 */
#include "framework/settings_store.h"

#include <cstdint>
#include <cstring>

void read_setting(const char* key, int& value) {
    std::int32_t stored = value;
    if (platform::preferences_copy_int(key, settings_app_id, &stored)) value = stored;
}

void write_setting(const char* key, int value) { platform::preferences_set_int(key, value, settings_app_id); }

bool read_setting_text(const char* key, char* buffer, std::size_t capacity) {
    if (buffer == nullptr || capacity == 0) return false;
    buffer[0] = '\0';
    const StringRef stored = platform::preferences_copy_string(key, settings_app_id);
    const char* text = platform::string_utf8(stored);
    const std::size_t length = std::strlen(text);
    // The length must stay below `capacity` to leave room for the NUL: 64 bytes take at most 63 of
    // text. Longer text is refused whole, never cut.
    const bool fits = stored != nullptr && length < capacity;
    if (fits) std::memcpy(buffer, text, length + 1);
    platform::string_release(stored);
    return fits;
}

void write_setting_text(const char* key, const char* text) {
    platform::preferences_set_string(key, text, settings_app_id);
}

bool synchronize_settings() { return platform::preferences_synchronize(settings_app_id); }
