#pragma once

#include "framework/component.h"

// The components a dialog owns, in the order pushed; destruction deletes them
// last pushed first. A fixed array inside its owner: pushing allocates nothing.
class OwnerList {
public:
    static constexpr int capacity = 128;

    OwnerList() = default;
    OwnerList(const OwnerList&) = delete;
    OwnerList& operator=(const OwnerList&) = delete;
    // Deletes every non-null entry, from `top` down to the first.
    virtual ~OwnerList();

    // Appends `component` (null is stored and later skipped); the list owns
    // it. A push onto a full list stops the program without storing.
    void push(Component* component);

    int size() const { return top + 1; }

    // Entries beyond `top` are never read.
    Component* items[capacity] = {};
    // The last occupied entry; -1 when empty.
    int top = -1;
};
