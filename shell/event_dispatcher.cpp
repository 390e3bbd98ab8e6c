/*
 * Turns the Qt sender of a view, timer or menu event into a platform::qt reference for the global
 * thunk of the same name; the leading :: keeps a member from calling itself.
 */
#include "shell/event_dispatcher.h"

#include "framework/thunks.h"
#include "platform/qt/qt_handles.h"

EventDispatcher::EventDispatcher(QWidget* parent) : QWidget(parent) {}

void EventDispatcher::widget_thunk(QObject* sender) { ::widget_thunk(platform::qt::view_ref(sender)); }

void EventDispatcher::timer_thunk(QObject* sender) { ::timer_thunk(platform::qt::timer_ref(sender)); }

void EventDispatcher::menu_thunk(QObject* sender) { ::menu_thunk(platform::qt::menu_item_ref(sender)); }

void EventDispatcher::dummy_thread(QObject* sender) { static_cast<void>(sender); }
