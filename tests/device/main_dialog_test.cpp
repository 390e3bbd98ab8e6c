/*
 * Drives the whole dialog against in-memory MIDI, window, timer and preference services, and
 * checks what comes out at each end. Stored preferences go into the controls at open and from
 * there to the device as step and ring messages; user changes send only the difference, and close
 * or save writes the controls and the window position back. Views, preferences and destinations
 * are put in place before the dialog is opened, since open reads them. The later tests cover
 * teardown and a missing client or control.
 */
#include "device/main_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"
#include "tests/support/panel_fixture.h"

namespace {

using Keys = std::vector<std::string>;
using test_support::Messages;
using test_support::repeated;

class MainDialogTest : public test_support::PanelTest {};

// Only the MIDI side exists after construction. The host, the bindings, the timer and the
// preference reads all wait for open, so a dialog can be built before its window has any views.
TEST_F(MainDialogTest, ConstructionCreatesTheMidiClientAndPortAndTouchesNoView) {
    add_controls();
    MainDialog panel;
    EXPECT_EQ(memory::midi_client_name(panel.link().client), "BrixMidi");
    EXPECT_EQ(memory::midi_port_name(panel.link().port), "Output port");
    EXPECT_EQ(memory::midi_port_client(panel.link().port), panel.link().client);
    EXPECT_EQ(panel.link().destination, 0u);
    EXPECT_EQ(panel.host, nullptr);
    EXPECT_EQ(panel.mix_binding(), nullptr);
    EXPECT_EQ(panel.ring_binding(), nullptr);
    EXPECT_EQ(panel.poll_timer().timer(), nullptr);
    EXPECT_EQ(memory::timers_scheduled(), 0);
    EXPECT_EQ(memory::control_target(slider), nullptr);
    EXPECT_TRUE(memory::prefs_read_log().empty());
}

TEST_F(MainDialogTest, AFirstRunWithoutTheDeviceOpensWithDefaultsAndDisabledControls) {
    add_controls();
    MainDialog& panel = open_dialog();

    EXPECT_EQ(platform::control_int_value(slider), 0);
    EXPECT_EQ(memory::control_min_value(slider), 0.0);
    // The top of the range matches the 32 steps down of a resynchronisation: that many bring any
    // level the slider can hold to 0.
    EXPECT_EQ(memory::control_max_value(slider), 32.0);
    EXPECT_EQ(platform::control_int_value(checkbox), 1);
    EXPECT_TRUE(all_subviews(false));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(memory::window_content_size(window).width, 368.0f);
    EXPECT_EQ(memory::window_content_size(window).height, 136.0f);
    // The remembered unit is asked for before the values it decides.
    EXPECT_EQ(memory::prefs_read_log(), (Keys{"x", "y", "unit", "mix", "ring"}));
    // The defaults shown are not written back by open; a key stays absent until something saves
    // it.
    for (const char* key : {"x", "y", "mix", "ring"}) EXPECT_EQ(memory::prefs_stored(key), std::nullopt) << key;

    EXPECT_EQ(panel.mix_binding()->control, slider);
    EXPECT_EQ(panel.ring_binding()->control, checkbox);
    EXPECT_EQ(panel.components.size(), 2);
    const platform::TimerRef timer = panel.poll_timer().timer();
    EXPECT_EQ(memory::live_timer_count(), 1);
    EXPECT_EQ(memory::timer_interval(timer), 0.5);
    // The timer calls the host view through a thunk and not the dialog directly, so the host has
    // to be set before open.
    EXPECT_EQ(memory::timer_target(timer), host);
    EXPECT_EQ(memory::timer_action(timer), platform::Action::timer_thunk);
}

// One set of stored preferences and the exact messages opening must send for it. An absent
// optional leaves the key unstored, which is not the same as storing 0: an absent ring reads as
// on.
struct OpeningCase {
    const char* label;
    std::optional<const char*> mix, ring;  // stored text, if any
    Messages expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label when a case fails;
// without it the struct would be shown as raw bytes.
void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.label; }

class OpeningWithTheDeviceTest : public test_support::PanelTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningWithTheDeviceTest, ResynchronisesFromTheRestoredValuesThenEnablesTheControls) {
    const OpeningCase& c = GetParam();
    add_controls();
    if (c.mix) memory::prefs_store("mix", *c.mix);
    if (c.ring) memory::prefs_store("ring", *c.ring);
    const MIDIEndpointRef endpoint = memory::midi_add_destination(device_name);
    MainDialog& panel = open_dialog();

    EXPECT_EQ(sent(), c.expected);
    for (const memory::SentPacketList& list : memory::midi_sent()) {
        EXPECT_EQ(list.destination, endpoint);
        EXPECT_EQ(list.port, panel.link().port);
    }
    EXPECT_TRUE(all_subviews(true));
}

// Every case starts with 32 steps down, whatever is stored, then climbs to the level and ends with
// the ring. A stored 12 gives 32 + 12 + 1 = 45 messages. A level of 40 is held at 32, while text
// that is no number, or one too large for a 32-bit int such as 5000000000, counts as not stored:
// level 0 and ring on.
INSTANTIATE_TEST_SUITE_P(
    Preferences, OpeningWithTheDeviceTest,
    testing::Values(OpeningCase{"first_run", {}, {}, repeated({{"B0 0C 00", 32}, {"B0 0C 03", 1}})},
                    OpeningCase{"slider_12_checkbox_on", "12", "1",
                                repeated({{"B0 0C 00", 32}, {"B0 0C 01", 12}, {"B0 0C 03", 1}})},
                    OpeningCase{"slider_20_checkbox_off", "20", "0",
                                repeated({{"B0 0C 00", 32}, {"B0 0C 01", 20}, {"B0 0C 02", 1}})},
                    OpeningCase{"slider_0_checkbox_off", "0", "0", repeated({{"B0 0C 00", 32}, {"B0 0C 02", 1}})},
                    OpeningCase{"checkbox_mixed_counts_as_on", "3", "-1",
                                repeated({{"B0 0C 00", 32}, {"B0 0C 01", 3}, {"B0 0C 03", 1}})},
                    OpeningCase{"level_above_the_range_is_held_at_32", "40", "1",
                                repeated({{"B0 0C 00", 32}, {"B0 0C 01", 32}, {"B0 0C 03", 1}})},
                    OpeningCase{"unreadable_values_give_the_defaults", "lots", "5000000000",
                                repeated({{"B0 0C 00", 32}, {"B0 0C 03", 1}})}),
    [](const testing::TestParamInfo<OpeningCase>& case_info) { return std::string(case_info.param.label); });

TEST_F(MainDialogTest, MovingTheSliderAndClickingTheCheckboxStepTheDevice) {
    add_controls();
    memory::prefs_store_int("mix", 20);
    memory::midi_add_destination(device_name);
    open_dialog();
    memory::midi_clear_sent();

    // Steps are relative to the level last sent: 20 to 23 is three up, then 23 to 21 is two down.
    // No resynchronisation goes with them.
    ASSERT_TRUE(memory::user_set_value(slider, 23));
    EXPECT_EQ(sent(), repeated({{step_up, 3}}));
    memory::midi_clear_sent();
    ASSERT_TRUE(memory::user_set_value(slider, 21));
    EXPECT_EQ(sent(), repeated({{step_down, 2}}));
    memory::midi_clear_sent();
    // No ring value is stored, so the checkbox starts on and the first click turns it off.
    ASSERT_TRUE(memory::user_click(checkbox));
    ASSERT_TRUE(memory::user_click(checkbox));
    EXPECT_EQ(sent(), (Messages{ring_off, ring_on}));
}

TEST_F(MainDialogTest, CloseWithTheDeviceMissingSavesTheControlsAndThePosition) {
    add_controls();
    open_dialog();
    // Set on the controls directly and not as a user's move, so close has to read the values from
    // the controls themselves.
    platform::control_set_int_value(slider, 17);
    platform::control_set_int_value(checkbox, 0);
    platform::window_set_frame_origin(window, {100.0f, 300.0f});

    EXPECT_TRUE(dialog->close());

    EXPECT_EQ(memory::prefs_write_log(), (Keys{"mix", "ring", "x", "y"}));
    EXPECT_EQ(memory::prefs_stored_int("mix"), 17);
    EXPECT_EQ(memory::prefs_stored_int("ring"), 0);
    EXPECT_EQ(memory::prefs_stored_int("x"), 100);
    // The window's origin is its lower edge, but the stored y is counted from the top: 778 - (300
    // + 136) = 342.
    EXPECT_EQ(memory::prefs_stored_int("y"), 778 - 300 - 136);
    EXPECT_TRUE(sent().empty());
}

TEST_F(MainDialogTest, CloseWithAPositionNotToBeSavedStillSavesTheControls) {
    add_controls();
    memory::prefs_store_int("x", 5);
    memory::prefs_store_int("y", 6);
    open_dialog();
    platform::control_set_int_value(slider, 9);
    // The content is 368 wide, so an origin of -368 puts the right edge exactly at 0 and nothing
    // is left on the screen. Such a position is not written, and the stored 5 and 6 remain.
    platform::window_set_frame_origin(window, {-368.0f, 300.0f});  // wholly left of the screen

    EXPECT_TRUE(dialog->close());

    EXPECT_EQ(memory::prefs_write_log(), (Keys{"mix", "ring"}));
    EXPECT_EQ(memory::prefs_stored_int("mix"), 9);
    EXPECT_EQ(memory::prefs_stored_int("ring"), 1);
    EXPECT_EQ(memory::prefs_stored_int("x"), 5);
    EXPECT_EQ(memory::prefs_stored_int("y"), 6);
}

// What a window hidden instead of closed keeps: the values and the position,
// as a close would, while the device is still kept in step.
TEST_F(MainDialogTest, SaveKeepsWhatCloseKeepsAndThePollGoesOn) {
    add_controls();
    open_dialog();
    platform::control_set_int_value(slider, 5);
    platform::window_set_frame_origin(window, {100.0f, 300.0f});

    EXPECT_TRUE(dialog->save());

    EXPECT_EQ(memory::prefs_write_log(), (Keys{"mix", "ring", "x", "y"}));
    EXPECT_EQ(memory::prefs_stored_int("mix"), 5);
    EXPECT_EQ(memory::prefs_stored_int("x"), 100);
    EXPECT_TRUE(sent().empty());
    memory::midi_add_destination(device_name);
    // The poll outlives save, so the device is found at the next tick and is sent the slider's
    // present 5.
    memory::advance_clock(MainDialog::poll_interval);
    EXPECT_EQ(sent(), repeated({{step_down, 32}, {step_up, 5}, {ring_on, 1}}));
}

TEST_F(MainDialogTest, NoTickReachesTheDialogAfterClose) {
    add_controls();
    open_dialog();
    // Taken before the close, so that the same timer can be asked about afterwards.
    const platform::TimerRef timer = main_dialog().poll_timer().timer();
    dialog->close();
    EXPECT_FALSE(memory::timer_is_valid(timer));
    memory::midi_add_destination(device_name);  // a scan would find it
    // Five seconds would hold ten ticks of 0.5 s; none may run.
    EXPECT_EQ(memory::advance_clock(5.0), 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(MainDialogTest, DestructionStopsThePollDisposesTheClientOnceAndReleasesTheControls) {
    add_controls();
    memory::midi_add_destination(device_name);
    const MIDIClientRef client = open_dialog().link().client;
    memory::midi_clear_sent();

    dialog.reset();  // without close, as after a failed open

    EXPECT_EQ(memory::midi_disposed_clients(), (std::vector<MIDIClientRef>{client}));
    EXPECT_EQ(memory::live_timer_count(), 0);
    EXPECT_EQ(memory::advance_clock(5.0), 0);
    // Each control's cell refers to its binding. The views outlive the dialog, so a reference left
    // here would point at a destroyed binding when the user next moves the slider.
    for (const platform::ViewRef control : {slider, checkbox}) {
        EXPECT_EQ(platform::cell_represented_object(platform::control_cell(control)), nullptr);
    }
    ASSERT_TRUE(memory::user_set_value(slider, 4));  // reaches the widget thunk, which finds no binding
    EXPECT_TRUE(sent().empty());
    // Only close and save write preferences; destruction alone drops the values.
    EXPECT_TRUE(memory::prefs_write_log().empty());
}

TEST_F(MainDialogTest, WithoutAMidiClientTheDialogWorksAndDisposesNothing) {
    add_controls();
    memory::midi_fail_client_create(true);
    memory::midi_add_destination(device_name);
    MainDialog& panel = open_dialog();
    EXPECT_EQ(panel.link().client, 0u);
    EXPECT_EQ(panel.link().port, 0u);
    // The controls are enabled because a destination is held; the missing client does not count.
    EXPECT_TRUE(all_subviews(true));
    EXPECT_EQ(memory::midi_sent().size(), 33u);  // handed to the MIDI services all the same
    dialog.reset();
    // A client reference of 0 was never created, so the destructor must not hand it to the MIDI
    // services.
    EXPECT_TRUE(memory::midi_disposed_clients().empty());
}

TEST_F(MainDialogTest, AMissingCheckboxReadsOffAndIsSavedAsOff) {
    // Only the slider is made, in place of add_controls, so open finds no checkbox.
    slider = memory::make_view(host, memory::ControlKind::slider, 10);
    memory::prefs_store_int("mix", 2);
    memory::midi_add_destination(device_name);
    MainDialog& panel = open_dialog();
    // The binding is still made and counted as a component, but with a null control, which reads
    // as 0. The ring is therefore sent as off and saved as 0, although the default for an unstored
    // ring is on.
    EXPECT_EQ(panel.ring_binding()->control, nullptr);
    EXPECT_EQ(panel.components.size(), 2);
    EXPECT_EQ(sent(), repeated({{step_down, 32}, {step_up, 2}, {ring_off, 1}}));
    dialog->close();
    EXPECT_EQ(memory::prefs_stored_int("ring"), 0);
}

}  // namespace
