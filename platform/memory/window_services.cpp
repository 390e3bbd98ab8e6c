/*
 * Implements windows, views, controls, timers, menu items, images and preferences as plain records
 * in one process-wide World, with no real screen, clock or disk behind them. The platform
 * functions are the side the program calls; the memory functions build the scene, play the user
 * and the clock, and read back what the program did. Both reach the same World through world(),
 * and user input, timers and detached threads all end in deliver(), which runs the target view's
 * handler on the calling thread. window_reset() empties the World, so refs obtained before it must
 * not be used after it.
 */
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "platform/memory/memory_window.h"
#include "platform/parse_int32.h"
#include "platform/settings_key.h"

struct PlatformScreenObject {
    platform::FloatRect frame;
    platform::FloatRect visible_frame;
};

struct PlatformViewObject;

// The pointers are borrowed: the World's deques own the objects they lead to, so a window deletes
// nothing.
struct PlatformWindowObject {
    platform::FloatRect frame;
    PlatformScreenObject* screen = nullptr;
    PlatformViewObject* content_view = nullptr;
    PlatformViewObject* delegate = nullptr;
    PlatformViewObject* first_responder = nullptr;
    bool accepts_mouse_moved = false;
};

// A control is its own cell.
struct PlatformCellObject {
    void* represented_object = nullptr;
};

// One record serves plain views and every kind of control, and `kind` decides which fields count.
// `target` and `action` say where this view sends its actions, while `handler` runs when this view
// is itself the target of one.
struct PlatformViewObject {
    memory::ControlKind kind = memory::ControlKind::view;
    int tag = 0;
    // Copied from the parent when the view is made, so it stays null for a view made without one.
    PlatformWindowObject* window = nullptr;
    PlatformViewObject* superview = nullptr;
    std::vector<PlatformViewObject*> subviews;
    platform::FloatSize size;
    bool flipped = false;
    bool enabled = true;
    PlatformCellObject cell;
    PlatformViewObject* target = nullptr;
    platform::Action action = platform::Action::none;
    double min_value = 0;
    double max_value = 1;
    double value = 0;
    memory::ActionHandler handler;

    bool is_control() const { return kind != memory::ControlKind::view; }

    // What the user can reach: the view and every view around it enabled.
    bool is_usable() const {
        for (const PlatformViewObject* view = this; view != nullptr; view = view->superview) {
            if (!view->enabled) return false;
        }
        return true;
    }
};

struct PlatformTimerObject {
    double interval;
    // Clock time of the next firing, on the same scale as World::now.
    double next_fire;
    PlatformViewObject* target;
    platform::Action action;
    void* user_info;
    bool valid = true;
    // Number of timers made before this one; it decides which goes first when two are due at the
    // same time.
    int order;
    int watched_descriptor = -1;  // fires the timer when a test makes it ready
};

struct PlatformMenuItemObject {
    int tag;
    void* represented_object;
    PlatformViewObject* target;
    platform::Action action;
};

struct PlatformEventObject {
    platform::FloatPoint location;
};

struct PlatformImageObject {
    platform::FloatSize size;
};

namespace memory {
namespace {

// The refs handed out are raw pointers to these elements, which is why the objects sit in deques:
// adding at the end leaves existing elements where they are, as a vector would not. No single
// object is erased; they all go together on a reset.
struct World {
    std::deque<PlatformScreenObject> screens;
    std::deque<PlatformWindowObject> windows;
    std::deque<PlatformViewObject> views;
    std::deque<PlatformTimerObject> timers;
    std::deque<PlatformMenuItemObject> menu_items;
    std::deque<PlatformEventObject> events;
    std::deque<PlatformImageObject> images;
    double now = 0;
    int threads_detached = 0;
    Action last_detached_action = Action::none;
    int terminate_count = 0;
    PlatformViewObject* last_terminate_sender = nullptr;
    PlatformViewObject* focused = nullptr;
    std::vector<ImageDraw> draws;
    std::map<std::string, std::string, std::less<>> bundle;
    std::map<std::string, std::string, std::less<>> prefs;         // as the running program sees them
    std::map<std::string, std::string, std::less<>> prefs_stored;  // as the next run finds them
    std::set<std::string, std::less<>> prefs_unkept;               // set under keys a file cannot hold
    bool fail_sync = false;
    std::vector<std::string> read_log;
    std::vector<std::string> write_log;
};

// Built on the first call. A reset assigns over this same instance, so a reference to the World
// itself stays good, unlike pointers to its elements.
World& world() {
    static World instance;
    return instance;
}

// Drops the action silently when there is no target, no action or no handler; callers still count
// or report it as done. `sender` is the control, timer or menu item that caused it, or null from
// thread_detach, so a handler must tell from the action what to cast it to.
void deliver(PlatformViewObject* target, Action action, void* sender) {
    if (target != nullptr && action != Action::none && target->handler) target->handler(action, sender);
}

// Rounds to the nearest whole number with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int int_value_of(const PlatformViewObject& control) { return static_cast<int>(std::lround(control.value)); }

// Only sliders have limits; other controls keep whatever value they are given. With a range of 0
// to 10, a slider set to 12 ends at 10.
void clamp_value(PlatformViewObject& control) {
    if (control.kind == ControlKind::slider)
        control.value = std::clamp(control.value, control.min_value, control.max_value);
}

// The frame and the content view share one size, as no room is set aside for a title bar or
// border. The origin of the frame is kept.
void resize_content(PlatformWindowObject& window, platform::FloatSize size) {
    window.frame.size = size;
    if (window.content_view != nullptr) window.content_view->size = size;
}

}  // namespace

void window_reset() { world() = World{}; }

platform::ScreenRef make_screen(FloatRect frame, FloatRect visible_frame) {
    // cppcheck-suppress returnDanglingLifetime ; emplace_back returns the element in the deque, which stays put
    return &world().screens.emplace_back(PlatformScreenObject{frame, visible_frame});
}

// The content view is a plain view with tag 0 and no superview, so it is the root from which
// view_with_tag can search the window.
platform::WindowRef make_window(FloatRect frame, platform::ScreenRef screen) {
    auto& window = world().windows.emplace_back();
    window.frame = frame;
    window.screen = screen;
    auto& content = world().views.emplace_back();
    content.window = &window;
    content.size = frame.size;
    window.content_view = &content;
    return &window;
}

void set_window_screen(platform::WindowRef window, platform::ScreenRef screen) {
    if (window != nullptr) window->screen = screen;
}

platform::ViewRef window_content_view(platform::WindowRef window) {
    return window == nullptr ? nullptr : window->content_view;
}

// Links both ways, so that is_usable can walk up and view_with_tag can walk down. Subviews keep
// the order in which they were made, which is also the index order of view_subview_at.
platform::ViewRef make_view(platform::ViewRef parent, ControlKind kind, int tag, FloatSize size) {
    auto& view = world().views.emplace_back();
    view.kind = kind;
    view.tag = tag;
    view.size = size;
    if (parent != nullptr) {
        view.window = parent->window;
        view.superview = parent;
        parent->subviews.push_back(&view);
    }
    return &view;
}

void set_view_size(platform::ViewRef view, FloatSize size) {
    if (view != nullptr) view->size = size;
}

void set_view_flipped(platform::ViewRef view, bool flipped) {
    if (view != nullptr) view->flipped = flipped;
}

void set_action_handler(platform::ViewRef view, ActionHandler handler) {
    if (view != nullptr) view->handler = std::move(handler);
}

// Plays the user moving a control. False means that the user could not reach it; true means that
// the value was taken, whether or not an action went out.
bool user_set_value(platform::ViewRef control, double value) {
    if (control == nullptr || !control->is_control() || !control->is_usable()) return false;
    // Read before the value changes, because the action is sent only when the rounded value
    // differs. A move from 2.4 to 2.6 goes from 2 to 3 and is delivered; one from 2.6 to 3.2 stays
    // at 3 and is not.
    const int before = int_value_of(*control);
    control->value = value;
    clamp_value(*control);
    if (int_value_of(*control) != before) deliver(control->target, control->action, control);
    return true;
}

bool user_click(platform::ViewRef control) {
    if (control == nullptr || !control->is_control() || !control->is_usable()) return false;
    // A mixed checkbox (-1) becomes 1 like an unchecked one; only 1 goes to 0. The state changes
    // before the delivery, so the handler reads the new one.
    if (control->kind == ControlKind::checkbox) control->value = control->value == 1 ? 0 : 1;
    deliver(control->target, control->action, control);
    return true;
}

bool user_choose(platform::MenuItemRef item) {
    if (item == nullptr) return false;
    deliver(item->target, item->action, item);
    return true;
}

double control_min_value(platform::ViewRef control) { return control == nullptr ? 0 : control->min_value; }
double control_max_value(platform::ViewRef control) { return control == nullptr ? 0 : control->max_value; }
platform::ViewRef control_target(platform::ViewRef control) { return control == nullptr ? nullptr : control->target; }
Action control_action(platform::ViewRef control) { return control == nullptr ? Action::none : control->action; }

platform::ViewRef window_delegate(platform::WindowRef window) { return window == nullptr ? nullptr : window->delegate; }
platform::ViewRef window_first_responder(platform::WindowRef window) {
    return window == nullptr ? nullptr : window->first_responder;
}
bool window_accepts_mouse_moved_events(platform::WindowRef window) {
    return window != nullptr && window->accepts_mouse_moved;
}
FloatSize window_content_size(platform::WindowRef window) {
    return window == nullptr ? FloatSize{} : window->frame.size;
}

double clock_now() { return world().now; }

// Moves the clock forward by `seconds`, firing each timer as often as it falls due on the way, and
// returns the number of firings. With timers of 2 and 3 seconds made in that order at time 0,
// advancing by 6 fires at 2, 3, 4, 6 and 6, the 2-second one first at the tie, and returns 5.
int advance_clock(double seconds) {
    const double end = world().now + seconds;
    int delivered = 0;
    // Searches all timers again after each firing, since a handler may schedule or invalidate
    // timers. One scheduled by a handler still fires in this call if it falls due by `end`.
    for (;;) {
        PlatformTimerObject* due = nullptr;
        for (auto& timer : world().timers) {
            if (!timer.valid || timer.next_fire > end) continue;
            if (due == nullptr || timer.next_fire < due->next_fire ||
                (timer.next_fire == due->next_fire && timer.order < due->order)) {
                due = &timer;
            }
        }
        if (due == nullptr) break;
        // The clock stands at the due time while the handler runs, so a timer it schedules counts
        // from that moment and not from `end`.
        world().now = due->next_fire;
        // Counted from the due time and moved on before the delivery, so the timer is already set
        // for its next turn when the handler runs.
        due->next_fire += due->interval;
        ++delivered;
        deliver(due->target, due->action, due);
    }
    // The last firing may lie before `end`, so the clock still has the remaining time to cover.
    world().now = end;
    return delivered;
}

int live_timer_count() {
    return static_cast<int>(std::count_if(world().timers.begin(), world().timers.end(),
                                          [](const PlatformTimerObject& timer) { return timer.valid; }));
}
// Counts invalidated timers too, as they stay in the deque; live_timer_count leaves them out.
int timers_scheduled() { return static_cast<int>(world().timers.size()); }
platform::TimerRef last_scheduled_timer() { return world().timers.empty() ? nullptr : &world().timers.back(); }
bool timer_is_valid(platform::TimerRef timer) { return timer != nullptr && timer->valid; }
double timer_interval(platform::TimerRef timer) { return timer == nullptr ? 0 : timer->interval; }
platform::ViewRef timer_target(platform::TimerRef timer) { return timer == nullptr ? nullptr : timer->target; }
Action timer_action(platform::TimerRef timer) { return timer == nullptr ? Action::none : timer->action; }
int timer_watched_descriptor(platform::TimerRef timer) { return timer == nullptr ? -1 : timer->watched_descriptor; }

// Fires the timers that watch `descriptor` without moving the clock or their next_fire, so their
// regular firings come as before. Returns how many were fired.
int make_descriptor_ready(int descriptor) {
    int delivered = 0;
    for (auto& timer : world().timers) {
        // -1 marks a timer that watches nothing, so a negative descriptor must match none.
        if (!timer.valid || descriptor < 0 || timer.watched_descriptor != descriptor) continue;
        ++delivered;
        deliver(timer.target, timer.action, &timer);
    }
    return delivered;
}

platform::MenuItemRef make_menu_item(int tag, void* represented_object, platform::ViewRef target, Action action) {
    // cppcheck-suppress returnDanglingLifetime ; emplace_back returns the element in the deque, which stays put
    return &world().menu_items.emplace_back(PlatformMenuItemObject{tag, represented_object, target, action});
}

platform::EventRef make_mouse_event(FloatPoint location_in_window) {
    // cppcheck-suppress returnDanglingLifetime ; emplace_back returns the element in the deque, which stays put
    return &world().events.emplace_back(PlatformEventObject{location_in_window});
}

int threads_detached() { return world().threads_detached; }
Action last_detached_action() { return world().last_detached_action; }
int terminate_count() { return world().terminate_count; }
platform::ViewRef last_terminate_sender() { return world().last_terminate_sender; }

void set_bundle_info(std::string_view key, std::string_view value) {
    world().bundle.insert_or_assign(std::string(key), std::string(value));
}

// cppcheck-suppress returnDanglingLifetime ; emplace_back returns the element in the deque, which stays put
platform::ImageRef make_image(FloatSize size) { return &world().images.emplace_back(PlatformImageObject{size}); }
const std::vector<ImageDraw>& image_draws() { return world().draws; }
platform::ViewRef focused_view() { return world().focused; }

// Puts a value in both maps, as if an earlier run had left it there. It skips the write log and
// the key check, which belong to the program's own writes.
void prefs_store(std::string_view key, std::string_view text) {
    world().prefs.insert_or_assign(std::string(key), std::string(text));
    world().prefs_stored.insert_or_assign(std::string(key), std::string(text));
}

void prefs_store_int(std::string_view key, std::int32_t value) { prefs_store(key, std::to_string(value)); }

std::optional<std::string> prefs_stored(std::string_view key) {
    const auto it = world().prefs_stored.find(key);
    if (it == world().prefs_stored.end()) return std::nullopt;
    return it->second;
}

// None both when the key is absent and when its text is not a whole 32-bit number.
std::optional<std::int32_t> prefs_stored_int(std::string_view key) {
    const auto text = prefs_stored(key);
    return text ? platform::parse_int32(*text) : std::nullopt;
}

const std::vector<std::string>& prefs_read_log() { return world().read_log; }
const std::vector<std::string>& prefs_write_log() { return world().write_log; }
void prefs_fail_sync(bool fail) { world().fail_sync = fail; }

// Values set but not synchronised are lost here, as the stored map replaces the running one. The
// fail_sync switch stays as it was.
void prefs_start_next_run() {
    world().prefs = world().prefs_stored;
    world().prefs_unkept.clear();
    world().read_log.clear();
    world().write_log.clear();
}

}  // namespace memory

namespace platform {

using memory::world;

// Returns at once: there is no event loop, and events come from calls such as user_click and
// advance_clock.
int application_main(int, char**) { return 0; }

// Only records the request and returns, so the caller goes on running.
void application_terminate(ViewRef sender) {
    ++world().terminate_count;
    world().last_terminate_sender = sender;
}

WindowRef view_window(ViewRef view) { return view == nullptr ? nullptr : view->window; }

// Accepts a null view, which clears the first responder; only a null window gives false.
bool window_make_first_responder(WindowRef window, ViewRef view) {
    if (window == nullptr) return false;
    window->first_responder = view;
    return true;
}

void window_set_delegate(WindowRef window, ViewRef delegate) {
    if (window != nullptr) window->delegate = delegate;
}

void window_set_accepts_mouse_moved_events(WindowRef window, bool accepts) {
    if (window != nullptr) window->accepts_mouse_moved = accepts;
}

// There is one slot and not a stack: locking a second view replaces the first.
void view_lock_focus(ViewRef view) {
    if (view != nullptr) world().focused = view;
}

// A view that does not hold the focus cannot clear it for the one that does.
void view_unlock_focus(ViewRef view) {
    if (view != nullptr && world().focused == view) world().focused = nullptr;
}

FloatPoint event_location_in_window(EventRef event) { return event == nullptr ? FloatPoint{} : event->location; }

// Views sit at the origin of their window's content area.
FloatPoint view_convert_point_from_window(ViewRef view, FloatPoint point) {
    if (view == nullptr) return {};
    // Window points count up from the bottom, a flipped view counts down from its top: in a view
    // 100 high, y = 30 becomes 70.
    if (view->flipped) point.y = view->size.height - point.y;
    return point;
}

FloatRect view_bounds(ViewRef view) { return view == nullptr ? FloatRect{} : FloatRect{{0, 0}, view->size}; }
FloatRect window_frame(WindowRef window) { return window == nullptr ? FloatRect{} : window->frame; }
ScreenRef window_screen(WindowRef window) { return window == nullptr ? nullptr : window->screen; }
// The main screen is the first one made.
ScreenRef screen_main() { return world().screens.empty() ? nullptr : &world().screens.front(); }
int screen_count() { return static_cast<int>(world().screens.size()); }
ScreenRef screen_at(int index) {
    if (index < 0 || index >= screen_count()) return nullptr;
    return &world().screens[static_cast<std::size_t>(index)];
}
FloatRect screen_visible_frame(ScreenRef screen) { return screen == nullptr ? FloatRect{} : screen->visible_frame; }

void window_set_content_size(WindowRef window, FloatSize size) {
    if (window != nullptr) memory::resize_content(*window, size);
}

void window_set_frame_origin(WindowRef window, FloatPoint origin) {
    if (window != nullptr) window->frame.origin = origin;
}

// Depth first: the view itself, then each subview with everything below it, in order. When tags
// repeat the first match wins, and since tags default to 0, a search for 0 often stops at the
// starting view.
ViewRef view_with_tag(ViewRef view, int tag) {
    if (view == nullptr) return nullptr;
    if (view->tag == tag) return view;
    for (auto* subview : view->subviews) {
        if (auto* found = view_with_tag(subview, tag)) return found;
    }
    return nullptr;
}

int view_tag(ViewRef view) { return view == nullptr ? 0 : view->tag; }
int view_subview_count(ViewRef view) { return view == nullptr ? 0 : static_cast<int>(view->subviews.size()); }

ViewRef view_subview_at(ViewRef view, int index) {
    if (view == nullptr || index < 0 || index >= view_subview_count(view)) return nullptr;
    return view->subviews[static_cast<std::size_t>(index)];
}

void view_set_enabled(ViewRef view, bool enabled) {
    if (view == nullptr) return;
    view->enabled = enabled;
}

// Reads the view's own flag only; a view inside a disabled one still answers true here, though the
// user cannot reach it.
bool view_is_enabled(ViewRef view) { return view != nullptr && view->enabled; }

// The cell is a member of the control, so the ref lives exactly as long as the control does.
CellRef control_cell(ViewRef control) {
    return control == nullptr || !control->is_control() ? nullptr : &control->cell;
}

void cell_set_represented_object(CellRef cell, void* object) {
    if (cell != nullptr) cell->represented_object = object;
}

void* cell_represented_object(CellRef cell) { return cell == nullptr ? nullptr : cell->represented_object; }

void control_set_target(ViewRef control, ViewRef target) {
    if (control != nullptr && control->is_control()) control->target = target;
}

void control_set_action(ViewRef control, Action action) {
    if (control != nullptr && control->is_control()) control->action = action;
}

void control_set_min_value(ViewRef control, double value) {
    if (control == nullptr || control->kind != memory::ControlKind::slider) return;
    control->min_value = value;
    memory::clamp_value(*control);
}

// Works on the value as it is now: in a slider starting at 0, lowering the limit to 5 cuts a value
// of 8 to 5, and raising it again leaves 5.
void control_set_max_value(ViewRef control, double value) {
    if (control == nullptr || control->kind != memory::ControlKind::slider) return;
    control->max_value = value;
    memory::clamp_value(*control);
}

// Sends no action, unlike user_set_value, so the program can update a control from its own handler
// without calling itself again.
void control_set_int_value(ViewRef control, int value) {
    if (control == nullptr || !control->is_control()) return;
    if (control->kind == memory::ControlKind::checkbox) {
        // A checkbox holds just three states: 5 is stored as 1, -3 as -1 (mixed) and 0 as 0.
        control->value = value == 0 ? 0 : (value < 0 ? -1 : 1);
    } else {
        control->value = value;
        memory::clamp_value(*control);
    }
}

int control_int_value(ViewRef control) {
    return control == nullptr || !control->is_control() ? 0 : memory::int_value_of(*control);
}

// The first firing comes one full interval from now. Nothing is scheduled without a target.
TimerRef timer_schedule_repeating(double seconds, ViewRef target, Action action, void* user_info) {
    if (target == nullptr) return nullptr;
    auto& timers = world().timers;
    // Taken before the timer is added. As timers are not erased one by one, each gets a higher
    // number than those before it.
    const int order = static_cast<int>(timers.size());
    // cppcheck-suppress returnDanglingLifetime ; emplace_back returns the element in the deque, which stays put
    return &timers.emplace_back(
        PlatformTimerObject{seconds, world().now + seconds, target, action, user_info, true, order});
}

void* timer_user_info(TimerRef timer) { return timer == nullptr ? nullptr : timer->user_info; }

void timer_fire_when_readable(TimerRef timer, int descriptor) {
    if (timer != nullptr) timer->watched_descriptor = descriptor;
}

// Only marks the timer, so its ref can still be read and a handler may invalidate the timer that
// is calling it.
void timer_invalidate(TimerRef timer) {
    if (timer != nullptr) timer->valid = false;
}

void* menu_item_represented_object(MenuItemRef item) { return item == nullptr ? nullptr : item->represented_object; }
int menu_item_tag(MenuItemRef item) { return item == nullptr ? 0 : item->tag; }

// Deterministic: the action runs at once on the calling thread, as if on a
// thread of its own that the call waits for.
void thread_detach(ViewRef target, Action action) {
    if (target == nullptr) return;
    // Recorded before the handler runs, so the handler already sees itself counted. Action::none
    // is counted as well, though deliver drops it.
    ++world().threads_detached;
    world().last_detached_action = action;
    memory::deliver(target, action, nullptr);
}

// The result is a new string that the caller must release with string_release; null when the key
// is absent.
StringRef bundle_copy_info_value(const char* key) {
    if (key == nullptr) return nullptr;
    const auto it = world().bundle.find(std::string_view(key));
    return it == world().bundle.end() ? nullptr : string_create_utf8(it->second.data(), it->second.size());
}

FloatSize image_size(ImageRef image) { return image == nullptr ? FloatSize{} : image->size; }

void image_draw_in_rect(ImageRef image, FloatRect destination, FloatRect source, CompositeOperation operation,
                        float fraction) {
    if (image == nullptr) return;
    // Keeps the view that has the focus at this moment, so each draw can be traced to the view it
    // went into.
    world().draws.push_back(memory::ImageDraw{image, destination, source, operation, fraction, world().focused});
}

// False leaves `value` untouched, so a caller can put its default there first. The read is logged
// even when the key is missing or its text is not a number.
bool preferences_copy_int(const char* key, PreferencesDomain, std::int32_t* value) {
    if (key == nullptr || value == nullptr) return false;
    world().read_log.emplace_back(key);
    const auto it = world().prefs.find(std::string_view(key));
    if (it == world().prefs.end()) return false;
    const auto parsed = parse_int32(it->second);
    if (!parsed) return false;
    *value = *parsed;
    return true;
}

// Changes the running values only; the stored ones follow at preferences_synchronize. Numbers are
// kept as text, so preferences_copy_string can read them too.
void preferences_set_int(const char* key, std::int32_t value, PreferencesDomain) {
    if (key == nullptr) return;
    world().write_log.emplace_back(key);
    if (!is_settings_key(key)) world().prefs_unkept.emplace(key);
    world().prefs.insert_or_assign(std::string(key), std::to_string(value));
}

StringRef preferences_copy_string(const char* key, PreferencesDomain) {
    if (key == nullptr) return nullptr;
    world().read_log.emplace_back(key);
    const auto it = world().prefs.find(std::string_view(key));
    return it == world().prefs.end() ? nullptr : string_create_utf8(it->second.data(), it->second.size());
}

void preferences_set_string(const char* key, const char* value, PreferencesDomain) {
    if (key == nullptr || value == nullptr) return;
    world().write_log.emplace_back(key);
    if (!is_settings_key(key)) world().prefs_unkept.emplace(key);
    world().prefs.insert_or_assign(std::string(key), std::string(value));
}

// A value set under a key outside the key rules is seen in this run only,
// as a file store cannot keep it, and the synchronise answers false.
bool preferences_synchronize(PreferencesDomain) {
    // A forced failure stores nothing at all, whereas unkept keys hold back only themselves and
    // let the others through.
    if (world().fail_sync) return false;
    for (const auto& [key, text] : world().prefs) {
        if (world().prefs_unkept.count(key) == 0) world().prefs_stored.insert_or_assign(key, text);
    }
    // Unkept keys are remembered until the next run starts, so once one is set, each later call in
    // this run answers false too.
    return world().prefs_unkept.empty();
}

}  // namespace platform
