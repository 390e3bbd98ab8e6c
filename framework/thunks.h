#pragma once

#include "platform/window_services.h"

// What a host view does with the actions that platform objects send it
// (platform::Action). Each platform object carries, as a raw unowned address,
// the Trigger-derived object it fires; an object without one is ignored. All
// three run on the main thread and keep nothing of the sender.

// A control's action: fires the ControlBinding in the control's cell with the
// int value of the binding's control.
void widget_thunk(platform::ViewRef sender);

// A repeating timer's tick: adds 1 to its Timer's ticks, then fires the Timer
// with the new count (1 on the first tick after a start).
void timer_thunk(platform::TimerRef sender);

// A menu item's action: fires the item's Trigger with the item's tag.
void menu_thunk(platform::MenuItemRef sender);
