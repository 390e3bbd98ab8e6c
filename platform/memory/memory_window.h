#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_services.h"

// The in-memory window system: screens, windows, views, controls, timers on a
// manual clock, preferences in a map, bundle information and images, which a
// test builds and then reads back. Deterministic and single-threaded: nothing
// happens until the test acts as the user or advances the clock. Objects live
// until the next reset, so handles stay readable after use.

namespace memory {

using platform::Action;
using platform::FloatPoint;
using platform::FloatRect;
using platform::FloatSize;

enum class ControlKind {
    view,      // a plain view, not a control
    slider,    // range 0 to 1 until set
    checkbox,  // 0 off, 1 on, -1 mixed
    button,
};

// How a view answers the actions sent to it; `sender` is the control, timer
// or menu item as its handle.
using ActionHandler = std::function<void(Action action, void* sender)>;

// An empty world: no screens, windows, views, timers or preferences; the
// clock at 0; the counters at zero.
void window_reset();

// The first screen made is the main screen.
platform::ScreenRef make_screen(FloatRect frame, FloatRect visible_frame);
// A window whose frame equals its content area (no title bar), on `screen`.
platform::WindowRef make_window(FloatRect frame, platform::ScreenRef screen);
void set_window_screen(platform::WindowRef window, platform::ScreenRef screen);
// The window's content view, made with the window: it fills the content area
// and resizes with it.
platform::ViewRef window_content_view(platform::WindowRef window);
// A subview appended to `parent`, in the parent's window, with the given size.
platform::ViewRef make_view(platform::ViewRef parent, ControlKind kind = ControlKind::view, int tag = 0,
                            FloatSize size = {});
void set_view_size(platform::ViewRef view, FloatSize size);
void set_view_flipped(platform::ViewRef view, bool flipped);
void set_action_handler(platform::ViewRef view, ActionHandler handler);

// Acting as the user: answers false, doing nothing, when the control, or a
// view it lies in, is disabled, or when it is not a control. Otherwise the value is set (clamped to the
// range) and, when it changed, the control sends its action once.
bool user_set_value(platform::ViewRef control, double value);
// A click on a checkbox or button: a checkbox turns on from off or mixed and
// off from on; the action is sent once.
bool user_click(platform::ViewRef control);
// Choosing a menu item sends its action to its target.
bool user_choose(platform::MenuItemRef item);

double control_min_value(platform::ViewRef control);
double control_max_value(platform::ViewRef control);
platform::ViewRef control_target(platform::ViewRef control);
Action control_action(platform::ViewRef control);

platform::ViewRef window_delegate(platform::WindowRef window);
platform::ViewRef window_first_responder(platform::WindowRef window);
bool window_accepts_mouse_moved_events(platform::WindowRef window);
// A window whose frame origin or size was never changed reads as made.
FloatSize window_content_size(platform::WindowRef window);

// --- Timers on a manual clock ---

double clock_now();
// Moves the clock on by `seconds`, firing every due tick in time order (ties
// in scheduling order); a timer invalidated by a tick fires no more. Answers
// the number of ticks delivered.
int advance_clock(double seconds);
int live_timer_count();
int timers_scheduled();
platform::TimerRef last_scheduled_timer();
bool timer_is_valid(platform::TimerRef timer);
double timer_interval(platform::TimerRef timer);
platform::ViewRef timer_target(platform::TimerRef timer);
Action timer_action(platform::TimerRef timer);
// The descriptor the timer fires on (timer_fire_when_readable), or -1.
int timer_watched_descriptor(platform::TimerRef timer);
// Acts as the event loop does when `descriptor` reads ready: every live timer
// watching it fires once, off its schedule (the clock does not move). Answers
// the number of timers fired.
int make_descriptor_ready(int descriptor);

// --- Menus, events, threads, application ---

platform::MenuItemRef make_menu_item(int tag, void* represented_object, platform::ViewRef target, Action action);
platform::EventRef make_mouse_event(FloatPoint location_in_window);
// thread_detach delivers its action to the target before it returns.
int threads_detached();
Action last_detached_action();
int terminate_count();
platform::ViewRef last_terminate_sender();

// --- Bundle information and images ---

void set_bundle_info(std::string_view key, std::string_view value);
platform::ImageRef make_image(FloatSize size);

struct ImageDraw {
    platform::ImageRef image = nullptr;
    FloatRect destination{};
    FloatRect source{};
    platform::CompositeOperation operation = platform::CompositeOperation::source_over;
    float fraction = 0;
    platform::ViewRef focused_view = nullptr;  // none when drawn without focus
};
const std::vector<ImageDraw>& image_draws();
platform::ViewRef focused_view();

// --- Preferences ---
// The store holds text, as a file would: what was set is visible at once;
// what was synchronised is what the next run finds. Strings are kept as they
// were set (a file store escapes them); a key outside the key rules is never
// synchronised, and the synchronise answers false. String reads and writes
// are logged with the numbers'.

// As if an earlier run had stored and synchronised `text` under `key`.
void prefs_store(std::string_view key, std::string_view text);
void prefs_store_int(std::string_view key, std::int32_t value);
// What the last synchronise left under `key`, or nothing.
std::optional<std::string> prefs_stored(std::string_view key);
std::optional<std::int32_t> prefs_stored_int(std::string_view key);
// Keys in the order they were read or set.
const std::vector<std::string>& prefs_read_log();
const std::vector<std::string>& prefs_write_log();
// A failing synchronise keeps nothing new and answers false.
void prefs_fail_sync(bool fail);
// The next run of the program: the store holds what was synchronised, the
// logs start empty.
void prefs_start_next_run();

}  // namespace memory
