/*
 * Appends to a fixed array, checking before it touches anything, so a refused push leaves the list
 * unchanged.
 */
#include "framework/draw_list.h"

#include "framework/fatal_error.h"

void DrawList::push(Widget* widget) {
    if (widget == nullptr) {
        fatal_error("DrawList::push: a null widget was pushed, and the draw and mouse walks call every entry",
                    "push only existing widgets");
    }
    // `top` is an index: at 47 all 48 slots are taken.
    if (top + 1 >= capacity) {
        fatal_error(
            "DrawList::push: a dialog can draw at most 48 widgets (DrawList::capacity) and this push "
            "would be the 49th",
            "push fewer widgets, or raise DrawList::capacity");
    }
    ++top;
    items[top] = widget;
}
