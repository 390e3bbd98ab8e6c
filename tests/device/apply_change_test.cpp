// MainDialog::apply_change, the one way into the device's controls from
// outside the window: the exact messages it sends, what it saves and what it
// answers, with the window's controls bound and without a host (no panel
// running).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"
#include "tests/support/firing_counter.h"
#include "tests/support/panel_fixture.h"

namespace {

using Ring = ControlChange::Ring;
using test_support::Messages;
using test_support::repeated;

// The bytes of a MIDI control change in hexadecimal: channel 1, controller 12, and a value that
// picks the command. No message carries a level, so a level is reached by repeating single steps.
constexpr const char* step_down = "B0 0C 00";
constexpr const char* step_up = "B0 0C 01";
constexpr const char* ring_off = "B0 0C 02";
constexpr const char* ring_on = "B0 0C 03";

// Builds a change that sets the level and the ring in one call, which the single-purpose makers
// such as ControlChange::level do not give.
ControlChange change_of(std::optional<int> mix, bool relative, Ring ring) {
    ControlChange change;
    change.mix = mix;
    change.mix_relative = relative;
    change.ring = ring;
    return change;
}

// Looks at the delivered mark and not at whether the record is empty, so a list that was recorded
// but reached no destination does not count.
bool anything_delivered() {
    const auto& sent = memory::midi_sent();
    return std::any_of(sent.begin(), sent.end(), [](const memory::SentPacketList& list) { return list.delivered; });
}

struct WindowCase {
    const char* label;
    ControlChange change;  // from level 20, ring on
    Messages expected;
    int mix, ring;  // after it, on the controls, in the answer and in the store
    bool sent;
    // Counts the controls that move, not the calls: level_and_ring expects 2, and
    // unchanged_level_and_ring expects 0.
    int changes;  // firings of `changed()`
};

// GoogleTest finds this by argument-dependent lookup and prints the label in its messages, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.label; }

// Shares the opened window and the count of firings between the plain tests below and the
// parameterised ones.
class ApplyChangeTest : public test_support::PanelTest {
protected:
    // The window at level 20, ring on, in step with the device.
    MainDialog& open_in_step() {
        // The controls, the stored values and the destination must be in place before the dialog
        // opens, because opening reads the values and brings the device into step. The counter is
        // set and the record cleared only afterwards, so that a test sees nothing but the effects
        // of its own change.
        add_controls();
        memory::prefs_store_int("mix", 20);
        memory::prefs_store_int("ring", 1);
        memory::midi_add_destination(device_name);
        MainDialog& panel = open_dialog();
        panel.changed().set_functor(std::make_unique<test_support::FiringCounter>(changes));
        memory::midi_clear_sent();
        return panel;
    }

    // Raised by the FiringCounter set on changed(); a test that makes a preparatory change sets it
    // back to 0 before the one it measures.
    int changes = 0;
};

class ApplyChangeToTheWindowTest : public ApplyChangeTest, public testing::WithParamInterface<WindowCase> {};

// Applies one change to the window and checks that the answer, the controls, the store and the
// link all agree on the values. The messages are compared as a whole sequence, so an extra or
// misplaced one fails too.
TEST_P(ApplyChangeToTheWindowTest, MovesTheControlsSendsTheirMessagesAndSaves) {
    const WindowCase& c = GetParam();
    MainDialog& panel = open_in_step();

    const ChangeResult result = panel.apply_change(c.change);

    EXPECT_EQ(sent(), c.expected);
    EXPECT_EQ(result.mix, c.mix);
    EXPECT_EQ(result.ring, c.ring);
    EXPECT_EQ(result.sent, c.sent);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(platform::control_int_value(slider), c.mix);
    EXPECT_EQ(platform::control_int_value(checkbox), c.ring);
    EXPECT_EQ(memory::prefs_stored_int("mix"), c.mix);
    EXPECT_EQ(memory::prefs_stored_int("ring"), c.ring);
    // The link's level has to follow the steps sent, since later steps are counted from it.
    EXPECT_EQ(panel.link().level, c.mix);
    EXPECT_EQ(changes, c.changes);
}

// Each count is the distance from level 20 after the target is held to 0 to 32: level 5 takes 20 -
// 5 = 15 steps down, a step of 40 aims at 60 but stops at 32 after 12, and -99 stops at 0 after
// 20. When both values change, the level's messages come before the ring's.
INSTANTIATE_TEST_SUITE_P(
    Changes, ApplyChangeToTheWindowTest,
    testing::Values(WindowCase{"level_down", ControlChange::level(5), repeated({{step_down, 15}}), 5, 1, true, 1},
                    WindowCase{"step_up", ControlChange::step(3), repeated({{step_up, 3}}), 23, 1, true, 1},
                    WindowCase{"step_past_the_top", ControlChange::step(40), repeated({{step_up, 12}}), 32, 1, true, 1},
                    WindowCase{"step_past_the_bottom", ControlChange::step(-99), repeated({{step_down, 20}}), 0, 1,
                               true, 1},
                    WindowCase{"ring_toggle", ControlChange::ring_to(Ring::toggle), {ring_off}, 20, 0, true, 1},
                    WindowCase{"level_and_ring", change_of(21, false, Ring::off), {step_up, ring_off}, 21, 0, true, 2},
                    WindowCase{"unchanged_level_and_ring", change_of(20, false, Ring::on), {}, 20, 1, false, 0}),
    [](const testing::TestParamInfo<WindowCase>& case_info) { return std::string(case_info.param.label); });

// From 32 a step up is held at 32, so no control moves, and with that there is no message and no
// firing. The move from 20 to 32 is only preparation, so its messages and its firing are wiped
// first.
TEST_F(ApplyChangeTest, AStepAtTheTopSendsNothing) {
    MainDialog& panel = open_in_step();
    panel.apply_change(ControlChange::level(32));
    memory::midi_clear_sent();
    changes = 0;
    const ChangeResult result = panel.apply_change(ControlChange::step(1));
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.mix, 32);
    EXPECT_EQ(changes, 0);
}

// Nothing is stored here, so the window opens with the defaults, level 0 and ring on. Level 7 and
// ring off therefore move both controls, which makes the 2 firings.
TEST_F(ApplyChangeTest, WhileTheDeviceIsMissingTheValuesChangeAndAreSavedAndItGetsThemWhenItAppears) {
    add_controls();
    MainDialog& panel = open_dialog();
    panel.changed().set_functor(std::make_unique<test_support::FiringCounter>(changes));

    const ChangeResult result = panel.apply_change(change_of(7, false, Ring::off));

    EXPECT_FALSE(result.sent);
    EXPECT_TRUE(result.saved);
    EXPECT_FALSE(anything_delivered());
    EXPECT_EQ(platform::control_int_value(slider), 7);
    EXPECT_EQ(platform::control_int_value(checkbox), 0);
    EXPECT_EQ(memory::prefs_stored_int("mix"), 7);
    EXPECT_EQ(memory::prefs_stored_int("ring"), 0);
    EXPECT_EQ(changes, 2);

    memory::midi_add_destination(device_name);
    memory::midi_clear_sent();
    memory::advance_clock(MainDialog::poll_interval);
    // The level of a device that has just appeared is unknown. 32 steps down bring it to 0 from
    // anywhere in the range, and then 7 steps up and the ring message give it the values set while
    // it was away.
    EXPECT_EQ(sent(), repeated({{step_down, 32}, {step_up, 7}, {ring_off, 1}}));
    EXPECT_EQ(changes, 3);  // the device appearing
}

// With a window the device and the controls get the change even though the save fails: the slider
// stands at 18 while the store still holds 20.
TEST_F(ApplyChangeTest, AFailedSaveIsReportedWithTheChangeMade) {
    MainDialog& panel = open_in_step();
    memory::prefs_fail_sync(true);

    const ChangeResult result = panel.apply_change(ControlChange::step(-2));

    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.sent);
    EXPECT_EQ(sent(), repeated({{step_down, 2}}));
    EXPECT_EQ(platform::control_int_value(slider), 18);
    EXPECT_EQ(memory::prefs_stored_int("mix"), 20);

    memory::prefs_fail_sync(false);
    // The slider is already at 18, so this moves nothing, yet it still saves; a repeated change is
    // thus enough to store what a failed save left out.
    EXPECT_TRUE(panel.apply_change(ControlChange::level(18)).saved);  // the next save keeps it
    EXPECT_EQ(memory::prefs_stored_int("mix"), 18);
}

// A flood of changes from the bus: each moves the controls and sends its
// messages at once, and the store keeps the old values until the caller saves.
TEST_F(ApplyChangeTest, ASaveLeftToTheCallerWaitsForIt) {
    MainDialog& panel = open_in_step();

    const ChangeResult result = panel.apply_change(ControlChange::step(2), MainDialog::Saving::by_caller);

    // Here false means not saved yet, not that a save failed.
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(sent(), repeated({{step_up, 2}}));
    EXPECT_EQ(platform::control_int_value(slider), 22);
    EXPECT_EQ(memory::prefs_stored_int("mix"), 20);
    EXPECT_TRUE(panel.save());
    EXPECT_EQ(memory::prefs_stored_int("mix"), 22);
}

// No panel runs: the dialog has no host and holds the stored values, read as
// the window reads them; the device's state is unknown, so a change gives a
// connected device the full resynchronisation.
struct HostlessCase {
    const char* label;
    // Raw text, so that a case can store values outside the range; an empty optional leaves the
    // key out of the store, which is not the same as storing 0.
    std::optional<const char*> mix, ring;  // stored text, if any
    bool device;
    ControlChange change;
    Messages expected;
    int mix_after, ring_after;
    bool written;  // the store holds the values after it
};

void PrintTo(const HostlessCase& c, std::ostream* os) { *os << c.label; }

class HostlessApplyChangeTest : public test_support::PanelTest, public testing::WithParamInterface<HostlessCase> {};

// A dialog that is never opened has to be told to look for the device, so hold_device runs before
// the change, and its answer must match whether the case added one.
TEST_P(HostlessApplyChangeTest, ReadsTheStoredValuesByTheWindowsRulesSavesThemAndResynchronises) {
    const HostlessCase& c = GetParam();
    if (c.mix) memory::prefs_store("mix", *c.mix);
    if (c.ring) memory::prefs_store("ring", *c.ring);
    const MIDIEndpointRef endpoint = c.device ? memory::midi_add_destination(device_name) : 0;
    MainDialog panel;
    EXPECT_EQ(panel.hold_device(), c.device);

    const ChangeResult result = panel.apply_change(c.change);

    EXPECT_EQ(sent(), c.expected);
    // Checks nothing when no message was sent, which is why endpoint may be 0 in the cases without
    // a device.
    for (const memory::SentPacketList& list : memory::midi_sent()) EXPECT_EQ(list.destination, endpoint);
    EXPECT_EQ(result.mix, c.mix_after);
    EXPECT_EQ(result.ring, c.ring_after);
    EXPECT_EQ(result.sent, !c.expected.empty());
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(panel.mix(), c.mix_after);
    EXPECT_EQ(panel.ring(), c.ring_after);
    if (c.written) {
        EXPECT_EQ(memory::prefs_stored_int("mix"), c.mix_after);
        EXPECT_EQ(memory::prefs_stored_int("ring"), c.ring_after);
    } else {
        // The log must be empty, not merely hold equal values: a stored 40 is read as 32, but
        // asking for the status does not write the 32 back.
        EXPECT_TRUE(memory::prefs_write_log().empty());
    }
}

// Stored text is read first and changed afterwards: "40" becomes 32 and "-5" becomes 0, so a step
// of 2 from "-5" ends at 2, not at -3. A ring of "7" counts as on, and missing values read as
// level 0 and ring on. With a device, any real change sends 32 steps down, the new level in steps
// up and the ring, even if the value stays the same as in the case at 12.
INSTANTIATE_TEST_SUITE_P(
    Stored, HostlessApplyChangeTest,
    testing::Values(
        HostlessCase{"a_level_above_the_range_resynchronises_from_32", "40", "7", true,
                     ControlChange::ring_to(Ring::off), repeated({{step_down, 32}, {step_up, 32}, {ring_off, 1}}), 32,
                     0, true},
        HostlessCase{"a_level_below_the_range_reads_0", "-5", "0", true, ControlChange::step(2),
                     repeated({{step_down, 32}, {step_up, 2}, {ring_off, 1}}), 2, 0, true},
        HostlessCase{"nothing_stored_reads_the_defaults",
                     {},
                     {},
                     true,
                     ControlChange::step(1),
                     repeated({{step_down, 32}, {step_up, 1}, {ring_on, 1}}),
                     1,
                     1,
                     true},
        HostlessCase{"an_unchanged_value_still_resynchronises", "12", "1", true, ControlChange::level(12),
                     repeated({{step_down, 32}, {step_up, 12}, {ring_on, 1}}), 12, 1, true},
        HostlessCase{"the_status_alone_changes_and_sends_nothing", "40", "7", true, ControlChange{}, {}, 32, 1, false},
        HostlessCase{"without_the_device_the_change_is_saved",
                     "40",
                     "0",
                     false,
                     ControlChange::ring_to(Ring::toggle),
                     {},
                     32,
                     1,
                     true}),
    [](const testing::TestParamInfo<HostlessCase>& case_info) { return std::string(case_info.param.label); });

// Unlike the window, a dialog without a host sends nothing when the save fails, so the device does
// not get a level of 9 that the store, still at 4, does not hold.
TEST_F(ApplyChangeTest, WithoutAHostAFailedSaveSendsTheDeviceNothing) {
    memory::prefs_store_int("mix", 4);
    memory::midi_add_destination(device_name);
    memory::prefs_fail_sync(true);
    MainDialog panel;
    ASSERT_TRUE(panel.hold_device());

    const ChangeResult result = panel.apply_change(ControlChange::level(9));

    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.sent);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(memory::prefs_stored_int("mix"), 4);
}

}  // namespace
