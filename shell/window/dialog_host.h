#pragma once

#include <functional>
#include <memory>

#include "framework/dialog_window.h"
#include "platform/window_services.h"

// What both host views do with their one dialog: make and open it when the
// view wakes, close and delete it when the window is about to close. Plain
// C++ over the window services, so it runs on any of their backends. Main
// thread only.
class DialogHost {
public:
    // Makes the view's dialog with its host already set to `host`.
    using DialogFactory = std::function<std::unique_ptr<DialogWindow>(platform::ViewRef host)>;

    explicit DialogHost(DialogFactory make_dialog);
    DialogHost(const DialogHost&) = delete;
    DialogHost& operator=(const DialogHost&) = delete;
    // A dialog still held (the application ended with its window open) is
    // deleted unclosed; closing is the window's business.
    ~DialogHost();

    // In this order: asks `view`'s window for mouse-moved events when
    // `wants_mouse_moved`, makes `view` the window's first responder and its
    // delegate, runs dummy_thread once on a thread of its own, makes the dialog
    // and opens it. A dialog that fails to open is deleted without a close,
    // and the application is asked to end. Only the first wake does this.
    void wake(platform::ViewRef view, bool wants_mouse_moved);

    // Closes the dialog, ignoring the result, and deletes it; nothing without
    // a dialog, so a second call does nothing.
    void window_will_close();

    // Has the dialog save what it would save when closing, and keeps it open;
    // nothing without a dialog.
    void save();

    // The dialog from a successful open until the window closes; none
    // before, after, and after a failed open.
    DialogWindow* dialog() const { return dialog_.get(); }

private:
    DialogFactory make_dialog_;
    std::unique_ptr<DialogWindow> dialog_;
    bool woken_ = false;
};
