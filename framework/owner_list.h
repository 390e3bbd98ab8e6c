#pragma once

#include <memory>

#include "framework/component.h"

// The components a dialog owns, in the order pushed; destruction deletes them
// last pushed first. A fixed array inside its owner: pushing allocates nothing.
class OwnerList {
public:
    static constexpr int capacity = 128;

    OwnerList() = default;
    OwnerList(const OwnerList&) = delete;
    OwnerList& operator=(const OwnerList&) = delete;
    // Deletes every entry, from the last pushed down to the first.
    virtual ~OwnerList();

    // Appends `component` (none is stored and later skipped) and owns it. A
    // push onto a full list stops the program without storing.
    void push(std::unique_ptr<Component> component);

    // The entries pushed, none included: 0 to `capacity`.
    int size() const { return size_; }

private:
    // Entries from `size_` on are always none.
    std::unique_ptr<Component> items_[capacity];
    int size_ = 0;
};
