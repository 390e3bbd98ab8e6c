/*
 * Routes a host view's wake-up, window close, timer ticks and actions to its DialogHost or the
 * framework's thunks, with the kind fixed at construction deciding which actions pass.
 */
#include "shell/window/dialog_view.h"

#include <utility>

#include "framework/thunks.h"
#include "platform/qt/qt_handles.h"

DialogView::DialogView(QWidget* parent, Kind kind, DialogHost::DialogFactory make_dialog)
    : HostView(parent), kind_(kind), host_(std::move(make_dialog)) {}

void DialogView::awake_from_interface() {
    host_.wake(platform::qt::view_ref(static_cast<QWidget*>(this)), kind_ == Kind::drawing);
}

void DialogView::window_will_close(platform::WindowRef window) {
    static_cast<void>(window);
    host_.window_will_close();
}

void DialogView::widget_thunk(platform::ViewRef control) {
    // The leading :: picks the framework's free function; without it this method would call
    // itself.
    if (kind_ == Kind::controls) ::widget_thunk(control);
}

void DialogView::timer_thunk(platform::TimerRef timer) { ::timer_thunk(timer); }

void DialogView::menu_thunk(platform::MenuItemRef item) {
    if (kind_ == Kind::drawing) ::menu_thunk(item);
}
