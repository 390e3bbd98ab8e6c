#pragma once

#include "platform/window_services.h"

// The image a WidgetDialog draws under its widgets; neither owned nor deleted
// by the dialog.
struct BackgroundImage {
    platform::ImageRef image = nullptr;
};
