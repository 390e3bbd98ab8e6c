// The status line's changes as the MIDI system and the device come and go.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"
#include "tests/support/panel_fixture.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* no_sequencer = "no sequencer";
constexpr const char* looking = "looking";

// What the status holds, as a line of this test's: the state, and the
// address when connected.
std::string describe(const DeviceStatus& status) {
    switch (status.state()) {
        case DeviceStatus::State::none: return "none";
        case DeviceStatus::State::no_sequencer: return no_sequencer;
        case DeviceStatus::State::looking: return looking;
        case DeviceStatus::State::refusing: return "refusing";
        case DeviceStatus::State::busy:
            return "busy, held by " + std::to_string(status.holder_pid()) + " " + status.holder_name();
        case DeviceStatus::State::connected: break;
    }
    return status.address()[0] == '\0' ? "connected" : std::string("connected at ") + status.address();
}

// Records the status each time `changed()` fires, and checks that the state
// passed is the one the status holds.
struct StatusRecorder : Functor {
    explicit StatusRecorder(const DeviceStatus& watched, Lines& into) : status(watched), lines(into) {}
    void invoke(int state) override {
        EXPECT_EQ(state, static_cast<int>(status.state()));
        lines.emplace_back(describe(status));
    }
    const DeviceStatus& status;
    Lines& lines;
};

class DeviceStatusTest : public test_support::PanelTest {
protected:
    MainDialog& open_watched() {
        add_controls();
        auto* made = new MainDialog;
        dialog.reset(made);
        made->host = host;
        made->status_changed().set_functor(std::make_unique<StatusRecorder>(made->status(), lines));
        EXPECT_TRUE(made->open());
        return *made;
    }

    // Moves the clock on by `ticks` poll intervals.
    static void ticks(int count) { memory::advance_clock(MainDialog::poll_interval * count); }

    Lines lines;
};

TEST_F(DeviceStatusTest, EachChangeOfTheSystemOrTheDeviceIsToldOnceAndOnlyThen) {
    memory::midi_set_system_present(false);
    MainDialog& panel = open_watched();
    EXPECT_EQ(lines, Lines({no_sequencer}));
    EXPECT_EQ(panel.status().state(), DeviceStatus::State::no_sequencer);
    ticks(3);
    EXPECT_EQ(lines.size(), 1u);

    memory::midi_set_system_present(true);
    ticks(3);
    EXPECT_EQ(lines, Lines({no_sequencer, looking}));

    const MIDIEndpointRef device = memory::midi_add_destination(device_name);
    memory::midi_set_address(device, "20:0");
    ticks(3);
    EXPECT_EQ(lines.back(), "connected at 20:0");
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_TRUE(all_subviews(true));

    memory::midi_remove_destination(device);
    ticks(2);
    EXPECT_EQ(lines.back(), looking);

    const MIDIEndpointRef replugged = memory::midi_add_destination(device_name);
    memory::midi_set_address(replugged, "24:0");
    ticks(1);
    EXPECT_EQ(lines.back(), "connected at 24:0");

    // The sequencer unloaded under a held device.
    memory::midi_set_system_present(false);
    ticks(2);
    EXPECT_EQ(lines, Lines({no_sequencer, looking, "connected at 20:0", looking, "connected at 24:0", no_sequencer}));
    EXPECT_TRUE(all_subviews(false));
}

// A receiver whose queue stays full: the MIDI system refuses every send and
// marks the destination offline, and a new count lists it again online.
TEST_F(DeviceStatusTest, AReceiverThatRefusesEveryResynchronisationIsTriedLessOftenAndToldOnce) {
    const MIDIEndpointRef device = memory::midi_add_destination(device_name);
    memory::midi_set_address(device, "20:0");
    memory::midi_refuse_sends(device, true);
    MainDialog& panel = open_watched();
    EXPECT_EQ(panel.status().state(), DeviceStatus::State::refusing);
    EXPECT_EQ(lines, Lines({"refusing"}));

    // At open, at the next tick, then after 1, 3 and 7 ticks let pass; then
    // every 8 ticks.
    std::vector<int> tries;
    for (int tick = 1; tick <= 24; ++tick) {
        const std::size_t sent_before = memory::midi_sent().size();
        ticks(1);
        if (memory::midi_sent().size() != sent_before) tries.push_back(tick);
    }
    EXPECT_EQ(tries, std::vector<int>({1, 3, 7, 15, 23}));
    EXPECT_EQ(memory::midi_sent().size(), 6u * 33u);  // each try a full resynchronisation
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(all_subviews(true));  // held: the user may still change a value

    // It takes messages again: in step at the next try, and told so.
    memory::midi_refuse_sends(device, false);
    ticks(8);
    EXPECT_EQ(lines.back(), "connected at 20:0");
    EXPECT_EQ(panel.refusals(), 0);
    EXPECT_TRUE(memory::midi_sent().back().delivered);
    const std::size_t in_step = memory::midi_sent().size();
    ticks(8);
    EXPECT_EQ(memory::midi_sent().size(), in_step) << "tried again once in step";
}

// Another program holds the device open: every connection is refused, the
// holder is named as the MIDI system names it, the device is tried at least
// every 4 ticks, and in step at the first try after the holder let go.
TEST_F(DeviceStatusTest, ADeviceHeldByAnotherProgramNamesItsHolderAndIsInStepSoonAfterItIsLetGo) {
    const MIDIEndpointRef device = memory::midi_add_destination(device_name);
    memory::midi_set_address(device, "20:0");
    memory::midi_set_holder(device, 812, "jackd");
    MainDialog& panel = open_watched();
    EXPECT_EQ(lines, Lines({"busy, held by 812 jackd"}));
    EXPECT_STREQ(panel.status().address(), "");

    std::vector<int> tries;
    for (int tick = 1; tick <= 16; ++tick) {
        const std::size_t sent_before = memory::midi_sent().size();
        ticks(1);
        if (memory::midi_sent().size() != sent_before) tries.push_back(tick);
    }
    EXPECT_EQ(tries, std::vector<int>({1, 3, 7, 11, 15}));
    EXPECT_EQ(lines.size(), 1u) << "the same holder is told once";

    // Another holder, then one that cannot be named: each told.
    memory::midi_set_holder(device, 0, "");
    ticks(4);
    EXPECT_EQ(lines.back(), "busy, held by 0 ");
    memory::midi_set_holder(device, 901, "amidi");
    ticks(4);
    EXPECT_EQ(lines.back(), "busy, held by 901 amidi");

    memory::midi_set_holder(device, -1, "");
    memory::midi_clear_sent();
    ticks(4);
    EXPECT_EQ(lines.back(), "connected at 20:0");
    EXPECT_EQ(panel.status().holder_pid(), -1);
    EXPECT_STREQ(panel.status().holder_name(), "");
    EXPECT_EQ(memory::midi_sent().size(), 33u) << "one full resynchronisation";
    EXPECT_TRUE(memory::midi_sent().back().delivered);
    ticks(8);
    EXPECT_EQ(memory::midi_sent().size(), 33u) << "tried again once in step";
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(DeviceStatusTest, AClientThatCouldNotBeCreatedMeansNoSequencerUntilADestinationIsListed) {
    memory::midi_fail_client_create(true);
    MainDialog& panel = open_watched();
    EXPECT_EQ(panel.link().client, 0u);
    EXPECT_EQ(lines, Lines({no_sequencer}));

    // A held destination decides, whatever the client.
    memory::midi_add_destination(device_name);
    ticks(1);
    EXPECT_EQ(lines, Lines({no_sequencer, "connected"}));
}

TEST_F(DeviceStatusTest, ADeviceWithoutAnAddressIsNamedAloneAndAReplugAtTheSameDestinationIsNotRetold) {
    const MIDIEndpointRef device = memory::midi_add_destination(device_name);
    open_watched();
    EXPECT_EQ(lines, Lines({"connected"}));

    // Listed but reading offline: resynchronised on every tick, the same
    // destination each time, so the line stays as it is.
    memory::midi_set_offline(device, true);
    memory::midi_clear_sent();
    ticks(3);
    EXPECT_EQ(memory::midi_sent().size(), 3u * 33u);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(DeviceStatusTest, AnAddressTooLongIsCutShort) {
    const MIDIEndpointRef device = memory::midi_add_destination(device_name);
    memory::midi_set_address(device, std::string(40, '7'));
    open_watched();
    EXPECT_EQ(lines, Lines({"connected at " + std::string(31, '7')}));
}

}  // namespace
