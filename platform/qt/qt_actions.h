#pragma once

#include <QtCore/QObject>
#include <QtGui/QAction>

#include "platform/qt/host_view.h"

// How menu items reach their target, and the properties that the interface
// file and the program set on controls and menu items. Controls, timers and
// threads reach theirs through control_link.h, repeating_timer.h and
// thread_detach; every target is a HostView (host_view.h).

namespace platform::qt {

// Choosing `item` (QAction::triggered, by the user or by trigger()) sends
// menu_thunk to `target` with the item as sender. The connection ends with
// either object.
void connect_menu_item(QAction* item, HostView* target);

// The address a control or menu item carries for the program (its dynamic
// property "representedObject"); not owned, never dereferenced.
void set_represented_object(QObject* object, void* represented);
void* represented_object(const QObject* object);

// The object's integer dynamic property "tag", as the interface file sets it
// (<property name="tag" stdset="0"><number>10</number></property>); 0 without.
int object_tag(const QObject* object);

}  // namespace platform::qt
