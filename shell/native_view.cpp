#include "shell/native_view.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>

#include <utility>

#include "platform/qt/qt_handles.h"

namespace {

// Truncated toward zero, as the framework takes floats.
int whole(float value) { return static_cast<int>(value); }

}  // namespace

NativeView::NativeView(QWidget* parent, DialogFactory make_dialog)
    : EventDispatcher(parent), make_dialog_(std::move(make_dialog)) {}

NativeView::~NativeView() = default;

void NativeView::awake_from_interface() {
    if (dialog_ != nullptr || !make_dialog_) return;
    const platform::ViewRef self = platform::qt::view_ref(static_cast<QWidget*>(this));
    dialog_ = make_dialog_(self);
    if (dialog_ == nullptr) return;
    platform::window_set_delegate(platform::view_window(self), self);
    if (!dialog_->open()) {
        dialog_.reset();
        platform::application_terminate(self);
    }
}

void NativeView::window_will_close(QObject* window) {
    static_cast<void>(window);
    close_dialog();
}

void NativeView::close_dialog() {
    if (dialog_ == nullptr) return;
    dialog_->close();
    dialog_.reset();
}

// The dirty rectangle, y-up in the view's own points, with the dialog's
// origin at the view's.
void NativeView::paintEvent(QPaintEvent* event) {
    if (dialog_ == nullptr) return;
    const QRect dirty = event->rect();
    const platform::ViewRef self = platform::qt::view_ref(static_cast<QWidget*>(this));
    platform::view_lock_focus(self);
    dialog_->draw({0, 0}, {dirty.x(), height() - (dirty.y() + dirty.height()), dirty.width(), dirty.height()});
    platform::view_unlock_focus(self);
}

Point NativeView::point_of(QMouseEvent* event) {
    const platform::FloatPoint in_window = platform::event_location_in_window(platform::qt::event_ref(event));
    const platform::FloatPoint local =
        platform::view_convert_point_from_window(platform::qt::view_ref(static_cast<QWidget*>(this)), in_window);
    return {whole(local.x), whole(local.y)};
}

void NativeView::mousePressEvent(QMouseEvent* event) {
    if (dialog_ == nullptr || event->button() != Qt::LeftButton) return EventDispatcher::mousePressEvent(event);
    const Point at = point_of(event);
    if (!dialog_->mouse_click(1, at.x, at.y)) event->ignore();
}

void NativeView::mouseReleaseEvent(QMouseEvent* event) {
    if (dialog_ == nullptr || event->button() != Qt::LeftButton) return EventDispatcher::mouseReleaseEvent(event);
    const Point at = point_of(event);
    if (!dialog_->mouse_click(0, at.x, at.y)) event->ignore();
}

void NativeView::mouseMoveEvent(QMouseEvent* event) {
    if (dialog_ == nullptr || !(event->buttons() & Qt::LeftButton)) return EventDispatcher::mouseMoveEvent(event);
    const Point at = point_of(event);
    if (!dialog_->mouse_drag(at.x, at.y)) event->ignore();
}
