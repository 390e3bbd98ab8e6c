/*
 * Checks how the dialog finds its device by name, notices its loss and takes it back, against MIDI
 * destinations held in memory. Destinations and controls are set up before the dialog opens,
 * because opening already scans; later scans happen as the tests advance the clock by
 * poll_interval. The outcome is read from the destination the link holds, the messages sent and
 * whether the host's subviews are enabled. The full resynchronisation, 32 steps down, the level in
 * steps up and then the ring, is the sign that a device was taken.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"
#include "tests/support/panel_fixture.h"

namespace {

using test_support::Messages;
using test_support::repeated;

// An unreadable destination is listed like the others, but asking for its name fails, so even the
// right name must not match.
struct Destination {
    std::string name;
    bool unreadable = false;
};

struct NameCase {
    const char* label;
    std::vector<Destination> destinations;
    std::optional<std::size_t> found;  // index of the destination held, if any
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class NameMatchTest : public test_support::PanelTest, public testing::WithParamInterface<NameCase> {};

// Keeps the endpoints in the order they were added, so that the index in found picks the one the
// panel must hold. A match also has to send the resynchronisation and enable the controls; without
// a match nothing is sent and they are disabled.
TEST_P(NameMatchTest, OnlyTheExactNameMatchesAndTheFirstMatchWins) {
    const NameCase& c = GetParam();
    add_controls();
    std::vector<MIDIEndpointRef> endpoints;
    for (const Destination& d : c.destinations) {
        endpoints.push_back(memory::midi_add_destination(d.name));
        memory::midi_set_name_unreadable(endpoints.back(), d.unreadable);
    }
    MainDialog& panel = open_dialog();

    if (c.found) {
        EXPECT_EQ(panel.link().destination, endpoints[*c.found]);
        // With nothing stored the level is 0 and the ring on, so no step up follows the 32 steps
        // down.
        EXPECT_EQ(sent(), repeated({{step_down, 32}, {ring_on, 1}}));
        EXPECT_TRUE(all_subviews(true));
    } else {
        EXPECT_EQ(panel.link().destination, 0u);
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(all_subviews(false));
    }
}

// A std::string, so that the cases can build near misses of the name with +.
const std::string device = device_name;

// Near misses differ by a single character, by case or by a space at either end. The explicit
// length of 3 keeps the NUL in its name; without it the literal would end at once and the name
// would be an exact match. Names that cannot be read or converted are passed over without ending
// the scan, so the device behind them is found at index 1.
INSTANTIATE_TEST_SUITE_P(
    Names, NameMatchTest,
    testing::Values(NameCase{"exact", {{device}}, 0}, NameCase{"no_destinations", {}, std::nullopt},
                    NameCase{"after_other_destinations", {{"Synth"}, {"Drum Machine"}, {device}}, 2},
                    NameCase{"more_characters_after", {{device + " 2"}}, std::nullopt},
                    NameCase{"one_character_short", {{"Velmorant RiffTap Pr"}}, std::nullopt},
                    NameCase{"lower_case", {{"velmorant rifftap pro"}}, std::nullopt},
                    NameCase{"upper_case", {{"VELMORANT RIFFTAP PRO"}}, std::nullopt},
                    NameCase{"leading_space", {{" " + device}}, std::nullopt},
                    NameCase{"trailing_space", {{device + " "}}, std::nullopt},
                    NameCase{"too_long_for_the_buffer", {{device + std::string(60, 'x')}}, std::nullopt},
                    // Cut at the NUL the name would equal the device's.
                    NameCase{"nul_inside_the_name", {{device + std::string("\0 2", 3)}}, std::nullopt},
                    NameCase{"not_in_mac_roman_then_the_device", {{device + " \xE2\x98\x83"}, {device}}, 1},
                    NameCase{"unreadable_then_the_device", {{device, true}, {device}}, 1},
                    NameCase{"two_with_the_name", {{device}, {device}}, 0}),
    [](const testing::TestParamInfo<NameCase>& case_info) { return std::string(case_info.param.label); });

class DiscoveryTest : public test_support::PanelTest {};

TEST_F(DiscoveryTest, AMatchWhoseSecondFetchGivesNoEndpointLeavesTheDeviceMissing) {
    add_controls();
    memory::midi_add_destination(device_name);
    memory::midi_add_destination(device_name);
    int fetches_of_first = 0;
    // The first fetch of index 0 gives the endpoint, the second gives 0 and later ones the
    // endpoint again, so what fails is the fetch that follows the match of the name.
    memory::midi_set_destination_lookup([&](ItemCount index, MIDIEndpointRef listed) -> MIDIEndpointRef {
        if (index != 0) return listed;
        return ++fetches_of_first == 2 ? 0 : listed;
    });
    MainDialog& panel = open_dialog();
    EXPECT_EQ(panel.link().destination, 0u);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(all_subviews(false));  // the second destination is not taken instead
}

// A scan would resynchronise the device it finds, so a tick that sends
// nothing has not scanned; nor does it touch the controls' enabling.
TEST_F(DiscoveryTest, PresentAndOnlineTicksSendNothingAndLeaveTheControlsAlone) {
    add_controls();
    memory::midi_add_destination(device_name);
    open_dialog();
    memory::midi_clear_sent();
    // Serves as a marker: a tick that enabled the subviews would switch the checkbox on again.
    platform::view_set_enabled(checkbox, false);

    // The answer is the number of timer firings, which shows that the four ticks did run and that
    // the silence is not for want of them.
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval * 4), 4);

    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(platform::view_is_enabled(slider));
    EXPECT_FALSE(platform::view_is_enabled(checkbox));
}

TEST_F(DiscoveryTest, AnUnpluggedDeviceIsNoticedOnTheNextTickAndControlsStayDisabled) {
    add_controls();
    const MIDIEndpointRef endpoint = memory::midi_add_destination(device_name);
    MainDialog& panel = open_dialog();
    memory::midi_clear_sent();

    memory::midi_remove_destination(endpoint);
    // Until the next tick the controls stay enabled and a change still goes
    // to the destination held.
    EXPECT_TRUE(all_subviews(true));
    // From 0 to 2 is two steps up, each in a packet list of its own, hence the 2 below.
    ASSERT_TRUE(memory::user_set_value(slider, 2));
    ASSERT_EQ(memory::midi_sent().size(), 2u);
    EXPECT_EQ(memory::midi_sent()[1].destination, endpoint);

    memory::midi_clear_sent();
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval), 1);
    EXPECT_EQ(panel.link().destination, 0u);
    EXPECT_TRUE(all_subviews(false));

    // While missing, every tick disables the controls again.
    platform::view_set_enabled(slider, true);
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval), 1);
    EXPECT_TRUE(all_subviews(false));
    EXPECT_TRUE(sent().empty());
}

// The values set by hand must outlast the time without a device: the controls are disabled
// meanwhile but keep level 7 and ring off.
TEST_F(DiscoveryTest, APluggedInDeviceIsResynchronisedWithTheControlsCurrentValues) {
    add_controls();
    const MIDIEndpointRef first = memory::midi_add_destination(device_name);
    MainDialog& panel = open_dialog();
    ASSERT_TRUE(memory::user_set_value(slider, 7));
    ASSERT_TRUE(memory::user_click(checkbox));  // on to off
    memory::midi_remove_destination(first);
    memory::advance_clock(MainDialog::poll_interval);
    ASSERT_TRUE(all_subviews(false));
    memory::midi_clear_sent();

    const MIDIEndpointRef again = memory::midi_add_destination(device_name);
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval), 1);

    // The link must take the newly added endpoint and not go on with the one that was removed.
    EXPECT_EQ(panel.link().destination, again);
    EXPECT_EQ(sent(), repeated({{step_down, 32}, {step_up, 7}, {ring_off, 1}}));
    EXPECT_TRUE(all_subviews(true));
}

// Being listed is not enough to count as in step: while the device is offline, two ticks send the
// whole resynchronisation twice, yet it stays held and its controls stay enabled.
TEST_F(DiscoveryTest, ADeviceListedButOfflineIsResynchronisedOnEveryTick) {
    add_controls();
    const MIDIEndpointRef endpoint = memory::midi_add_destination(device_name);
    MainDialog& panel = open_dialog();
    memory::midi_set_offline(endpoint, true);
    memory::midi_clear_sent();

    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval * 2), 2);

    const Messages once = repeated({{step_down, 32}, {ring_on, 1}});
    Messages twice = once;
    // Copies from once, since a vector must not be given a range of its own elements to insert.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(sent(), twice);
    EXPECT_EQ(panel.link().destination, endpoint);
    EXPECT_TRUE(all_subviews(true));
}

// The nested button keeps its own enabled flag although the box around it is disabled, because the
// panel does not descend below the host's children.
TEST_F(DiscoveryTest, OnlyTheHostsDirectSubviewsAreEnabledOrDisabled) {
    add_controls();
    const platform::ViewRef box = memory::make_view(host);
    const platform::ViewRef nested = memory::make_view(box, memory::ControlKind::button);
    open_dialog();  // no device
    EXPECT_TRUE(all_subviews(false));
    EXPECT_FALSE(platform::view_is_enabled(box));
    EXPECT_TRUE(platform::view_is_enabled(nested));
}

// The host has no children here, and its own flag must stay as it was.
TEST_F(DiscoveryTest, AHostWithoutSubviewsEnablesNothingAndTheDeviceStillGetsItsMessages) {
    memory::midi_add_destination(device_name);
    open_dialog();
    EXPECT_TRUE(platform::view_is_enabled(host));
    // No slider reads 0 and no checkbox reads 0: no step up, ring off.
    EXPECT_EQ(sent(), repeated({{step_down, 32}, {ring_off, 1}}));
}

}  // namespace
