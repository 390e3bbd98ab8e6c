#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/settings_store.h"
#include "framework/widget_dialog.h"

// Integers in 32 bits; every float becomes an integer by truncation toward
// zero. "y" is the distance from the content's top edge down to the line at
// the visible frame's height above the screen's bottom edge.

namespace {

// Truncates toward zero; a value beyond the 32-bit range (a window placed at
// an extreme saved position) saturates, and NaN reads 0.
std::int32_t truncate(float value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// The visible frame of the screen that holds the window; of the main screen
// for a window without one; 0 x 0 when there is no screen at all.
platform::FloatSize visible_size(platform::WindowRef window) {
    platform::ScreenRef screen = platform::window_screen(window);
    if (screen == nullptr) screen = platform::screen_main();
    return platform::screen_visible_frame(screen).size;
}

}  // namespace

bool WidgetDialog::place_window(int width, int height) {
    if (background != nullptr) {
        const platform::FloatSize image = platform::image_size(background->image);
        const std::int32_t image_width = truncate(image.width);
        const std::int32_t image_height = truncate(image.height);
        if (image_width != 0 && image_height != 0) {
            width = image_width;
            height = image_height;
        }
    }
    const platform::WindowRef window = platform::view_window(host);
    const platform::FloatSize visible = visible_size(window);
    int x = (truncate(visible.width) - width) / 2;
    read_setting("x", x);
    int y = (truncate(visible.height) - height) / 2;
    read_setting("y", y);

    platform::window_set_content_size(window, {static_cast<float>(width), static_cast<float>(height)});
    const std::int32_t visible_height = truncate(visible_size(window).height);
    const std::int32_t host_height = truncate(platform::view_bounds(host).size.height);
    // In 64 bits: any saved "y" is accepted, and 32 bits would overflow for
    // one near the bottom of the range.
    const std::int64_t origin_y = std::int64_t{visible_height} - y - host_height;
    platform::window_set_frame_origin(window, {static_cast<float>(x), static_cast<float>(origin_y)});
    synchronize_settings();
    return true;
}

bool WidgetDialog::open() { return place_window(400, 200); }

bool WidgetDialog::close() {
    const platform::FloatSize host_size = platform::view_bounds(host).size;
    const std::int32_t host_width = truncate(host_size.width);
    const std::int32_t host_height = truncate(host_size.height);
    const platform::WindowRef window = platform::view_window(host);
    const platform::FloatPoint origin = platform::window_frame(window).origin;
    const std::int32_t visible_height = truncate(visible_size(window).height);

    const std::int32_t x = truncate(origin.x);
    const std::int32_t y = truncate((static_cast<float>(visible_height) - origin.y) - static_cast<float>(host_height));
    if (x > -host_width && y > -host_height) {
        write_setting("x", x);
        write_setting("y", y);
        synchronize_settings();
    }
    return true;
}
