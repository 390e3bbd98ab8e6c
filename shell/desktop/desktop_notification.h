#pragma once

#include <QtCore/QString>

// A desktop notification (org.freedesktop.Notifications' Notify on the
// session bus), from the panel: its name (CFBundleName, "RiffTap Panel"),
// icon and desktop entry io.github.rifftap.panel. Sent without waiting for an
// answer, so a slow or missing notification server never holds up the main
// thread. Without a session bus, or with no server on it, nothing is shown
// and nothing fails: the caller says the same on stderr. Main thread only.
namespace desktop_notification {

void show(const QString& summary, const QString& body);

}  // namespace desktop_notification
