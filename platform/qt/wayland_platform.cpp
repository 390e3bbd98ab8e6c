/*
 * Tests only the start of the name, and case matters.
 */
#include "platform/qt/wayland_platform.h"

namespace platform::qt {

bool is_wayland(const QString& platform_name) { return platform_name.startsWith(QLatin1String("wayland")); }

}  // namespace platform::qt
