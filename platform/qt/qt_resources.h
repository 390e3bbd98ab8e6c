#pragma once

#include <QtCore/QString>

// Where the panel's resources (the interface file, the bundle information)
// are: the installed folder <prefix>/share/rifftap-panel, found from the
// executable at <prefix>/bin (or any folder one level below the prefix), when
// it holds the interface file; otherwise the source tree's resources/ folder,
// so the build tree runs without installing.

namespace platform::qt {

// The folder, without a trailing slash; computed once per process.
QString resource_directory();

// The file `name` in that folder.
QString resource_path(const QString& name);

// resources/rifftap-panel.ui
QString interface_file_path();

}  // namespace platform::qt
