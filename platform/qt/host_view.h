#pragma once

#include <QtCore/QObject>
#include <QtWidgets/QWidget>

#include "platform/window_services.h"

namespace platform::qt {

// What the Qt window system calls on the system's own views: the actions of
// controls, timers, menu items and threads aimed at the view (Action), the
// close of a window whose delegate it is, and the wake once the interface
// file that made it has been loaded. The shell's host views derive from it; a
// target, delegate or loaded widget that is not a HostView is sent nothing.
//
// Every call comes on the main thread, directly from the control's signal,
// the timer's tick, the menu item's trigger or the window's close event,
// except dummy_thread. Each does nothing unless overridden, so a view answers
// only the actions it declares. The core's handles are the senders
// (qt_handles.h says what each is).
class HostView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Sent by `control` once per change the user makes (control_link.h).
    virtual void widget_thunk(ViewRef control) { static_cast<void>(control); }
    // Sent by a repeating timer at each tick (repeating_timer.h).
    virtual void timer_thunk(TimerRef timer) { static_cast<void>(timer); }
    // Sent by a menu item when it is chosen (connect_menu_item).
    virtual void menu_thunk(MenuItemRef item) { static_cast<void>(item); }
    // Runs on a thread of its own, which thread_detach joins before it
    // returns; it must touch nothing.
    virtual void dummy_thread() {}

    // As `window`'s delegate (window_set_delegate): the window is about to
    // close (its close button, close(), the application ending).
    virtual void window_will_close(WindowRef window) { static_cast<void>(window); }

    // Once, by the interface loader, after the whole file has been built and
    // its menus titled.
    virtual void awake_from_interface() {}

    // A flipped view's own coordinates have their origin at its top-left
    // corner, y growing downward; an unflipped view's at its bottom-left, y
    // up. Points converted into the view and images drawn into it use them.
    virtual bool is_flipped() const { return false; }

    // `object` as a host view; none when it is none or of another class.
    static HostView* of(QObject* object) { return qobject_cast<HostView*>(object); }
};

// Sends `action` to `target`, `sender` turned into the handle the action
// takes (a sender of another kind arrives as none); nothing for a none target
// or Action::none.
void send_action(HostView* target, Action action, QObject* sender);

}  // namespace platform::qt
