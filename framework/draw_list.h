#pragma once

#include "framework/widget.h"

// Widgets in drawing order, not owned: the first is drawn first, so later ones
// lie on top. Never holds a null entry. The panel's own window draws none: it
// is built from the interface file's controls, which draw themselves; this is
// for a dialog that draws itself in an EventDispatcher.
struct DrawList {
    static constexpr int capacity = 48;

    // Appends `widget`. A null widget or a push onto a full list stops the
    // program without storing.
    void push(Widget* widget);

    int size() const { return top + 1; }

    // Entries beyond `top` are never read.
    Widget* items[capacity] = {};
    // The last occupied entry; -1 when empty.
    int top = -1;
};
