// The window services as the core relies on them, one suite for every
// backend: built against the in-memory window system and against Qt on the
// offscreen platform, each with its own driver (window_services_driver.h). The
// core's tests trust the memory backend to behave as Qt does; this is where
// that trust is checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/window_services_driver.h"

namespace {

using namespace platform;
using contract::ViewKind;

// Shorthand for the domain that the preference calls in this suite share.
constexpr PreferencesDomain app = PreferencesDomain::current_application;

// The value under `key`, or none; a failed read leaves the value it was
// given alone.
std::optional<std::int32_t> read_preference(const char* key) {
    // A value that no test here stores, so finding anything else after a failed read proves the
    // output was written to.
    constexpr std::int32_t untouched = -77;
    std::int32_t value = untouched;
    if (preferences_copy_int(key, app, &value)) return value;
    // A failed check here is recorded and the function carries on. The ASSERT form returns without
    // a value and would not compile in a function that returns one.
    EXPECT_EQ(value, untouched) << key << ": a failed read changed the value";
    return std::nullopt;
}

// Gives each test a new driver, so recorded actions and views do not carry over. The tests call
// the same platform functions for both backends and use the driver for what those functions cannot
// do: building views, playing the user, running the loop and starting another run.
class WindowServicesContract : public testing::Test {
protected:
    void SetUp() override { driver = contract::make_window_driver(); }
    void TearDown() override { driver.reset(); }

    // The panel's window: a host view with a slider (tag 10, 0 to 32) and a
    // checkbox (tag 20), both aimed at the host's widget_thunk.
    void make_panel(bool flipped = false) {
        host = driver->make_host({368, 136}, flipped);
        slider = driver->add_view(host, ViewKind::slider, 10);
        checkbox = driver->add_view(host, ViewKind::checkbox, 20);
        // Target and action are both set here because a control lacking either sends nothing.
        for (ViewRef control : {slider, checkbox}) {
            control_set_target(control, host);
            control_set_action(control, Action::widget_thunk);
        }
        // The range is set through the services themselves, so tests start from 0 to 32 whatever
        // range a backend gives a new slider.
        control_set_min_value(slider, 0);
        control_set_max_value(slider, 32);
    }

    std::unique_ptr<contract::WindowDriver> driver;
    // The handles stay null in a test that does not build the view concerned.
    ViewRef host = nullptr;
    ViewRef slider = nullptr;
    ViewRef checkbox = nullptr;
};

TEST_F(WindowServicesContract, ViewsAreFoundByTagDepthFirstAndSubviewsInOrder) {
    host = driver->make_host({368, 136}, false);
    // The tree is host holding box, later and untagged, with nested inside box. Tag 10 is given
    // twice, at different depths, to make the search order visible.
    ViewRef box = driver->add_view(host, ViewKind::view, 5);
    ViewRef nested = driver->add_view(box, ViewKind::slider, 10);
    ViewRef later = driver->add_view(host, ViewKind::checkbox, 10);
    ViewRef untagged = driver->add_view(host, ViewKind::view, 0);

    // A breadth-first search would meet the shallower view, later, before it looked inside box.
    EXPECT_EQ(view_with_tag(host, 10), nested);  // the first in depth-first order
    EXPECT_EQ(view_with_tag(box, 5), box);       // the view itself counts
    EXPECT_EQ(view_with_tag(box, 20), nullptr);
    EXPECT_EQ(view_with_tag(host, 99), nullptr);
    EXPECT_EQ(view_tag(nested), 10);
    EXPECT_EQ(view_tag(untagged), 0);
    // Nested belongs to box, so the host counts three subviews and not four.
    EXPECT_EQ(view_subview_count(host), 3);
    EXPECT_EQ(view_subview_at(host, 0), box);
    EXPECT_EQ(view_subview_at(host, 1), later);
    EXPECT_EQ(view_subview_at(host, 2), untagged);
    EXPECT_EQ(view_subview_at(host, 3), nullptr);
    EXPECT_EQ(view_subview_at(host, -1), nullptr);
    EXPECT_EQ(view_subview_count(nested), 0);
}

// Only controls have a cell; a plain view reads as none, so a binding to it
// carries nothing and its value reads 0.
TEST_F(WindowServicesContract, OnlyControlsHaveCellsTargetsAndValues) {
    make_panel();
    ViewRef plain = driver->add_view(host, ViewKind::view, 30);
    int binding = 0;
    EXPECT_EQ(control_cell(plain), nullptr);
    // The cell passed here is null, so this also checks that binding to no cell is harmless.
    cell_set_represented_object(control_cell(plain), &binding);
    control_set_int_value(plain, 5);
    // The 5 set just before is dropped and not stored, which is why 0 comes back.
    EXPECT_EQ(control_int_value(plain), 0);

    for (ViewRef control : {slider, checkbox}) {
        const CellRef cell = control_cell(control);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(control_cell(control), cell);  // the same cell every time
        EXPECT_EQ(cell_represented_object(cell), nullptr);
        cell_set_represented_object(cell, &binding);
        EXPECT_EQ(cell_represented_object(cell), &binding);
        // Setting null is how a binding is removed.
        cell_set_represented_object(cell, nullptr);
        EXPECT_EQ(cell_represented_object(cell), nullptr);
    }
}

// One clamping case: set is the value given before and again after the range is narrowed to min
// and max, and value is what must be read both times.
struct RangeCase {
    const char* name;
    double min;
    double max;
    int set;
    int value;
};

// In the fourth row 20 fits the starting range of 0 to 32, then the maximum drops to 10 and takes
// the value with it. In the last row the bounds 0.6 and 9.4 become 1 and 9, so 20 ends at 9.
const RangeCase range_cases[] = {
    {"inside the range", 0, 32, 12, 12},
    {"above the maximum", 0, 32, 40, 32},
    {"below the minimum", 0, 32, -3, 0},
    {"a lower maximum pulls the value in", 0, 10, 20, 10},
    {"a higher minimum pushes the value up", 15, 32, 12, 15},
    {"fractional bounds round to whole values", 0.6, 9.4, 20, 9},
};

// The value is set first, then the range, so the range's clamping is made
// from code too; none of it sends an action.
TEST_F(WindowServicesContract, SliderValuesClampToTheRangeAndCodeSendsNothing) {
    make_panel();
    for (const RangeCase& c : range_cases) {
        // Restores the full range before each row. Otherwise the bounds of the row before, such as
        // a minimum of 15, would already clamp the value being set.
        control_set_min_value(slider, 0);
        control_set_max_value(slider, 32);
        control_set_int_value(slider, c.set);
        control_set_min_value(slider, c.min);
        control_set_max_value(slider, c.max);
        EXPECT_EQ(control_int_value(slider), c.value) << c.name;
        // Setting the value inside the final range must agree with narrowing the range around it,
        // so the order of the calls does not matter to the caller.
        control_set_int_value(slider, c.set);
        EXPECT_EQ(control_int_value(slider), c.value) << c.name << ", set again";
    }
    control_set_int_value(checkbox, 1);
    // Checked once at the end, this covers the whole loop as well as the checkbox: none of the
    // values or bounds set from code may have sent an action.
    EXPECT_TRUE(driver->received().empty());
}

TEST_F(WindowServicesContract, CheckboxesReadOffOnOrMixed) {
    make_panel();
    // Only the sign of the number counts: 7 reads back as 1 and -3 as -1. The closing 0 checks
    // that a mixed box can be switched off from code.
    const std::pair<int, int> cases[] = {{1, 1}, {0, 0}, {-1, -1}, {7, 1}, {-3, -1}, {0, 0}};
    for (const auto& [set, read] : cases) {
        control_set_int_value(checkbox, set);
        EXPECT_EQ(control_int_value(checkbox), read) << "set " << set;
    }
    // The user leaves the mixed state for on, then goes between off and on.
    control_set_int_value(checkbox, -1);
    // Starting from mixed, three clicks read on, off and on again.
    for (const int expected : {1, 0, 1}) {
        driver->user_click(checkbox);
        EXPECT_EQ(control_int_value(checkbox), expected);
    }
    // Three clicks make three actions, so the values set from code above added none.
    EXPECT_EQ(driver->received().size(), 3u);
}

TEST_F(WindowServicesContract, EachChangeTheUserMakesSendsOneActionWithTheNewValue) {
    make_panel();
    control_set_int_value(slider, 5);
    control_set_int_value(checkbox, 0);
    // Two steps up are two changes, so the host must hear 6 and 7 separately and not just the
    // final 7.
    driver->user_step(slider, 2);
    driver->user_step(slider, -1);
    driver->user_click(checkbox);
    // Jumps to the maximum from code, which must stay silent; otherwise a fifth record would
    // appear.
    control_set_int_value(slider, 32);
    driver->user_step(slider, 1);  // at the maximum: no change, no action

    const std::vector<contract::Received>& received = driver->received();
    // This has to stop the test on failure: the loop below uses the number of records as an index
    // limit for an array of four.
    ASSERT_EQ(received.size(), 4u);
    const std::pair<ViewRef, int> expected[] = {{slider, 6}, {slider, 7}, {slider, 6}, {checkbox, 1}};
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].action, Action::widget_thunk) << i;
        EXPECT_EQ(received[i].sender, expected[i].first) << i;
        EXPECT_EQ(received[i].value, expected[i].second) << i;
    }
}

TEST_F(WindowServicesContract, ControlsWithoutTargetOrActionSendNothing) {
    host = driver->make_host({368, 136}, false);
    // The first checkbox gets an action but no target, the second a target but no action, so each
    // half of the pair is missing once.
    ViewRef aimless = driver->add_view(host, ViewKind::checkbox, 1);
    ViewRef unaimed = driver->add_view(host, ViewKind::checkbox, 2);
    control_set_action(aimless, Action::widget_thunk);
    control_set_target(unaimed, host);
    driver->user_click(aimless);
    driver->user_click(unaimed);
    EXPECT_TRUE(driver->received().empty());
    EXPECT_EQ(control_int_value(aimless), 1);  // the click still changed it
}

// The enabled state is each view's own; a control the user cannot reach
// (itself or an ancestor disabled) sends nothing.
TEST_F(WindowServicesContract, DisabledControlsSendNothing) {
    make_panel();
    view_set_enabled(slider, false);
    EXPECT_FALSE(view_is_enabled(slider));
    driver->user_step(slider, 1);
    // The disabled slider ignores the step altogether: besides sending nothing, it keeps its
    // initial value.
    EXPECT_EQ(control_int_value(slider), 0);

    view_set_enabled(host, false);
    EXPECT_FALSE(view_is_enabled(host));
    // Disabling the host leaves the checkbox's own state alone, yet the click below must still
    // have no effect. Code that asks whether a user can operate a control therefore cannot rely on
    // this call by itself.
    EXPECT_TRUE(view_is_enabled(checkbox));
    driver->user_click(checkbox);
    EXPECT_EQ(control_int_value(checkbox), 0);
    EXPECT_TRUE(driver->received().empty());

    // The slider was switched off directly and through the host, so both have to be enabled before
    // it answers again.
    view_set_enabled(host, true);
    view_set_enabled(slider, true);
    driver->user_step(slider, 1);
    driver->user_click(checkbox);
    // One action per control. The attempts made while they were disabled must not have been saved
    // up and sent now.
    EXPECT_EQ(driver->received().size(), 2u);
}

TEST_F(WindowServicesContract, MenuItemsSendTheirActionWithTagAndRepresentedObject) {
    host = driver->make_host({368, 136}, true);
    int trigger = 0;
    const MenuItemRef item = driver->make_menu_item(7, &trigger, host);
    // An item without a tag or object of its own, to show that its reads give null and are not
    // mixed up with the other item's.
    const MenuItemRef bare = driver->make_menu_item(0, nullptr, host);
    EXPECT_EQ(menu_item_tag(item), 7);
    EXPECT_EQ(menu_item_represented_object(item), &trigger);
    EXPECT_EQ(menu_item_represented_object(bare), nullptr);
    driver->user_choose(item);
    // Stops the test when nothing arrived, because the lines below read the first record.
    ASSERT_EQ(driver->received().size(), 1u);
    EXPECT_EQ(driver->received()[0].action, Action::menu_thunk);
    EXPECT_EQ(driver->received()[0].sender, item);
}

TEST_F(WindowServicesContract, RepeatingTimersTickOnTheLoopUntilInvalidated) {
    host = driver->make_host({368, 136}, false);
    int info = 0;
    const TimerRef timer = timer_schedule_repeating(0.01, host, Action::timer_thunk, &info);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer_user_info(timer), &info);
    // Scheduling must not fire the timer by itself, so the record is still empty before the driver
    // runs the loop.
    EXPECT_TRUE(driver->received().empty());  // only the loop fires it
    // The driver reports whether two records arrived. Without them the checks on the ticks would
    // pass over an empty list.
    ASSERT_TRUE(driver->run_until_received(2));
    for (const contract::Received& tick : driver->received()) {
        EXPECT_EQ(tick.action, Action::timer_thunk);
        EXPECT_EQ(tick.sender, timer);
    }
    timer_invalidate(timer);
    // Counted after the invalidation and before the loop runs again, so any later tick shows as a
    // difference.
    const std::size_t ticks = driver->received().size();
    // Five times the timer's interval, long enough for a live timer to show itself.
    driver->run_for(0.05);
    EXPECT_EQ(driver->received().size(), ticks);
}

TEST_F(WindowServicesContract, TheThreadActionHasRunWhenTheCallReturns) {
    host = driver->make_host({368, 136}, false);
    thread_detach(host, Action::dummy_thread);
    // The test runs no loop between detaching and checking. The core may thus treat the action as
    // finished when the call returns.
    ASSERT_EQ(driver->received().size(), 1u);
    EXPECT_EQ(driver->received()[0].action, Action::dummy_thread);
    // This action has no control, timer or menu item behind it, so its sender is null.
    EXPECT_EQ(driver->received()[0].sender, nullptr);
}

TEST_F(WindowServicesContract, WindowsArePlacedAndReadBackInScreenCoordinates) {
    // Starts at a size other than the one set below, so reading back 368 by 136 proves that the
    // change took effect.
    host = driver->make_host({200, 100}, false);
    const WindowRef window = view_window(host);
    ASSERT_NE(window, nullptr);
    window_set_content_size(window, {368, 136});
    window_set_frame_origin(window, {280, 289});
    const FloatRect frame = window_frame(window);
    EXPECT_EQ(frame.origin.x, 280);
    // The origin is the window's bottom-left corner, with y counted up from the bottom of the
    // screen.
    EXPECT_EQ(frame.origin.y, 289);
    EXPECT_EQ(frame.size.width, 368);
    EXPECT_EQ(frame.size.height, 136);
    const FloatRect bounds = view_bounds(host);
    // Bounds are in the view's own coordinates, so they start at 0 even though the window now
    // stands at 280, 289. The view's size follows the window's content.
    EXPECT_EQ(bounds.origin.x, 0);
    EXPECT_EQ(bounds.origin.y, 0);
    EXPECT_EQ(bounds.size.width, 368);
    EXPECT_EQ(bounds.size.height, 136);

    EXPECT_EQ(window_screen(window), screen_main());
    const FloatRect visible = screen_visible_frame(screen_main());
    EXPECT_EQ(visible.origin.x, 0);
    EXPECT_EQ(visible.origin.y, 0);
    // Both backends must offer a screen of 1280 by 720 with nothing reserved, so that positions
    // the core works out are the same under either.
    EXPECT_EQ(visible.size.width, 1280);
    EXPECT_EQ(visible.size.height, 720);
}

TEST_F(WindowServicesContract, TheFirstResponderAndTheDelegateMustBeInTheWindow) {
    make_panel();
    const WindowRef window = view_window(host);
    // A view nested in the host reports the window that holds the host.
    EXPECT_EQ(view_window(slider), window);
    EXPECT_TRUE(window_make_first_responder(window, checkbox));
    // A missing window is answered with a refusal, even though the view itself exists.
    EXPECT_FALSE(window_make_first_responder(nullptr, checkbox));
}

// Window coordinates have their origin at the window's bottom-left corner;
// a flipped view's at its top-left.
TEST_F(WindowServicesContract, PointsConvertIntoTheViewsOwnCoordinates) {
    for (const bool flipped : {false, true}) {
        // Replaces the driver made in SetUp, so each round converts in a newly built window. The
        // old host handle is overwritten on the next line.
        driver = contract::make_window_driver();
        host = driver->make_host({368, 136}, flipped);
        const FloatPoint point = view_convert_point_from_window(host, {30, 40});
        EXPECT_EQ(point.x, 30) << "flipped " << flipped;
        // The view fills a window 136 high. A point 40 above the bottom stays at 40 in an
        // unflipped view and is 136 - 40 = 96 below the top in a flipped one; x is the same in
        // both.
        EXPECT_EQ(point.y, flipped ? 136 - 40 : 40) << "flipped " << flipped;
    }
}

// A preference as text in the store and the number it must read as; no value means the read must
// fail.
struct StoredCase {
    const char* name;
    std::string_view text;
    std::optional<std::int32_t> value;
};

// The whole text has to be the number, so a space, a plus sign or trailing letters make the read
// fail and are not skipped. The smallest value is written as a subtraction because 2147483648 does
// not fit an int, and C++ applies the minus sign only after reading the digits.
const StoredCase stored_cases[] = {
    {"a number", "280", 280},
    {"negative", "-289", -289},
    {"largest", "2147483647", 2147483647},
    {"smallest", "-2147483648", -2147483647 - 1},
    {"beyond 32 bits", "5000000000", std::nullopt},
    {"just beyond", "2147483648", std::nullopt},
    {"leading space", " 12", std::nullopt},
    {"trailing space", "12 ", std::nullopt},
    {"plus", "+12", std::nullopt},
    {"empty", "", std::nullopt},
    {"fraction", "1.5", std::nullopt},
    {"letters", "12abc", std::nullopt},
};

TEST_F(WindowServicesContract, StoredPreferencesReadOnlyAsWholeSigned32BitNumbers) {
    for (const StoredCase& c : stored_cases) {
        // Puts the raw text in the store without going through preferences_set_int, which takes
        // only integers and could not produce most of these cases. The same key is reused, so each
        // row replaces the one before.
        driver->stored_by_earlier_run("mix", c.text);
        // Comparing optionals lets one check cover both outcomes: the right number, or a refused
        // read.
        EXPECT_EQ(read_preference("mix"), c.value) << c.name;
    }
    EXPECT_EQ(read_preference("absent"), std::nullopt);
}

// Whether a value set but never synchronised reaches the next run is left
// open: the memory store drops it, QSettings writes it when the store closes.
TEST_F(WindowServicesContract, PreferencesSetAreSeenAtOnceAndSynchronisedOnesLast) {
    preferences_set_int("x", 280, app);
    preferences_set_int("y", -289, app);
    // Read before any synchronising, so a value must be visible to the run that set it straight
    // away.
    EXPECT_EQ(read_preference("x"), 280);
    EXPECT_TRUE(preferences_synchronize(app));
    // Overwrites a value that has already been synchronised. The new one needs a synchronise of
    // its own before the test may count on it in the next run.
    preferences_set_int("x", 300, app);
    EXPECT_EQ(read_preference("x"), 300);
    EXPECT_TRUE(preferences_synchronize(app));

    driver->start_next_run();
    // The later 300 must have replaced 280 in the store, while y, set only once, is still there
    // from the first synchronise.
    EXPECT_EQ(read_preference("x"), 300);
    EXPECT_EQ(read_preference("y"), -289);
    EXPECT_EQ(read_preference("ring"), std::nullopt);
}

// The text under `key`, or none.
std::optional<std::string> read_text(const char* key) {
    const StringRef text = preferences_copy_string(key, app);
    if (text == nullptr) return std::nullopt;
    std::string bytes = string_utf8(text);
    string_release(text);
    return bytes;
}

// Strings hold what a unit's id may: bytes a file's line or section would
// take for its own, a percent sign, control bytes, UTF-8.
TEST_F(WindowServicesContract, StringsAndKeysInSectionsReadBackAsSetAfterARun) {
    const std::string texts[] = {
        "RTP0002",  "[x]\n=",  "%41%", " both ends ", "a;b,c\"d\"", "\x01\t\r\x7f", "\xC3\xA9\xE2\x82\xAC",
        "@Variant", "General", ""};
    for (const std::string& text : texts) {
        preferences_set_string("unit", text.c_str(), app);
        preferences_set_string("unit.%5Bx%5D/id", text.c_str(), app);
        EXPECT_EQ(read_text("unit"), text);  // before it is synchronised
        ASSERT_TRUE(preferences_synchronize(app));
        driver->start_next_run();
        EXPECT_EQ(read_text("unit"), text);
        EXPECT_EQ(read_text("unit.%5Bx%5D/id"), text);
    }
    preferences_set_int("unit.RTP0002/mix", 7, app);
    preferences_set_int("mix", 20, app);
    ASSERT_TRUE(preferences_synchronize(app));
    driver->start_next_run();
    EXPECT_EQ(read_preference("unit.RTP0002/mix"), 7);
    EXPECT_EQ(read_preference("mix"), 20);
    EXPECT_EQ(read_preference("unit.RTP0001/mix"), std::nullopt);
    EXPECT_EQ(read_text("mix"), "20");
    EXPECT_EQ(read_text("absent"), std::nullopt);
}

// A key outside the key rules cannot be kept: the synchronise says so, and
// the values under good keys are kept all the same.
TEST_F(WindowServicesContract, AKeyOutsideTheRulesIsNotKeptAndTheSynchroniseSaysSo) {
    const char* bad_keys[] = {"General/mix", "a/b/c", "unit.[x]/mix", "unit.%5b/mix",
                              "unit.%5/mix", "/mix",  "mix/",         "a b"};
    for (const char* key : bad_keys) {
        SCOPED_TRACE(key);
        preferences_set_int("x", 5, app);
        preferences_set_int(key, 1, app);
        EXPECT_FALSE(preferences_synchronize(app));
        driver->start_next_run();
        EXPECT_EQ(read_preference(key), std::nullopt);
        EXPECT_EQ(read_preference("x"), 5);
    }
}

// --- A dialog that draws: a WidgetDialog with a background and widgets ---

constexpr std::uint32_t blue = 0x2040C0;
constexpr std::uint32_t red = 0xC02020;
constexpr std::uint32_t green = 0x20A040;
constexpr std::uint32_t yellow = 0xE0C020;

// A widget that paints one solid image over its area and logs the mouse it
// takes: presses and releases inside its area, and, once pressed, the drags
// and the release wherever they land.
class Patch final : public Widget {
public:
    Patch(ImageRef image, Rect area, std::vector<std::string>& log, bool visible = true)
        : image_(image), area_(area), log_(log), visible_(visible) {}

    void draw(const Point& origin) override {
        image_draw_in_rect(image_,
                           {{static_cast<float>(origin.x + area_.x), static_cast<float>(origin.y + area_.y)},
                            {static_cast<float>(area_.width), static_cast<float>(area_.height)}},
                           {}, CompositeOperation::source_over, 1.0f);
    }
    bool mouse_drag(int x, int y) override {
        log("drag", x, y);
        return true;
    }
    Widget* mouse_click(bool down, int x, int y) override {
        const bool inside = x >= area_.x && y >= area_.y && x < area_.x + area_.width && y < area_.y + area_.height;
        if (!down && pressed_) {
            pressed_ = false;
            log("release", x, y);
            return inside ? this : nullptr;
        }
        if (!inside) return nullptr;
        pressed_ = down;
        log(down ? "press" : "release", x, y);
        return this;
    }
    bool is_enabled() override { return true; }
    bool is_visible() override { return visible_; }

private:
    void log(const char* what, int x, int y) {
        log_.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }

    ImageRef image_;
    Rect area_;
    std::vector<std::string>& log_;
    bool visible_;
    bool pressed_ = false;
};

// Opens without placing its window: the drawing host keeps its size.
class DrawingDialog final : public WidgetDialog {
public:
    bool open() override { return true; }
};

// A flipped 200 x 100 host: a blue background, a red patch under a green one
// that overlaps it, and a hidden yellow one.
class DrawingContract : public WindowServicesContract {
protected:
    void SetUp() override {
        WindowServicesContract::SetUp();
        background.image = driver->make_image({200, 100}, blue);
        under = std::make_unique<Patch>(driver->make_image({50, 30}, red), Rect{10, 10, 50, 30}, log);
        over = std::make_unique<Patch>(driver->make_image({50, 30}, green), Rect{40, 20, 50, 30}, log);
        hidden = std::make_unique<Patch>(driver->make_image({20, 20}, yellow), Rect{150, 60, 20, 20}, log, false);
        auto dialog = std::make_unique<DrawingDialog>();
        dialog->background = &background;
        for (Widget* widget : {under.get(), over.get(), hidden.get()}) dialog->widgets.push(widget);
        driver->make_drawing_host({200, 100}, std::move(dialog));
    }

    std::vector<std::string> log;
    BackgroundImage background;
    std::unique_ptr<Patch> under, over, hidden;
};

TEST_F(DrawingContract, APaintDrawsTheBackgroundThenTheVisibleWidgetsInOrder) {
    driver->paint({0, 0, 200, 100});
    EXPECT_EQ(driver->painted_colour({5, 5}), blue);
    EXPECT_EQ(driver->painted_colour({15, 15}), red);
    EXPECT_EQ(driver->painted_colour({45, 25}), green) << "the later widget lies on top";
    EXPECT_EQ(driver->painted_colour({85, 45}), green);
    EXPECT_EQ(driver->painted_colour({155, 65}), blue) << "a hidden widget is not drawn";
    EXPECT_EQ(driver->painted_colour({199, 99}), blue);
}

// The host's own coordinates, origin at the top-left: a region away from
// the origin is painted where it lies, and nothing outside it.
TEST_F(DrawingContract, APaintOfARegionPaintsThatRegionAlone) {
    driver->paint({30, 15, 40, 20});
    EXPECT_EQ(driver->painted_colour({30, 15}), red);
    EXPECT_EQ(driver->painted_colour({50, 30}), green);
    EXPECT_EQ(driver->painted_colour({69, 34}), green);
    EXPECT_EQ(driver->painted_colour({65, 17}), blue) << "the background's part in the region";
    EXPECT_EQ(driver->painted_colour({35, 12}), std::nullopt);
    EXPECT_EQ(driver->painted_colour({15, 15}), std::nullopt);
    EXPECT_EQ(driver->painted_colour({70, 25}), std::nullopt);
    EXPECT_EQ(driver->painted_colour({5, 5}), std::nullopt);
}

TEST_F(DrawingContract, ThePressedWidgetHasTheMouseUntilTheRelease) {
    driver->user_press({5, 5});  // the background takes nothing
    driver->user_drag({6, 6});   // nothing holds the mouse
    EXPECT_TRUE(log.empty());

    driver->user_press({15, 12});
    driver->user_drag({120, 70});
    driver->user_release({121, 71});
    driver->user_drag({130, 80});  // after the release, nothing holds it
    EXPECT_EQ(log, (std::vector<std::string>{"press 15,12", "drag 120,70", "release 121,71"}));
}

TEST_F(WindowServicesContract, NoneHandlesDoNothingAndReadEmpty) {
    std::int32_t untouched = 5;
    const std::pair<const char*, bool> reads[] = {
        {"view_window", view_window(nullptr) == nullptr},
        {"view_with_tag", view_with_tag(nullptr, 0) == nullptr},
        {"view_tag", view_tag(nullptr) == 0},
        {"view_subview_count", view_subview_count(nullptr) == 0},
        {"view_subview_at", view_subview_at(nullptr, 0) == nullptr},
        {"view_is_enabled", !view_is_enabled(nullptr)},
        {"view_bounds", view_bounds(nullptr).size.width == 0},
        {"control_cell", control_cell(nullptr) == nullptr},
        {"cell_represented_object", cell_represented_object(nullptr) == nullptr},
        {"control_int_value", control_int_value(nullptr) == 0},
        {"window_frame", window_frame(nullptr).size.height == 0},
        {"window_screen", window_screen(nullptr) == nullptr},
        {"screen_visible_frame", screen_visible_frame(nullptr).size.width == 0},
        {"window_make_first_responder", !window_make_first_responder(nullptr, nullptr)},
        {"event_location_in_window", event_location_in_window(nullptr).x == 0},
        {"view_convert_point_from_window", view_convert_point_from_window(nullptr, {3, 4}).y == 0},
        {"timer_schedule_repeating", timer_schedule_repeating(1, nullptr, Action::timer_thunk, nullptr) == nullptr},
        {"timer_user_info", timer_user_info(nullptr) == nullptr},
        {"menu_item_tag", menu_item_tag(nullptr) == 0},
        {"menu_item_represented_object", menu_item_represented_object(nullptr) == nullptr},
        {"image_size", image_size(nullptr).width == 0},
        {"bundle_copy_info_value", bundle_copy_info_value(nullptr) == nullptr},
        {"bundle_copy_info_value of an absent key", bundle_copy_info_value("NoSuchKey") == nullptr},
        {"preferences_copy_int", !preferences_copy_int(nullptr, app, &untouched)},
        {"preferences_copy_string", preferences_copy_string(nullptr, app) == nullptr},
    };
    for (const auto& [operation, ok] : reads) EXPECT_TRUE(ok) << operation;
    EXPECT_EQ(untouched, 5);

    // The operations that only act.
    view_set_enabled(nullptr, false);
    cell_set_represented_object(nullptr, &untouched);
    control_set_target(nullptr, nullptr);
    control_set_action(nullptr, Action::widget_thunk);
    control_set_min_value(nullptr, 1);
    control_set_max_value(nullptr, 2);
    control_set_int_value(nullptr, 3);
    window_set_delegate(nullptr, nullptr);
    window_set_accepts_mouse_moved_events(nullptr, true);
    window_set_content_size(nullptr, {1, 1});
    window_set_frame_origin(nullptr, {1, 1});
    view_lock_focus(nullptr);
    view_unlock_focus(nullptr);
    timer_invalidate(nullptr);
    thread_detach(nullptr, Action::dummy_thread);
    image_draw_in_rect(nullptr, {}, {}, CompositeOperation::source_over, 1.0f);
    preferences_set_int(nullptr, 1, app);
    preferences_set_string(nullptr, "x", app);
    preferences_set_string("unit", nullptr, app);
}

}  // namespace
