/*
 * Builds Qt resource paths by putting the panel's prefix before a resource name.
 */
#include "platform/qt/qt_resources.h"

namespace platform::qt {

QString resource_path(const QString& name) { return QStringLiteral(":/rifftap-panel/") + name; }

QString interface_file_path() { return resource_path(QStringLiteral("rifftap-panel.ui")); }

}  // namespace platform::qt
