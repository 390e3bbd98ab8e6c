#pragma once

#include <QtCore/QMetaMethod>
#include <QtCore/QObject>
#include <QtGui/QAction>

#include "platform/window_services.h"

// How controls, timers, menu items and threads deliver an Action to their
// target, and what a target declares to receive it.
//
// A target is a QObject (the shell's host views are QWidgets) that declares,
// for each action it answers, an invokable method named after the action and
// taking the sender:
//
//   Q_INVOKABLE void widget_thunk(QObject* sender);  // sender: the control (a QWidget)
//   Q_INVOKABLE void timer_thunk(QObject* sender);   // sender: the QTimer
//   Q_INVOKABLE void menu_thunk(QObject* sender);    // sender: the QAction
//   Q_INVOKABLE void dummy_thread(QObject* sender);  // sender: none; runs on a new thread
//
// and, as a window's delegate (window_set_delegate):
//
//   Q_INVOKABLE void window_will_close(QObject* window);  // window: the top-level QWidget
//
// The methods are called directly (Qt::DirectConnection), on the main thread,
// except dummy_thread, which runs on its own detached thread and must touch
// nothing: its only purpose is to have run. qt_handles.h turns a sender back
// into the handle the core expects. A target lacking the method receives
// nothing; the backend says so once, when the action is set.

namespace platform::qt {

// "widget_thunk(QObject*)" and so on, as Qt normalises it; nullptr for
// Action::none.
const char* action_signature(Action action);

// The target's method for `action`; an invalid method (and one warning naming
// what to declare) when the target does not declare it. Invalid for none.
QMetaMethod action_method(const QObject* target, Action action);

// Calls `method` of `target` with `sender`; does nothing when either is
// invalid or none.
void invoke_action(QObject* target, const QMetaMethod& method, QObject* sender);

// Choosing `item` (QAction::triggered, by the user or by trigger()) sends
// menu_thunk to `target` with the item as sender. The connection ends with
// either object.
void connect_menu_item(QAction* item, QObject* target);

// The address a control or menu item carries for the program (its dynamic
// property "representedObject"); not owned, never dereferenced.
void set_represented_object(QObject* object, void* represented);
void* represented_object(const QObject* object);

// The object's integer dynamic property "tag", as the interface file sets it
// (<property name="tag" stdset="0"><number>10</number></property>); 0 without.
int object_tag(const QObject* object);

}  // namespace platform::qt
