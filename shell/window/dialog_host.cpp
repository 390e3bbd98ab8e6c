/*
 * Ties one dialog's life to its window: wake() opens it, and window_will_close() closes and
 * deletes it.
 */
#include "shell/window/dialog_host.h"

#include <utility>

DialogHost::DialogHost(DialogFactory make_dialog) : make_dialog_(std::move(make_dialog)) {}

DialogHost::~DialogHost() = default;

void DialogHost::wake(platform::ViewRef self, bool wants_mouse_moved) {
    if (woken_) return;
    // Set before any other call, so a wake arriving during this one does nothing.
    woken_ = true;
    const platform::WindowRef window = platform::view_window(self);
    if (wants_mouse_moved) platform::window_set_accepts_mouse_moved_events(window, true);
    platform::window_make_first_responder(window, self);
    platform::window_set_delegate(window, self);
    platform::thread_detach(self, platform::Action::dummy_thread);

    if (!make_dialog_) return;
    dialog_ = make_dialog_(self);
    if (dialog_ == nullptr || dialog_->open()) return;
    // Deleted before the application is asked to end, so a window closing afterwards finds no
    // dialog to close.
    dialog_.reset();
    platform::application_terminate(self);
}

void DialogHost::save() {
    if (dialog_ != nullptr) dialog_->save();
}

void DialogHost::window_will_close() {
    if (dialog_ == nullptr) return;
    dialog_->close();
    dialog_.reset();
}
