#pragma once

#include <cstdint>

#include "platform/window_services.h"

// A position in the host view's own coordinates, in points. Floats from the
// window system are truncated toward zero on the way in.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Origin and size in the host view's own coordinates, in points.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The object behind one window, owned and driven by its host view on the main
// thread: `open` once, then any number of draw and mouse calls, then `close`
// at most once, then deletion through this interface. A false `open` makes
// the host delete the dialog without `close` and end the application.
//
// A dialog guarantees its host that no constructor uses `host`, that it never
// deletes itself, changes `host` or retains the host view, and that once it
// is destroyed none of its timers can fire.
class DialogWindow {
public:
    DialogWindow() = default;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Builds the dialog; true when it is ready.
    virtual bool open() = 0;
    // The window is about to close; the host ignores the result.
    virtual bool close() { return true; }
    // Keeps what `close` would keep, with the dialog staying open (its window
    // hidden, say); the host ignores the result.
    virtual bool save() { return true; }
    // Paints `dirty` with the dialog's origin at `offset`; true when it drew.
    virtual bool draw(const Point& offset, const Rect& dirty) {
        (void)offset;
        (void)dirty;
        return false;
    }
    // `down` is 1 for a press and 0 for a release; true when handled.
    virtual bool mouse_click(int down, int x, int y) {
        (void)down;
        (void)x;
        (void)y;
        return false;
    }
    // The mouse moved with the button held; true when handled.
    virtual bool mouse_drag(int x, int y) {
        (void)x;
        (void)y;
        return false;
    }
    virtual ~DialogWindow() = default;
};

// The second base of every concrete dialog: the host view it lives in, through
// which its control bindings and timers reach the window system.
class HostLink {
public:
    HostLink() = default;
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;
    virtual ~HostLink() = default;

    // None while the dialog is being constructed; the host view assigns itself
    // before `open` and nothing changes it afterwards. Not retained.
    platform::ViewRef host = nullptr;
};
