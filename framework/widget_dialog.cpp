/*
 * Paints a dialog and routes its mouse over one widget list, walked upwards to draw and downwards
 * for clicks, so the topmost willing widget wins. A taken press sets `captured`, which then
 * receives the drags until a release, an untaken press or a refused drag clears it.
 */
#include "framework/widget_dialog.h"

bool WidgetDialog::draw(const Point& origin, const Rect& dirty) {
    if (background != nullptr) {
        const platform::FloatRect destination{
            {static_cast<float>(origin.x + dirty.x), static_cast<float>(origin.y + dirty.y)},
            {static_cast<float>(dirty.width), static_cast<float>(dirty.height)}};
        // Source is in image coordinates: with origin x 10 and dirty x 5, image column 5 lands at
        // view x 15.
        const platform::FloatRect source{{static_cast<float>(dirty.x), static_cast<float>(dirty.y)},
                                         {static_cast<float>(dirty.width), static_cast<float>(dirty.height)}};
        platform::image_draw_in_rect(background->image, destination, source, platform::CompositeOperation::source_over,
                                     1.0f);
    }
    for (int i = 0; i <= widgets.top; ++i) {
        Widget* widget = widgets.items[i];
        if (widget->is_visible()) widget->draw(origin);
    }
    return true;
}

bool WidgetDialog::mouse_click(int down, int x, int y) {
    const bool press = down != 0;
    // Reaches the captured widget even if it is now hidden or disabled; the walk below may offer
    // it the same release again.
    if (captured != nullptr && !press) captured->mouse_click(false, x, y);
    for (int i = widgets.top; i >= 0; --i) {
        Widget* widget = widgets.items[i];
        if (!widget->is_visible() || !widget->is_enabled()) continue;
        if (Widget* taker = widget->mouse_click(press, x, y)) {
            captured = press ? taker : nullptr;
            return true;
        }
    }
    captured = nullptr;
    return false;
}

bool WidgetDialog::mouse_drag(int x, int y) {
    if (captured == nullptr) return false;
    if (!captured->mouse_drag(x, y)) captured = nullptr;
    // True even if the capture was just given up, since this drag was delivered.
    return true;
}
