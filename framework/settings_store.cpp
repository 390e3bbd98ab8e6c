#include "framework/settings_store.h"

#include <cstdint>

void read_setting(const char* key, int& value) {
    std::int32_t stored = value;
    if (platform::preferences_copy_int(key, settings_app_id, &stored)) value = stored;
}

void write_setting(const char* key, int value) { platform::preferences_set_int(key, value, settings_app_id); }

bool synchronize_settings() { return platform::preferences_synchronize(settings_app_id); }
