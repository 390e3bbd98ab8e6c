/*
 * Fills a fixed array and deletes in reverse, so a component's destructor can still use those
 * pushed before it.
 */
#include "framework/owner_list.h"

#include "framework/fatal_error.h"

OwnerList::~OwnerList() {
    for (int i = top; i >= 0; --i) {
        if (items[i] != nullptr) delete items[i];
    }
}

void OwnerList::push(Component* component) {
    // With `top` at 127, all 128 slots are taken.
    if (top + 1 >= capacity) {
        fatal_error(
            "OwnerList::push: a dialog can own at most 128 components (OwnerList::capacity) and this push "
            "would be the 129th",
            "push fewer components in the dialog's set-up, or raise OwnerList::capacity");
    }
    ++top;
    items[top] = component;
}
