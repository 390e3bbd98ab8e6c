#include "platform/qt/window_delegate_link.h"

#include <QtCore/QEvent>

namespace platform::qt {

WindowDelegateLink& WindowDelegateLink::of(QWidget* window) {
    if (auto* link = window->findChild<WindowDelegateLink*>(QString(), Qt::FindDirectChildrenOnly)) return *link;
    return *new WindowDelegateLink(window);
}

WindowDelegateLink::WindowDelegateLink(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

void WindowDelegateLink::set_delegate(QObject* delegate) {
    delegate_ = delegate;
    method_ = QMetaMethod();
    if (delegate == nullptr) return;
    const QMetaObject* meta = delegate->metaObject();
    const int index = meta->indexOfMethod("window_will_close(QObject*)");
    if (index < 0) {
        qWarning(
            "%s is a window's delegate but cannot hear it close: declare Q_INVOKABLE void "
            "window_will_close(QObject*) in it (platform/qt/qt_actions.h)",
            meta->className());
        return;
    }
    method_ = meta->method(index);
}

bool WindowDelegateLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close && delegate_ != nullptr && method_.isValid()) {
        method_.invoke(delegate_, Qt::DirectConnection, Q_ARG(QObject*, window_));
    }
    return false;
}

}  // namespace platform::qt
