#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/settings_store.h"
#include "framework/widget_dialog.h"
#include "platform/memory/memory_window.h"

namespace {

using platform::FloatPoint;
using platform::FloatRect;
using platform::FloatSize;

class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override { memory::window_reset(); }
};

TEST_F(SettingsStoreTest, ReadingTakesOnlyAWholeSigned32BitNumberAndOtherwiseKeepsTheDefault) {
    struct Case {
        const char* name = "";
        // Absent differs from an empty or malformed text: with nullopt nothing is stored under the
        // key at all.
        std::optional<const char*> stored;
        int expected = 0;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 77},
        {"a number", "12", 12},
        {"the lowest number", "-2147483648", -2147483648},
        {"too large for 32 bits", "5000000000", 77},
        {"not a number", "abc", 77},
        {"not whole", "1.5", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop runs inside a single test, so SetUp does not come between rows; resetting here
        // keeps one row's stored text out of the next.
        memory::window_reset();
        if (c.stored) memory::prefs_store("mix", *c.stored);
        // 77 appears in no stored text, so finding it afterwards means read_setting left its
        // argument alone rather than writing a zero or a clamped number.
        int value = 77;
        read_setting("mix", value);
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(SettingsStoreTest, WritingStoresWithoutSynchronising) {
    write_setting("ring", -5);
    int value = 0;
    read_setting("ring", value);
    EXPECT_EQ(value, -5);
    EXPECT_FALSE(memory::prefs_stored("ring"));
    EXPECT_TRUE(synchronize_settings());
    EXPECT_EQ(memory::prefs_stored_int("ring"), -5);
}

// A save that does not reach the store says so; the values stay written, and
// the next synchronise keeps them.
TEST_F(SettingsStoreTest, AFailedSynchroniseIsReportedByItAndByTheDialogsSave) {
    const platform::ScreenRef screen = memory::make_screen({{0, 0}, {960, 800}}, {{0, 22}, {960, 778}});
    const platform::WindowRef window = memory::make_window({{100, 100}, {400, 200}}, screen);
    WidgetDialog dialog;
    dialog.host = memory::window_content_view(window);
    memory::prefs_fail_sync(true);
    EXPECT_FALSE(dialog.save());
    EXPECT_FALSE(memory::prefs_stored("x"));
    memory::prefs_fail_sync(false);
    EXPECT_TRUE(synchronize_settings());
    EXPECT_EQ(memory::prefs_stored_int("x"), 100);
}

struct PlacementCase {
    const char* name;
    FloatSize visible;  // the screen's visible frame, whose origin does not count
    // The two are independent: a missing coordinate is centred by itself. With x = 10 stored and
    // no y, the 400 x 200 window on a 960 x 778 visible frame lands at x = 10, y = (778 - 200) / 2
    // = 289.
    std::optional<int> stored_x, stored_y;
    FloatSize requested;
    // Its sides are truncated to whole numbers before use. 300.7 x 150.2 gives a 300 x 150 window,
    // while 300.7 x 0.4 has a height of 0 and so the requested size stands.
    std::optional<FloatSize> image;  // a background image of this size
    FloatSize content;               // expected content size
    FloatPoint origin;               // expected frame origin
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as the struct; without it a failure would print the parameter as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlaceWindowTest : public testing::TestWithParam<PlacementCase> {
protected:
    void SetUp() override { memory::window_reset(); }
};

TEST_P(PlaceWindowTest, SizesAndPlacesTheWindow) {
    const PlacementCase& c = GetParam();
    const platform::ScreenRef screen =
        memory::make_screen({{0, 0}, {c.visible.width, c.visible.height + 40}}, {{13, 40}, c.visible});
    // Made smaller than wanted: the host view resizes with the window.
    const platform::WindowRef window = memory::make_window({{0, 0}, {10, 10}}, screen);
    if (c.stored_x) memory::prefs_store_int("x", *c.stored_x);
    if (c.stored_y) memory::prefs_store_int("y", *c.stored_y);
    BackgroundImage background{c.image ? memory::make_image(*c.image) : nullptr};

    WidgetDialog dialog;
    dialog.host = memory::window_content_view(window);
    if (c.image) dialog.background = &background;
    EXPECT_TRUE(dialog.place_window(static_cast<int>(c.requested.width), static_cast<int>(c.requested.height)));

    EXPECT_EQ(memory::window_content_size(window).width, c.content.width);
    EXPECT_EQ(memory::window_content_size(window).height, c.content.height);
    EXPECT_EQ(platform::window_frame(window).origin.x, c.origin.x);
    EXPECT_EQ(platform::window_frame(window).origin.y, c.origin.y);
    EXPECT_EQ(memory::prefs_read_log(), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(memory::prefs_write_log().empty());
}

// Centred: x = (vw - width) / 2, y = (vh - height) / 2, both truncating toward
// zero; frame origin y = vh - y - host height.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceWindowTest,
    testing::Values(
        PlacementCase{"first_run_centres", {960, 778}, {}, {}, {400, 200}, {}, {400, 200}, {280, 289}},
        PlacementCase{"odd_width_truncates", {959, 778}, {}, {}, {400, 200}, {}, {400, 200}, {279, 289}},
        PlacementCase{"narrow_screen_truncates_toward_zero", {399, 778}, {}, {}, {400, 200}, {}, {400, 200}, {0, 289}},
        PlacementCase{"saved_x_without_y", {960, 778}, 10, {}, {400, 200}, {}, {400, 200}, {10, 289}},
        PlacementCase{"saved_position_applied_unchanged", {960, 778}, 800, 500, {368, 136}, {}, {368, 136}, {800, 142}},
        PlacementCase{"background_size_replaces_the_request",
                      {960, 778},
                      {},
                      {},
                      {368, 136},
                      FloatSize{300.7f, 150.2f},
                      {300, 150},
                      {330, 314}},
        PlacementCase{"background_with_a_zero_side_leaves_the_request",
                      {960, 778},
                      {},
                      {},
                      {368, 136},
                      FloatSize{300.7f, 0.4f},
                      {368, 136},
                      {296, 321}},
        // 778 - (-2147483648) - 200 does not fit 32 bits: computed exactly,
        // it is far off the screen, so the window is centred.
        PlacementCase{"extreme_saved_position_is_off_the_screen",
                      {960, 778},
                      std::numeric_limits<std::int32_t>::max(),
                      std::numeric_limits<std::int32_t>::min(),
                      {400, 200},
                      {},
                      {400, 200},
                      {280, 289}}),
    [](const testing::TestParamInfo<PlacementCase>& case_info) { return std::string(case_info.param.name); });

class WindowGeometryTest : public testing::Test {
protected:
    void SetUp() override { memory::window_reset(); }

    // A 400 x 200 window with its frame origin at `origin`.
    platform::ViewRef window_at(FloatPoint origin, platform::ScreenRef screen) {
        // Each call replaces the member, so the tests' later checks of the frame refer to the
        // window made last.
        window = memory::make_window({origin, {400, 200}}, screen);
        return memory::window_content_view(window);
    }

    platform::WindowRef window = nullptr;
};

TEST_F(WindowGeometryTest, OpenPlacesA400By200Window) {
    const platform::ScreenRef screen = memory::make_screen({{0, 0}, {960, 800}}, {{0, 0}, {960, 778}});
    WidgetDialog dialog;
    dialog.host = window_at({0, 0}, screen);
    // The window is already 400 x 200, so the host is shrunk to make open() do the sizing. The
    // height must be set before the origin is worked out: with a 1-point host the y origin would
    // come to 778 - 289 - 1 = 488 instead of 289.
    memory::set_view_size(dialog.host, {1, 1});
    EXPECT_TRUE(dialog.open());
    EXPECT_EQ(memory::window_content_size(window).width, 400.0f);
    EXPECT_EQ(memory::window_content_size(window).height, 200.0f);
    EXPECT_EQ(platform::window_frame(window).origin.x, 280.0f);
    EXPECT_EQ(platform::window_frame(window).origin.y, 289.0f);
}

struct CloseCase {
    const char* name;
    FloatPoint frame_origin;
    // Both are given or both left out, because the test looks at saved_x alone to choose which
    // expectations apply.
    std::optional<int> saved_x, saved_y;  // nothing when the position is not saved
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseTest : public testing::TestWithParam<CloseCase> {
protected:
    void SetUp() override { memory::window_reset(); }
};

// Host 400 x 200, visible height 778: y = (778 - fy) - 200 in floats.
TEST_P(CloseTest, SavesThePositionOnlyWhenItPassesTheBoundsTest) {
    const CloseCase& c = GetParam();
    const platform::ScreenRef screen = memory::make_screen({{0, 0}, {960, 800}}, {{0, 22}, {960, 778}});
    const platform::WindowRef window = memory::make_window({c.frame_origin, {400, 200}}, screen);
    memory::prefs_store_int("x", 5);
    memory::prefs_store_int("y", 6);
    WidgetDialog dialog;
    dialog.host = memory::window_content_view(window);

    EXPECT_TRUE(dialog.close());

    if (c.saved_x) {
        EXPECT_EQ(memory::prefs_write_log(), (std::vector<std::string>{"x", "y"}));
        EXPECT_EQ(memory::prefs_stored_int("x"), c.saved_x);
        EXPECT_EQ(memory::prefs_stored_int("y"), c.saved_y);
    } else {
        EXPECT_TRUE(memory::prefs_write_log().empty());
        EXPECT_EQ(memory::prefs_stored_int("x"), 5);
        EXPECT_EQ(memory::prefs_stored_int("y"), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTest,
    testing::Values(CloseCase{"partly_left_of_the_screen", {-399.5f, 100.0f}, -399, 478},
                    CloseCase{"wholly_left_of_the_screen", {-400.0f, 100.0f}, {}, {}},
                    CloseCase{"wholly_above_the_visible_frame", {100.0f, 778.0f}, {}, {}},
                    CloseCase{"fractional_y_truncates", {100.0f, 100.6f}, 100, 477},
                    // As a window system that tells no position reads it.
                    CloseCase{"no_position_at_all",
                              {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()},
                              {},
                              {}},
                    CloseCase{"past_the_right_and_bottom_edges", {2000.0f, -300.0f}, 2000, 878},
                    CloseCase{"beyond_the_32_bit_range_saturates",
                              {3.0e9f, 100.0f},
                              std::numeric_limits<std::int32_t>::max(),
                              478}),
    [](const testing::TestParamInfo<CloseCase>& case_info) { return std::string(case_info.param.name); });

// Saving and placing must be exact inverses. An origin y of 412 is saved as 778 - 412 - 200 = 166
// and comes back as 778 - 166 - 200 = 412. The origins are whole numbers, so truncation at saving
// loses nothing.
TEST_F(WindowGeometryTest, APositionSavedAtClosingIsRestoredByTheNextPlacement) {
    const platform::ScreenRef screen = memory::make_screen({{0, 0}, {960, 800}}, {{0, 0}, {960, 778}});
    // Inside, partly past the right and bottom edges, partly left of x = 0.
    for (const FloatPoint origin : {FloatPoint{37, 412}, FloatPoint{700, -150}, FloatPoint{-150, 560}}) {
        {
            WidgetDialog closing;
            closing.host = window_at(origin, screen);
            closing.close();
        }
        WidgetDialog opening;
        // The new window starts at (0, 0), which is none of the origins tried, so a match can come
        // only from the stored position.
        opening.host = window_at({0, 0}, screen);
        opening.open();
        EXPECT_EQ(platform::window_frame(window).origin.x, origin.x);
        EXPECT_EQ(platform::window_frame(window).origin.y, origin.y);
    }
}

struct OffScreenCase {
    const char* name;
    // Measured from the top of the main screen's visible frame, even for a position on the second
    // screen: y = 100 at x = 1500 gives 776 - 100 - 200 = 476, where the second screen's own
    // height would give 468.
    int saved_x, saved_y;
    FloatPoint origin;  // of the 400 x 200 frame placed
};

void PrintTo(const OffScreenCase& c, std::ostream* os) { *os << c.name; }

class OffScreenTest : public testing::TestWithParam<OffScreenCase> {
protected:
    void SetUp() override { memory::window_reset(); }
};

// The screens now: a 1280 x 800 main screen whose visible frame leaves out a
// 24-point panel at the top, and on its right a 1024 x 768 screen with its
// bottom edge level with the main one's. The window is 400 x 200 and its
// title bar the 24 points above its frame; centred on the main screen it is
// at (440, 288). "y" is 776 - origin y - 200.
TEST_P(OffScreenTest, ASavedPositionWhoseTitleBarIsOnNoScreenGivesWayToTheCentredOne) {
    const OffScreenCase& c = GetParam();
    // The screen made first serves as the main one, so the order of these two calls matters.
    const platform::ScreenRef main = memory::make_screen({{0, 0}, {1280, 800}}, {{0, 0}, {1280, 776}});
    memory::make_screen({{1280, 0}, {1024, 768}}, {{1280, 0}, {1024, 768}});
    const platform::WindowRef window = memory::make_window({{0, 0}, {10, 10}}, main);
    memory::prefs_store_int("x", c.saved_x);
    memory::prefs_store_int("y", c.saved_y);
    WidgetDialog dialog;
    dialog.host = memory::window_content_view(window);

    EXPECT_TRUE(dialog.open());

    EXPECT_EQ(platform::window_frame(window).origin.x, c.origin.x);
    EXPECT_EQ(platform::window_frame(window).origin.y, c.origin.y);
    // Nothing is written at opening: the stored values stay as they were.
    EXPECT_TRUE(memory::prefs_write_log().empty());
    // The rejected position stays stored, so it can apply again at a later opening if a screen
    // then covers it.
    EXPECT_EQ(memory::prefs_stored_int("x"), c.saved_x);
    EXPECT_EQ(memory::prefs_stored_int("y"), c.saved_y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffScreenTest,
    testing::Values(OffScreenCase{"inside_the_main_screen", 100, 50, {100, 526}},
                    OffScreenCase{"on_the_second_screen", 1500, 100, {1500, 476}},
                    OffScreenCase{"far_right", 5000, 100, {440, 288}},
                    OffScreenCase{"far_left", -5000, 100, {440, 288}},
                    OffScreenCase{"below_every_screen", 100, 5000, {440, 288}},
                    OffScreenCase{"above_every_screen", 100, -5000, {440, 288}},
                    // Saved on a wider second screen (1920 x 1080) that is now 1024 wide.
                    OffScreenCase{"on_a_screen_smaller_than_the_saved_one", 2600, 100, {440, 288}},
                    // Saved near the top of a taller second screen, now 768 high.
                    OffScreenCase{"above_a_screen_now_shorter", 1500, -224, {440, 288}},
                    // Enough of the title bar must stay to take the window by it.
                    OffScreenCase{"title_bar_48_points_in_from_the_left", -352, 100, {-352, 476}},
                    OffScreenCase{"title_bar_47_points_in_from_the_left", -353, 100, {440, 288}},
                    OffScreenCase{"title_bar_12_points_over_the_bottom_edge", 100, 788, {100, -212}},
                    OffScreenCase{"title_bar_11_points_over_the_bottom_edge", 100, 789, {440, 288}},
                    // The title bar lies above the frame: a frame at the very
                    // top of the visible frame has its title bar off it.
                    OffScreenCase{"top_edge_12_points_below_the_visible_top", 100, 12, {100, 564}},
                    OffScreenCase{"top_edge_11_points_below_the_visible_top", 100, 11, {440, 288}},
                    OffScreenCase{"top_edge_at_the_visible_top", 100, 0, {440, 288}},
                    OffScreenCase{"past_the_right_edge_of_the_last_screen", 2256, 100, {2256, 476}}),
    [](const testing::TestParamInfo<OffScreenCase>& case_info) { return std::string(case_info.param.name); });

// The second screen is larger so that using it would show: centring there would not give x = 280,
// and closing would save y = 1080 - 100 - 200 = 780 instead of 478.
TEST_F(WindowGeometryTest, AWindowWithoutAScreenUsesTheMainScreen) {
    memory::make_screen({{0, 0}, {960, 800}}, {{0, 0}, {960, 778}});
    memory::make_screen({{960, 0}, {1920, 1080}}, {{960, 0}, {1920, 1080}});
    WidgetDialog dialog;
    dialog.host = window_at({0, 0}, nullptr);
    dialog.open();
    EXPECT_EQ(platform::window_frame(window).origin.x, 280.0f);
    EXPECT_EQ(platform::window_frame(window).origin.y, 289.0f);

    platform::window_set_frame_origin(window, {-399.5f, 100.0f});
    dialog.close();
    EXPECT_EQ(memory::prefs_stored_int("x"), -399);
    EXPECT_EQ(memory::prefs_stored_int("y"), 478);
}

// The missing screen counts as a visible frame of 0 x 0, and the same formulas run on it: opening
// and closing still place the window and save its position.
TEST_F(WindowGeometryTest, WithNoScreenAtAllTheVisibleFrameIsEmpty) {
    WidgetDialog dialog;
    dialog.host = window_at({0, 0}, nullptr);
    dialog.open();
    // x = (0 - 400) / 2, y = (0 - 200) / 2; origin y = 0 - (-100) - 200.
    EXPECT_EQ(platform::window_frame(window).origin.x, -200.0f);
    EXPECT_EQ(platform::window_frame(window).origin.y, -100.0f);

    // This origin still passes the bounds test at closing, since x + 400 = 410 and y + 200 = 250
    // are both above zero, so the position is saved without any screen.
    platform::window_set_frame_origin(window, {10.0f, -250.0f});
    dialog.close();  // y = (0 + 250) - 200
    EXPECT_EQ(memory::prefs_stored_int("x"), 10);
    EXPECT_EQ(memory::prefs_stored_int("y"), 50);
}

}  // namespace
