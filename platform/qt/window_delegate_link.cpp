/*
 * Tells a window's delegate that the window was asked to close. The link is a child of the window
 * and its event filter, so it lives as long as the window does.
 */
#include "platform/qt/window_delegate_link.h"

#include <QtCore/QEvent>

#include "platform/qt/qt_handles.h"

namespace platform::qt {

WindowDelegateLink& WindowDelegateLink::of(QWidget* window) {
    // Direct children only: a deeper search could find the link of a window nested under this one.
    if (auto* link = window->findChild<WindowDelegateLink*>(QString(), Qt::FindDirectChildrenOnly)) return *link;
    return *new WindowDelegateLink(window);
}

WindowDelegateLink::WindowDelegateLink(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

void WindowDelegateLink::set_delegate(QWidget* delegate) { delegate_ = HostView::of(delegate); }

bool WindowDelegateLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close && delegate_ != nullptr) {
        delegate_->window_will_close(window_ref(window_));
    }
    // Never consumes the event, so the window still handles its close.
    return false;
}

}  // namespace platform::qt
