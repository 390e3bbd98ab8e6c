/*
 * Stores a dialog's components in push order and deletes them in reverse.
 */
#include "framework/owner_list.h"

#include <utility>

#include "framework/fatal_error.h"

OwnerList::~OwnerList() {
    // A component's destructor thus runs while those pushed before it still exist.
    for (int i = size_ - 1; i >= 0; --i) items_[i].reset();
}

void OwnerList::push(std::unique_ptr<Component> component) {
    if (size_ >= capacity) {
        fatal_error(
            "OwnerList::push: a dialog can own at most 128 components (OwnerList::capacity) and this push "
            "would be the 129th",
            "push fewer components in the dialog's set-up, or raise OwnerList::capacity");
    }
    items_[size_] = std::move(component);
    ++size_;
}
