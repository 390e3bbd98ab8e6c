#include <algorithm>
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

// The window's title bar is taken to be a strip this many points tall just
// above its frame: the frame leaves out the window manager's decorations,
// whose size a window system tells only once the window is shown, after it is
// placed. So the frame with its decorations is the frame grown upward by the
// strip. The window can be taken by its title bar when a piece of the strip
// at least grab_width x grab_height points lies on the visible frame of some
// screen.
constexpr double title_bar_height = 24;
constexpr double grab_width = 48;
constexpr double grab_height = 12;

// In doubles, so that any saved position is exact.
struct Box {
    double left, bottom, right, top;
};

bool overlaps_enough(const Box& bar, const platform::FloatRect& visible) {
    const double width = std::min(bar.right, double{visible.origin.x} + visible.size.width) -
                         std::max(bar.left, double{visible.origin.x});
    const double height = std::min(bar.top, double{visible.origin.y} + visible.size.height) -
                          std::max(bar.bottom, double{visible.origin.y});
    return width >= grab_width && height >= grab_height;
}

// True when a frame of `size` with its origin at (x, y) would have its title
// bar on the visible frame of a screen there is now.
bool title_bar_on_a_screen(double x, double y, platform::FloatSize size) {
    const double top = y + size.height;
    const Box bar{x, top, x + size.width, top + title_bar_height};
    for (int i = 0; i < platform::screen_count(); ++i) {
        if (overlaps_enough(bar, platform::screen_visible_frame(platform::screen_at(i)))) return true;
    }
    return false;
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
    const int centred_x = (truncate(visible.width) - width) / 2;
    int x = centred_x;
    read_setting("x", x);
    const int centred_y = (truncate(visible.height) - height) / 2;
    int y = centred_y;
    read_setting("y", y);

    platform::window_set_content_size(window, {static_cast<float>(width), static_cast<float>(height)});
    const std::int32_t visible_height = truncate(visible_size(window).height);
    const std::int32_t host_height = truncate(platform::view_bounds(host).size.height);
    // In 64 bits: any saved "y" is accepted, and 32 bits would overflow for
    // one near the bottom of the range.
    std::int64_t origin_y = std::int64_t{visible_height} - y - host_height;
    // A saved position whose title bar would lie on no screen as the screens
    // are now (a monitor unplugged, a smaller screen, a position far away)
    // gives way to the centred one of a first run; the store keeps it until
    // the window closes somewhere else.
    const platform::FloatSize frame_size = platform::window_frame(window).size;
    if (!title_bar_on_a_screen(x, static_cast<double>(origin_y), frame_size)) {
        x = centred_x;
        origin_y = std::int64_t{visible_height} - centred_y - host_height;
    }
    platform::window_set_frame_origin(window, {static_cast<float>(x), static_cast<float>(origin_y)});
    synchronize_settings();
    return true;
}

bool WidgetDialog::open() { return place_window(400, 200); }

bool WidgetDialog::close() { return save(); }

bool WidgetDialog::save() { return !write_position() || synchronize_settings(); }

bool WidgetDialog::write_position() {
    const platform::FloatSize host_size = platform::view_bounds(host).size;
    const std::int32_t host_width = truncate(host_size.width);
    const std::int32_t host_height = truncate(host_size.height);
    const platform::WindowRef window = platform::view_window(host);
    const platform::FloatPoint origin = platform::window_frame(window).origin;
    const std::int32_t visible_height = truncate(visible_size(window).height);

    const std::int32_t x = truncate(origin.x);
    const std::int32_t y = truncate((static_cast<float>(visible_height) - origin.y) - static_cast<float>(host_height));
    if (x <= -host_width || y <= -host_height) return false;
    write_setting("x", x);
    write_setting("y", y);
    return true;
}
