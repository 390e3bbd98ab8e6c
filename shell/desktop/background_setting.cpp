/*
 * Keeps one integer in the shared preferences store; no copy is held here, so each read asks the
 * store again.
 */
#include "shell/desktop/background_setting.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

#include "platform/qt/qt_preferences.h"

namespace {

constexpr const char* key = "background";

}  // namespace

namespace background_setting {

bool keep_running() {
    const std::optional<std::int32_t> stored = platform::qt::QtPreferences::shared().int_value(QLatin1String(key));
    // No stored value reads as on, and so does any nonzero number: 7 gives true, 0 false.
    return !stored || *stored != 0;
}

bool set_keep_running(bool on) {
    platform::qt::QtPreferences& preferences = platform::qt::QtPreferences::shared();
    preferences.set_int_value(QLatin1String(key), on ? 1 : 0);
    return preferences.synchronize();
}

}  // namespace background_setting
