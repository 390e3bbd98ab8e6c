#include <gtest/gtest.h>

#include <vector>

#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"

namespace {

using namespace platform;

class MemoryWindow : public testing::Test {
protected:
    void SetUp() override { memory::window_reset(); }
};

TEST_F(MemoryWindow, SliderValuesClampToTheRange) {
    WindowRef window = memory::make_window({{0, 0}, {100, 100}}, nullptr);
    ViewRef slider = memory::make_view(memory::window_content_view(window), memory::ControlKind::slider, 10);
    control_set_min_value(slider, 0.0);
    control_set_max_value(slider, 32.0);
    control_set_int_value(slider, 40);
    EXPECT_EQ(control_int_value(slider), 32);
    control_set_int_value(slider, -3);
    EXPECT_EQ(control_int_value(slider), 0);
    control_set_int_value(slider, 20);
    control_set_max_value(slider, 10.0);  // narrowing the range pulls the value in
    EXPECT_EQ(control_int_value(slider), 10);
    ASSERT_TRUE(memory::user_set_value(slider, 99));
    EXPECT_EQ(control_int_value(slider), 10);
}

TEST_F(MemoryWindow, UserChangesSendOneActionAndCodeChangesNone) {
    ViewRef host = memory::window_content_view(memory::make_window({{0, 0}, {100, 100}}, nullptr));
    ViewRef slider = memory::make_view(host, memory::ControlKind::slider);
    ViewRef checkbox = memory::make_view(host, memory::ControlKind::checkbox);
    std::vector<std::pair<Action, void*>> received;
    memory::set_action_handler(host, [&](Action action, void* sender) { received.emplace_back(action, sender); });
    for (ViewRef control : {slider, checkbox}) {
        control_set_target(control, host);
        control_set_action(control, Action::widget_thunk);
    }
    control_set_max_value(slider, 32.0);

    control_set_int_value(slider, 5);
    control_set_int_value(checkbox, 1);
    EXPECT_TRUE(received.empty());

    EXPECT_TRUE(memory::user_set_value(slider, 6));
    EXPECT_TRUE(memory::user_set_value(slider, 6));  // no change, no action
    EXPECT_TRUE(memory::user_click(checkbox));
    EXPECT_EQ(control_int_value(checkbox), 0);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::make_pair(Action::widget_thunk, static_cast<void*>(slider)));
    EXPECT_EQ(received[1], std::make_pair(Action::widget_thunk, static_cast<void*>(checkbox)));

    view_set_enabled(slider, false);
    EXPECT_FALSE(memory::user_set_value(slider, 9));
    EXPECT_EQ(control_int_value(slider), 6);
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(MemoryWindow, CheckboxReadsOffOnMixed) {
    ViewRef checkbox =
        memory::make_view(memory::window_content_view(memory::make_window({}, nullptr)), memory::ControlKind::checkbox);
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1}, {-1, -1}, {7, 1}};
    for (const auto& [set, read] : cases) {
        control_set_int_value(checkbox, set);
        EXPECT_EQ(control_int_value(checkbox), read) << "set " << set;
    }
    control_set_int_value(checkbox, -1);
    EXPECT_TRUE(memory::user_click(checkbox));  // mixed turns on
    EXPECT_EQ(control_int_value(checkbox), 1);
}

TEST_F(MemoryWindow, TimersFireInTimeOrderUntilInvalidated) {
    ViewRef host = memory::window_content_view(memory::make_window({}, nullptr));
    std::vector<int> fired;
    int a = 1;
    int b = 2;
    memory::set_action_handler(host, [&](Action, void* sender) {
        fired.push_back(*static_cast<int*>(timer_user_info(static_cast<TimerRef>(sender))));
    });
    TimerRef slow = timer_schedule_repeating(1.0, host, Action::timer_thunk, &a);
    TimerRef fast = timer_schedule_repeating(0.5, host, Action::timer_thunk, &b);
    EXPECT_EQ(memory::advance_clock(0.4), 0);
    EXPECT_EQ(memory::advance_clock(0.6), 3);  // 0.5 fast, 1.0 slow then fast (scheduling order)
    EXPECT_EQ(fired, (std::vector<int>{2, 1, 2}));
    timer_invalidate(fast);
    EXPECT_EQ(memory::advance_clock(1.0), 1);
    EXPECT_EQ(fired.back(), 1);
    EXPECT_FALSE(memory::timer_is_valid(fast));
    EXPECT_TRUE(memory::timer_is_valid(slow));
    EXPECT_EQ(memory::live_timer_count(), 1);
}

TEST_F(MemoryWindow, TimerInvalidatedByItsOwnTickFiresNoMore) {
    ViewRef host = memory::window_content_view(memory::make_window({}, nullptr));
    int ticks = 0;
    memory::set_action_handler(host, [&](Action, void* sender) {
        ++ticks;
        timer_invalidate(static_cast<TimerRef>(sender));
    });
    timer_schedule_repeating(0.5, host, Action::timer_thunk, nullptr);
    EXPECT_EQ(memory::advance_clock(5.0), 1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(MemoryWindow, NoneHandlesDoNothingAndReadEmpty) {
    EXPECT_EQ(view_window(nullptr), nullptr);
    EXPECT_EQ(view_with_tag(nullptr, 10), nullptr);
    EXPECT_EQ(view_subview_count(nullptr), 0);
    EXPECT_EQ(view_subview_at(nullptr, 0), nullptr);
    EXPECT_EQ(control_int_value(nullptr), 0);
    EXPECT_EQ(control_cell(nullptr), nullptr);
    EXPECT_EQ(cell_represented_object(nullptr), nullptr);
    EXPECT_EQ(timer_user_info(nullptr), nullptr);
    EXPECT_EQ(window_screen(nullptr), nullptr);
    EXPECT_EQ(screen_main(), nullptr);
    EXPECT_FALSE(window_make_first_responder(nullptr, nullptr));
    const FloatRect empty = screen_visible_frame(window_screen(view_window(nullptr)));
    EXPECT_EQ(empty.size.width, 0);
    EXPECT_EQ(empty.size.height, 0);
    EXPECT_EQ(image_size(nullptr).width, 0);
    control_set_int_value(nullptr, 3);
    view_set_enabled(nullptr, true);
    window_set_content_size(nullptr, {1, 1});
    timer_invalidate(nullptr);
    image_draw_in_rect(nullptr, {}, {}, CompositeOperation::source_over, 1.0f);
    EXPECT_EQ(memory::set_enabled_calls(), 0);
    EXPECT_TRUE(memory::image_draws().empty());
}

TEST_F(MemoryWindow, ViewWithTagFindsDescendantsAndNonControlsHaveNoCell) {
    ViewRef host = memory::window_content_view(memory::make_window({}, nullptr));
    ViewRef box = memory::make_view(host, memory::ControlKind::view, 5);
    ViewRef nested = memory::make_view(box, memory::ControlKind::slider, 10);
    EXPECT_EQ(view_with_tag(host, 10), nested);
    EXPECT_EQ(view_with_tag(host, 11), nullptr);
    EXPECT_EQ(view_subview_count(host), 1);
    EXPECT_EQ(control_cell(box), nullptr);
    EXPECT_NE(control_cell(nested), nullptr);
}

TEST_F(MemoryWindow, PreferencesReadOnlyWholeSigned32BitNumbers) {
    const std::vector<std::pair<const char*, bool>> texts = {
        {"12", true},          {"-2147483648", true}, {"2147483647", true}, {"2147483648", false},
        {"5000000000", false}, {"12abc", false},      {"1.5", false},       {"", false},
        {"abc", false},        {" 12", false},        {"+12", false}};
    for (const auto& [text, whole] : texts) {
        memory::prefs_store("mix", text);
        std::int32_t value = 77;
        EXPECT_EQ(preferences_copy_int("mix", PreferencesDomain::current_application, &value), whole) << text;
        if (!whole) {
            EXPECT_EQ(value, 77) << text;
        }
    }
    preferences_set_int("ring", 0, PreferencesDomain::current_application);
    EXPECT_FALSE(memory::prefs_stored("ring"));  // not until synchronised
    EXPECT_TRUE(preferences_synchronize(PreferencesDomain::current_application));
    EXPECT_EQ(memory::prefs_stored_int("ring"), 0);
    EXPECT_EQ(memory::prefs_sync_count(), 1);
}

class MemoryMidi : public testing::Test {
protected:
    void SetUp() override { memory::midi_reset(); }
};

TEST_F(MemoryMidi, RemovedDestinationsLeaveTheListAndFailTheirProperties) {
    const MIDIEndpointRef a = memory::midi_add_destination("A");
    const MIDIEndpointRef b = memory::midi_add_destination("B");
    memory::midi_remove_destination(a);
    EXPECT_EQ(MIDIGetNumberOfDestinations(), 1u);
    EXPECT_EQ(MIDIGetDestination(0), b);
    EXPECT_EQ(MIDIGetDestination(1), 0u);
    std::int32_t offline = 1;
    EXPECT_NE(MIDIObjectGetIntegerProperty(a, kMIDIPropertyOffline, &offline), kMIDIStatusOK);
    EXPECT_EQ(offline, 1);
    StringRef name = nullptr;
    memory::midi_set_name_unreadable(b, true);
    EXPECT_NE(MIDIObjectGetStringProperty(b, kMIDIPropertyName, &name), kMIDIStatusOK);
    EXPECT_EQ(name, nullptr);
}

}  // namespace
