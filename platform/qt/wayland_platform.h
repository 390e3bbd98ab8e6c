#pragma once

#include <QtCore/QString>

namespace platform::qt {

// Whether the Qt platform named `platform_name` (as
// QGuiApplication::platformName() names it: "wayland", "wayland-egl", ...)
// is a Wayland one. Wayland tells a program nothing about where its windows
// are and does not let it place them: Qt reads back the offset of its own
// decorations as the position, and a move does nothing. Its windows go by
// the desktop file's name, not the application's.
bool is_wayland(const QString& platform_name);

}  // namespace platform::qt
