#pragma once

class QWidget;

namespace platform::qt {

// What the application asks of its delegate (the shell's AppDelegate), which
// the shell hands to ClassRegistry::set_application_delegate. Every call comes
// on the main thread, inside application_main.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Asked once, when the application object exists and before the
    // interface is loaded (so before any of the system's objects is made):
    // false ends the application at once with status 0.
    virtual bool should_finish_launching() { return true; }

    // Asked once, after the interface is loaded and woken and before its
    // window is shown: true ends the application when its last window closes;
    // false keeps it running until application_terminate.
    virtual bool should_terminate_after_last_window_closed() = 0;

    // Asked once, after should_terminate_after_last_window_closed: false
    // leaves the window hidden (the application runs on, without a window
    // until it is shown).
    virtual bool should_show_window_at_launch() { return true; }

    // The interface is loaded and woken and `window` (its top-level window,
    // owned by the application, menus and actions in it) is shown unless
    // should_show_window_at_launch said no; the event loop starts next. The
    // place to connect the menu items.
    virtual void did_finish_launching(QWidget* window) { static_cast<void>(window); }

    // The event loop has ended; the window still exists.
    virtual void will_terminate() {}
};

}  // namespace platform::qt
