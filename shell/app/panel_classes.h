#pragma once

#include "platform/qt/qt_class_registry.h"
#include "shell/app/launch_options.h"

// Registers the panel's classes for the interface file: NativeView hosting a
// MainDialog, AutoMenuTitles and AppDelegate (started as `options` say).
// main() calls it before
// application_main; registration is explicit because a static library's
// self-registering globals would be dropped by the linker.
void register_panel_classes(platform::qt::ClassRegistry& registry, const LaunchOptions& options = {});
