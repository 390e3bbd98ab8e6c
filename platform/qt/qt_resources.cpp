#include "platform/qt/qt_resources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace platform::qt {
namespace {

constexpr const char* interface_file_name = "rifftap-panel.ui";

QString executable_directory() {
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString find_resource_directory() {
    QString installed = QDir::cleanPath(executable_directory() + QStringLiteral("/../share/rifftap-panel"));
    if (QFileInfo::exists(installed + QLatin1Char('/') + QLatin1String(interface_file_name))) return installed;
    return QStringLiteral(RIFFTAP_SOURCE_RESOURCE_DIR);
}

}  // namespace

QString resource_directory() {
    static const QString directory = find_resource_directory();
    return directory;
}

QString resource_path(const QString& name) { return resource_directory() + QLatin1Char('/') + name; }

QString interface_file_path() { return resource_path(QLatin1String(interface_file_name)); }

}  // namespace platform::qt
