/*
 * Turns Qt's paint and left-button mouse events into calls on the DialogWindow, with coordinates
 * cut to whole numbers. Each handler asks for the dialog afresh and copes with there being none.
 * Mouse events the dialog does not get go on to QWidget's own handlers.
 */
#include "shell/window/event_dispatcher.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>

#include <utility>

#include "platform/qt/qt_handles.h"

namespace {

// The cast drops the fraction: 10.7 becomes 10 and -0.5 becomes 0.
int whole(qreal value) { return static_cast<int>(value); }

// Qt's widget coordinates are already the flipped ones: top-left origin, y down.
Point point_of(const QMouseEvent& event) { return {whole(event.position().x()), whole(event.position().y())}; }

}  // namespace

EventDispatcher::EventDispatcher(QWidget* parent, DialogHost::DialogFactory make_dialog)
    : DialogView(parent, Kind::drawing, std::move(make_dialog)) {}

Rect EventDispatcher::dirty_rect(const QRectF& region) {
    return {whole(region.x()), whole(region.y()), whole(region.width()), whole(region.height())};
}

void EventDispatcher::paintEvent(QPaintEvent* event) {
    const platform::ViewRef self = platform::qt::view_ref(static_cast<QWidget*>(this));
    // Locked and unlocked even with no dialog to draw, so the two calls stay paired.
    platform::view_lock_focus(self);
    if (DialogWindow* dialog = DialogView::dialog()) dialog->draw({0, 0}, dirty_rect(QRectF(event->rect())));
    platform::view_unlock_focus(self);
}

void EventDispatcher::mousePressEvent(QMouseEvent* event) {
    DialogWindow* dialog = DialogView::dialog();
    if (dialog == nullptr || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const Point at = point_of(*event);
    dialog->mouse_click(1, at.x, at.y);
}

void EventDispatcher::mouseReleaseEvent(QMouseEvent* event) {
    DialogWindow* dialog = DialogView::dialog();
    if (dialog == nullptr || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const Point at = point_of(*event);
    dialog->mouse_click(0, at.x, at.y);
}

void EventDispatcher::mouseMoveEvent(QMouseEvent* event) {
    DialogWindow* dialog = DialogView::dialog();
    // For a move, button() is Qt::NoButton, so the buttons held down are read from buttons()
    // instead.
    if (dialog == nullptr || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    const Point at = point_of(*event);
    dialog->mouse_drag(at.x, at.y);
}
