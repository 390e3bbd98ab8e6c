#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <memory>

#include "platform/qt/interface_loader.h"
#include "platform/qt/qt_class_registry.h"
#include "platform/qt/qt_resources.h"
#include "shell/app/panel_classes.h"

namespace test_support {

// The panel's window as the application builds it from the interface file,
// with the panel's classes: its dialog is made and opened on whatever MIDI
// system the test links. None, with `error` saying why, when it cannot load.
inline std::unique_ptr<QWidget> load_panel_window(QString& error) {
    platform::qt::ClassRegistry registry;
    register_panel_classes(registry);
    platform::qt::InterfaceLoader loader(registry);
    std::unique_ptr<QWidget> window = loader.load_file(platform::qt::interface_file_path());
    if (window == nullptr) error = loader.error_string();
    return window;
}

}  // namespace test_support
