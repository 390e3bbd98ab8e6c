#include "framework/thunks.h"

#include "framework/callback.h"
#include "framework/control_binding.h"
#include "framework/timer.h"

// Each address is read back as the very type that was stored, so a class
// whose Trigger part does not start at its own address still fires correctly.

void widget_thunk(platform::ViewRef sender) {
    void* address = platform::cell_represented_object(platform::control_cell(sender));
    if (address == nullptr) return;
    auto* binding = static_cast<ControlBinding*>(address);
    binding->fire(platform::control_int_value(binding->control));
}

void timer_thunk(platform::TimerRef sender) {
    void* address = platform::timer_user_info(sender);
    if (address == nullptr) return;
    static_cast<Timer*>(address)->tick();
}

void menu_thunk(platform::MenuItemRef sender) {
    void* address = platform::menu_item_represented_object(sender);
    if (address == nullptr) return;
    static_cast<Trigger*>(address)->fire(platform::menu_item_tag(sender));
}
