/*
 * Passes the loader's wake-up and the window's closing on to host_, and hands control actions and
 * timer ticks to the framework's thunks with the Qt sender turned into a reference.
 */
#include "shell/native_view.h"

#include <utility>

#include "framework/thunks.h"
#include "platform/qt/qt_handles.h"

NativeView::NativeView(QWidget* parent, DialogHost::DialogFactory make_dialog)
    : QWidget(parent), host_(std::move(make_dialog)) {}

void NativeView::awake_from_interface() { host_.wake(platform::qt::view_ref(static_cast<QWidget*>(this)), false); }

void NativeView::window_will_close(QObject* window) {
    static_cast<void>(window);
    host_.window_will_close();
}

// The leading :: is needed: without it the name would find this member.
void NativeView::widget_thunk(QObject* sender) { ::widget_thunk(platform::qt::view_ref(sender)); }

void NativeView::timer_thunk(QObject* sender) { ::timer_thunk(platform::qt::timer_ref(sender)); }

void NativeView::dummy_thread(QObject* sender) { static_cast<void>(sender); }
