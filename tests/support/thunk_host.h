#pragma once

#include "framework/dialog_window.h"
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

// The host view of a fresh 368 x 136 window, answering with the thunks.
inline platform::ViewRef make_thunk_host() {
    platform::ViewRef host = memory::window_content_view(memory::make_window({{0, 0}, {368, 136}}, nullptr));
    answer_with_thunks(host);
    return host;
}

// The least dialog a binding or timer can attach to.
class HostedDialog : public DialogWindow, public HostLink {
public:
    bool open() override { return true; }
};

}  // namespace test_support
