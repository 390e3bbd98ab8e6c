#pragma once

#include <QtCore/QString>

// The panel's resources, the interface file and the bundle information,
// compiled into the program as Qt resources (platform/qt/CMakeLists.txt) and
// read at run time as files are: nothing is looked up on disk, so the program
// runs from wherever it is.

namespace platform::qt {

// ":/rifftap-panel/" + `name`: resources/`name` as it was built in.
QString resource_path(const QString& name);

// resources/rifftap-panel.ui
QString interface_file_path();

}  // namespace platform::qt
