#pragma once

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include "platform/window_services.h"

// The window system's handles are Qt objects: a view is a QWidget, a window
// its top-level QWidget (the QMainWindow), a cell the control's QWidget, a
// screen a QScreen, a timer a QTimer, an image a QImage, a menu item a QAction
// and an event a QMouseEvent. These convert between the two without checks;
// none maps to nullptr both ways.

namespace platform::qt {

inline QWidget* widget(ViewRef view) { return reinterpret_cast<QWidget*>(view); }
inline ViewRef view_ref(QWidget* widget) { return reinterpret_cast<ViewRef>(widget); }

inline QWidget* widget(WindowRef window) { return reinterpret_cast<QWidget*>(window); }
inline WindowRef window_ref(QWidget* window) { return reinterpret_cast<WindowRef>(window); }

inline QWidget* widget(CellRef cell) { return reinterpret_cast<QWidget*>(cell); }
inline CellRef cell_ref(QWidget* control) { return reinterpret_cast<CellRef>(control); }

inline QScreen* screen(ScreenRef screen) { return reinterpret_cast<QScreen*>(screen); }
inline ScreenRef screen_ref(QScreen* screen) { return reinterpret_cast<ScreenRef>(screen); }

inline QTimer* timer(TimerRef timer) { return reinterpret_cast<QTimer*>(timer); }
inline TimerRef timer_ref(QTimer* timer) { return reinterpret_cast<TimerRef>(timer); }

inline QImage* image(ImageRef image) { return reinterpret_cast<QImage*>(image); }
inline ImageRef image_ref(QImage* image) { return reinterpret_cast<ImageRef>(image); }

inline QAction* action(MenuItemRef item) { return reinterpret_cast<QAction*>(item); }
inline MenuItemRef menu_item_ref(QAction* action) { return reinterpret_cast<MenuItemRef>(action); }

inline QMouseEvent* mouse_event(EventRef event) { return reinterpret_cast<QMouseEvent*>(event); }
inline EventRef event_ref(QMouseEvent* event) { return reinterpret_cast<EventRef>(event); }

// The sender of an action (send_action, host_view.h), as the handle the
// core expects; none when the sender is of another kind.
inline ViewRef view_ref(QObject* sender) { return view_ref(qobject_cast<QWidget*>(sender)); }
inline TimerRef timer_ref(QObject* sender) { return timer_ref(qobject_cast<QTimer*>(sender)); }
inline MenuItemRef menu_item_ref(QObject* sender) { return menu_item_ref(qobject_cast<QAction*>(sender)); }

}  // namespace platform::qt
