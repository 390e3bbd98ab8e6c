#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/widget_dialog.h"
#include "platform/window_services.h"

// What the window-services contract needs beyond window_services.h: building
// a window with a host view and controls, acting as the user, letting time
// pass and starting the next run. Each backend's driver does these its own
// way (the memory backend's test calls, real Qt widgets and QTest input); the
// contract then reads everything back through window_services.h alone.

namespace contract {

// An action as it reached the host view. `sender` is the sender's handle
// (ViewRef, TimerRef or MenuItemRef); `value` the sending control's int value
// on arrival (0 for other senders).
struct Received {
    platform::Action action = platform::Action::none;
    void* sender = nullptr;
    int value = 0;
};

enum class ViewKind {
    view,      // a plain view, not a control
    slider,    // horizontal, range 0 to 32 until set
    checkbox,  // off until set
};

class WindowDriver {
public:
    virtual ~WindowDriver() = default;

    // A window alone on a 1280 x 720 screen (its visible frame the whole
    // screen), shown, whose content area of `size` is a host view that
    // records every action reaching it; `flipped` as the host view's
    // coordinates go. One host per driver.
    virtual platform::ViewRef make_host(platform::FloatSize size, bool flipped) = 0;
    // A subview appended to `parent`, carrying `tag`.
    virtual platform::ViewRef add_view(platform::ViewRef parent, ViewKind kind, int tag) = 0;
    // What reached the host, in order.
    virtual const std::vector<Received>& received() const = 0;

    // As the user: one arrow-key step up (`steps` > 0) or down, per step.
    virtual void user_step(platform::ViewRef slider, int steps) = 0;
    // As the user: a click on a checkbox.
    virtual void user_click(platform::ViewRef checkbox) = 0;
    // A menu item with `tag` and `represented`, aimed at `target`'s
    // menu_thunk; lives as long as the driver.
    virtual platform::MenuItemRef make_menu_item(int tag, void* represented, platform::ViewRef target) = 0;
    // As the user: chooses the item.
    virtual void user_choose(platform::MenuItemRef item) = 0;

    // Lets the main loop run until the host has received `count` actions in
    // all, or ten seconds; answers whether it has.
    virtual bool run_until_received(std::size_t count) = 0;
    // Lets the main loop run for `seconds` (timers fire meanwhile).
    virtual void run_for(double seconds) = 0;

    // As an earlier run left the preferences: `text` stored and synchronised
    // under `key`; this run then reads the store afresh.
    virtual void stored_by_earlier_run(const char* key, std::string_view text) = 0;
    // The next run of the program: the preferences store as it finds it.
    virtual void start_next_run() = 0;

    // A dialog that draws its own content, in a host view as the shell's
    // EventDispatcher is one: flipped, of `size`, alone in a shown window.
    // The host sets the dialog's `host`, opens it, and hands it its paints
    // and the left button's presses, drags and releases, in the host's own
    // coordinates. One drawing host per driver.
    virtual void make_drawing_host(platform::FloatSize size, std::unique_ptr<WidgetDialog> dialog) = 0;
    // An image of `size` all in one opaque `colour` (0xRRGGBB).
    virtual platform::ImageRef make_image(platform::FloatSize size, std::uint32_t colour) = 0;
    // Has the drawing host repaint `region` of itself, onto nothing.
    virtual void paint(const Rect& region) = 0;
    // The colour the last paint left at `at`, or none where it painted nothing.
    virtual std::optional<std::uint32_t> painted_colour(Point at) const = 0;
    // As the user, with the left button, on the drawing host.
    virtual void user_press(Point at) = 0;
    virtual void user_drag(Point to) = 0;
    virtual void user_release(Point at) = 0;
};

// The backend's driver; defined once in each contract binary.
std::unique_ptr<WindowDriver> make_window_driver();

}  // namespace contract
