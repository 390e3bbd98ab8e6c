#pragma once

#include "framework/dialog_window.h"

// A custom-drawn, clickable widget that a WidgetDialog draws and routes the
// mouse to. Coordinates are the host view's, flipped (origin at the top left).
class Widget {
public:
    Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    virtual ~Widget() = default;

    // Paints the widget with the dialog's origin at `origin`.
    virtual void draw(const Point& origin) = 0;
    // The mouse moved to (x, y) while this widget holds the capture; false
    // gives the capture up.
    virtual bool mouse_drag(int x, int y) = 0;
    // A press (`down` true) or release at (x, y): the widget that takes the
    // click (this one or another), or none when the click is not for it.
    virtual Widget* mouse_click(bool down, int x, int y) = 0;
    virtual bool is_enabled() = 0;
    virtual bool is_visible() = 0;
};
