/*
 * Links a tagged control to its binding through a raw pointer in the control's cell, set on
 * construction and removed on destruction.
 */
#include "framework/control_binding.h"

ControlBinding::ControlBinding(const HostLink& owner, int tag) : control(platform::view_with_tag(owner.host, tag)) {
    if (control == nullptr) return;
    platform::cell_set_represented_object(platform::control_cell(control), static_cast<void*>(this));
    platform::control_set_target(control, owner.host);
    platform::control_set_action(control, platform::Action::widget_thunk);
}

ControlBinding::~ControlBinding() {
    const platform::CellRef cell = platform::control_cell(control);
    // A later binding for the same control has overwritten the pointer, and its link must survive.
    if (platform::cell_represented_object(cell) == static_cast<void*>(this)) {
        platform::cell_set_represented_object(cell, nullptr);
    }
}
