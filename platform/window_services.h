#pragma once

#include <cstdint>

#include "platform/platform_string.h"

// The window-system and preferences operations the panel uses, main thread
// only. Handles are opaque pointers owned by the window system.
//
// The absent-object rule: every operation accepts a none handle (nullptr) and
// then does nothing and reads as 0, none, false or an empty rectangle. Callers
// rely on this and test nothing themselves.
//
// Geometry is in the system's screen convention: the origin at the bottom-left
// corner of the main screen, y growing upward, in points, as single-precision
// floats. A view's bounds are in its own coordinates.

struct PlatformViewObject;
struct PlatformCellObject;
struct PlatformWindowObject;
struct PlatformScreenObject;
struct PlatformTimerObject;
struct PlatformImageObject;
struct PlatformMenuItemObject;
struct PlatformEventObject;

namespace platform {

using ViewRef = PlatformViewObject*;  // a view; controls are views
using CellRef = PlatformCellObject*;  // the part of a control that carries its represented object
using WindowRef = PlatformWindowObject*;
using ScreenRef = PlatformScreenObject*;
using TimerRef = PlatformTimerObject*;
using ImageRef = PlatformImageObject*;
using MenuItemRef = PlatformMenuItemObject*;
using EventRef = PlatformEventObject*;

struct FloatPoint {
    float x = 0;
    float y = 0;
};

struct FloatSize {
    float width = 0;
    float height = 0;
};

struct FloatRect {
    FloatPoint origin;
    FloatSize size;
};

// The selectors a platform object sends to its target view. The host view
// answers them; the framework's thunks do the work.
enum class Action {
    none,
    widget_thunk,  // sent by a control, the control as sender
    timer_thunk,   // sent by a repeating timer, the timer as sender
    menu_thunk,    // sent by a menu item, the item as sender
    dummy_thread,  // run once on a thread of its own (thread_detach)
};

// How an image combines with what is under it.
enum class CompositeOperation {
    source_over = 2,
};

// --- Application ---

// Creates the application, loads the interface file, runs the event loop until
// the application ends and answers the exit status.
int application_main(int argc, char** argv);

// Asks the application to end once the current event is handled.
void application_terminate(ViewRef sender);

// --- Windows and events ---

WindowRef view_window(ViewRef view);
bool window_make_first_responder(WindowRef window, ViewRef view);
// The delegate receives the window's will-close notification.
void window_set_delegate(WindowRef window, ViewRef delegate);
void window_set_accepts_mouse_moved_events(WindowRef window, bool accepts);
// Drawing goes into the view that holds the focus.
void view_lock_focus(ViewRef view);
void view_unlock_focus(ViewRef view);
// Where a mouse event happened, in its window's coordinates.
FloatPoint event_location_in_window(EventRef event);
// A point in the window's coordinates, in the view's own coordinates.
FloatPoint view_convert_point_from_window(ViewRef view, FloatPoint point);

// --- Geometry ---

FloatRect view_bounds(ViewRef view);
// A window system that tells a program nothing about where its windows are
// and places them itself (Wayland) reads a frame's origin as minus infinity
// on both axes and ignores window_set_frame_origin: a position saved under
// another window system is neither applied nor replaced.
FloatRect window_frame(WindowRef window);
// The screen that holds most of the window, or none.
ScreenRef window_screen(WindowRef window);
// The screen with the menu bar, or none when there is no screen.
ScreenRef screen_main();
// The screens there are now, the main screen first; at index 0 to count - 1,
// none elsewhere.
int screen_count();
ScreenRef screen_at(int index);
// The screen without the desktop's panels and docks.
FloatRect screen_visible_frame(ScreenRef screen);
// Resizes the window so its content area has this size.
void window_set_content_size(WindowRef window, FloatSize size);
void window_set_frame_origin(WindowRef window, FloatPoint origin);

// --- Views and controls ---

// The view or a descendant carrying `tag`, searched depth first, or none.
ViewRef view_with_tag(ViewRef view, int tag);
int view_tag(ViewRef view);
// Direct subviews, in order.
int view_subview_count(ViewRef view);
ViewRef view_subview_at(ViewRef view, int index);
void view_set_enabled(ViewRef view, bool enabled);
bool view_is_enabled(ViewRef view);

CellRef control_cell(ViewRef control);
// The address a cell carries for the program; not owned, never dereferenced
// by the window system.
void cell_set_represented_object(CellRef cell, void* object);
void* cell_represented_object(CellRef cell);
// A control sends `action` to `target` with itself as sender, once per change
// the user makes; values set from code send nothing.
void control_set_target(ViewRef control, ViewRef target);
void control_set_action(ViewRef control, Action action);
// The range clamps the value. A control without a range ignores these.
void control_set_min_value(ViewRef control, double value);
void control_set_max_value(ViewRef control, double value);
// A checkbox reads 0 off, 1 on, -1 mixed.
void control_set_int_value(ViewRef control, int value);
int control_int_value(ViewRef control);

// --- Timers ---

// Schedules a timer on the main loop that sends `action` to `target` every
// `seconds`, with itself as sender, until it is invalidated; it lives until
// then. `user_info` is not owned.
TimerRef timer_schedule_repeating(double seconds, ViewRef target, Action action, void* user_info);
void* timer_user_info(TimerRef timer);
// Stops the timer for good; the handle must not be used afterwards.
void timer_invalidate(TimerRef timer);
// Also sends the timer's action as soon as `descriptor` (a file descriptor,
// not owned) reads ready, besides the regular ticks, whose schedule does not
// move; until the timer is invalidated. The action must take in what made the
// descriptor ready, or it is sent again at once. A backend may ration these
// early sends (the Qt one: two in any 50 ms); a readiness past the ration is
// sent when the ration allows, never dropped. A later call replaces the
// descriptor; -1 stops the watch.
void timer_fire_when_readable(TimerRef timer, int descriptor);

// --- Menus ---

void* menu_item_represented_object(MenuItemRef item);
int menu_item_tag(MenuItemRef item);

// --- Threads ---

// Runs `action` of `target` once on a new thread and joins that thread before
// returning: whatever the name says, no thread is left running, the action has
// run when this returns, and `target` need only live until then. The name is
// the window system's own for starting a worker thread, which the other
// operations here carry too.
void thread_detach(ViewRef target, Action action);

// --- Bundle information ---

// A new string with the value of `key` in the application's information, or
// none; the caller releases it.
StringRef bundle_copy_info_value(const char* key);

// --- Images ---

FloatSize image_size(ImageRef image);
// Draws the `source` region of the image into `destination` of the view that
// holds the focus: the destination in the view's own coordinates, the source
// in the image's, both with their origin at the bottom-left, or both at the
// top-left when the view is flipped.
void image_draw_in_rect(ImageRef image, FloatRect destination, FloatRect source, CompositeOperation operation,
                        float fraction);

// --- Preferences ---

// A preferences domain; the application's own is the only one there is.
enum class PreferencesDomain {
    current_application,
};

// A key is a name in the application's main section ("mix"), or a section
// and a name joined by '/' ("unit.RTP0002/mix"), as QSettings joins them.
// Names are ASCII letters, digits, '_', '-' and '.'; a section is made of
// the same and of %XX escapes (two upper-case hex digits), and is never
// "General", which is the main section's own name (platform/settings_key.h).
// A value set under a key outside these rules is seen for the rest of the run
// but never kept: every synchronise then answers false.

// Writes the value stored under `key` (ASCII) into `value` and answers true,
// when the store holds a whole signed 32-bit number there; otherwise answers
// false and leaves `value` as it was.
bool preferences_copy_int(const char* key, PreferencesDomain domain, std::int32_t* value);
// Stores `value` under `key`; it reaches the store on the next synchronise.
void preferences_set_int(const char* key, std::int32_t value, PreferencesDomain domain);
// A new string holding the text stored under `key` (UTF-8; any bytes but
// NUL), or none when nothing is stored there; the caller releases it. A
// number stored there reads as its decimal text.
StringRef preferences_copy_string(const char* key, PreferencesDomain domain);
// Stores `value` (UTF-8, NUL-terminated; line ends and other control bytes
// included) under `key`; it reaches the store on the next synchronise. The
// store keeps it in a form its file can hold and reads it back byte for byte.
void preferences_set_string(const char* key, const char* value, PreferencesDomain domain);
// Makes the values set so far last, atomically; answers whether it did.
bool preferences_synchronize(PreferencesDomain domain);

}  // namespace platform
