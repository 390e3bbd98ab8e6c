#pragma once

#include "framework/thunks.h"
#include "platform/memory/memory_window.h"

namespace test_support {

// Makes `view` answer actions as a host view does: each reaches the
// framework's thunk for it.
inline void answer_with_thunks(platform::ViewRef view) {
    memory::set_action_handler(view, [](platform::Action action, void* sender) {
        switch (action) {
            case platform::Action::widget_thunk: widget_thunk(static_cast<platform::ViewRef>(sender)); break;
            case platform::Action::timer_thunk: timer_thunk(static_cast<platform::TimerRef>(sender)); break;
            case platform::Action::menu_thunk: menu_thunk(static_cast<platform::MenuItemRef>(sender)); break;
            case platform::Action::none:
            case platform::Action::dummy_thread: break;
        }
    });
}

}  // namespace test_support
