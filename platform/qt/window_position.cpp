/*
 * Answers true for every name without the prefix, even an empty one.
 */
#include "platform/qt/window_position.h"

namespace platform::qt {

bool window_position_known(const QString& platform_name) { return !platform_name.startsWith(QLatin1String("wayland")); }

}  // namespace platform::qt
