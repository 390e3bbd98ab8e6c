#pragma once

#include "framework/background_image.h"
#include "framework/dialog_window.h"
#include "framework/draw_list.h"
#include "framework/owner_list.h"
#include "framework/widget.h"

// The framework's working dialog: owns its components, draws an optional
// background image and its widgets, routes the mouse to them with a capture,
// places its window when it opens and saves the position when it closes.
// Main thread only.
class WidgetDialog : public DialogWindow, public HostLink {
public:
    WidgetDialog() = default;

    // Places the window at 400 x 200 (place_window); always true.
    bool open() override;
    // Saves as `save` does; its result.
    bool close() override;
    // Saves the window position (write_position) and synchronises when it was
    // written; the synchronise's result (synchronize_settings), true when
    // there was nothing to write.
    bool save() override;
    // Draws the background's `dirty` region at `origin` + `dirty`, then every
    // visible widget with `origin`; always true.
    bool draw(const Point& origin, const Rect& dirty) override;
    // Offers a press or release (`down` non-zero for a press) to the visible,
    // enabled widgets, topmost first; a release first reaches the captured
    // widget. True when a widget took it.
    bool mouse_click(int down, int x, int y) override;
    // Sends the drag to the captured widget; true when there was one.
    bool mouse_drag(int x, int y) override;
    // Deletes the components, last pushed first.
    ~WidgetDialog() override = default;

    // Gives the window a content size of `width` x `height` (points), or the
    // background image's size when that has no zero side, and puts it at the
    // saved position or centred on the visible frame; always true. A saved
    // position that would leave the window's title bar on no screen's
    // visible frame is not used: the window is centred as on a first run.
    bool place_window(int width, int height);
    // Writes the window position under "x" and "y", unless the window lies
    // wholly left of screen x = 0 or wholly above the top of the visible
    // frame; does not synchronise. True when it wrote them.
    bool write_position();

    OwnerList components;
    DrawList widgets;
    BackgroundImage* background = nullptr;  // not owned
    Widget* captured = nullptr;             // not owned
};
