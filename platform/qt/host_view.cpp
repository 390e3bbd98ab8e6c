/*
 * Routes an action to the one virtual method of the target view that answers it, converting the
 * sender to the handle type which that method takes.
 */
#include "platform/qt/host_view.h"

#include "platform/qt/qt_handles.h"

namespace platform::qt {

void send_action(HostView* target, Action action, QObject* sender) {
    if (target == nullptr) return;
    switch (action) {
        case Action::none: return;
        case Action::widget_thunk: target->widget_thunk(view_ref(sender)); return;
        case Action::timer_thunk: target->timer_thunk(timer_ref(sender)); return;
        case Action::menu_thunk: target->menu_thunk(menu_item_ref(sender)); return;
        case Action::dummy_thread: target->dummy_thread(); return;
    }
}

}  // namespace platform::qt
