#pragma once

#include <QtCore/QString>

namespace platform::qt {

// Whether the Qt platform named `platform_name` (as
// QGuiApplication::platformName() names it) tells a program where its
// windows are and lets it place them. Wayland does neither ("wayland",
// "wayland-egl", ...): Qt reads back the offset of its own decorations as the
// position, and a move does nothing.
bool window_position_known(const QString& platform_name);

}  // namespace platform::qt
