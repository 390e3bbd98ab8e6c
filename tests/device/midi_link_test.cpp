/*
 * Checks the link that turns levels and ring values into three-byte MIDI messages, one packet list
 * per message. The link remembers the level last told and sends one step per level of difference,
 * so its messages depend on the calls before; a reset sends a fixed run of steps down and sets the
 * remembered level to 0. The sends are read back from the in-memory MIDI system, down to the raw
 * bytes. The last tests cover a missing destination or client and the disposal of the client.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/midi_link.h"
#include "platform/memory/memory_midi.h"
#include "tests/support/repeated.h"

namespace {

using test_support::repeated;

class MidiLinkTest : public testing::Test {
protected:
    // The in-memory MIDI system is shared by the tests of a run, so each starts by dropping the
    // sends, clients and failures left by the one before.
    void SetUp() override { memory::midi_reset(); }
};

TEST_F(MidiLinkTest, CreatesItsClientAndPortByName) {
    MidiLink link;
    EXPECT_NE(link.client, 0u);
    EXPECT_NE(link.port, 0u);
    EXPECT_EQ(memory::midi_client_name(link.client), "BrixMidi");
    EXPECT_EQ(memory::midi_port_name(link.port), "Output port");
    EXPECT_EQ(memory::midi_port_client(link.port), link.client);
    EXPECT_EQ(link.destination, 0u);
    EXPECT_EQ(link.level, 0);
}

TEST_F(MidiLinkTest, EveryMessageIsAOnePacketListOfItsOwn) {
    const MIDIEndpointRef device = memory::midi_add_destination("Velmorant RiffTap Pro");
    MidiLink link;
    link.destination = device;
    link.set_mix(2);
    link.set_ring(0);
    ASSERT_EQ(memory::midi_sent().size(), 3u);
    // From level 0, a mix of 2 is two steps up (1, 1), and ring off is 2.
    const std::uint8_t values[] = {1, 1, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& sent = memory::midi_sent()[i];
        EXPECT_EQ(sent.port, link.port);
        EXPECT_EQ(sent.destination, device);
        // Packed fields are read into locals: a reference to one would be misaligned.
        const std::uint32_t packets = sent.list.numPackets;
        const MIDITimeStamp time_stamp = sent.list.packet[0].timeStamp;
        const std::uint16_t length = sent.list.packet[0].length;
        EXPECT_EQ(packets, 1u);
        EXPECT_EQ(time_stamp, 0u);
        EXPECT_EQ(length, 3u);
        EXPECT_EQ(sent.list.packet[0].data[0], 0xB0);
        EXPECT_EQ(sent.list.packet[0].data[1], 0x0C);
        EXPECT_EQ(sent.list.packet[0].data[2], values[i]);
        // The unused data bytes must be zero and not leftover memory. ASSERT stops at the first
        // bad byte instead of reporting up to 253 of them.
        for (std::size_t byte = 3; byte < 256; ++byte) ASSERT_EQ(sent.list.packet[0].data[byte], 0) << byte;
        // The two bytes of fill after the data.
        const auto* raw = reinterpret_cast<const unsigned char*>(&sent.list);
        // The packed fields end at 4 (count) + 8 (time stamp) + 2 (length) + 256 (data) = 270
        // bytes, so the fill is at 270 and 271.
        EXPECT_EQ(raw[270], 0);
        EXPECT_EQ(raw[271], 0);
    }
}

struct MixCase {
    const char* name;
    int from;
    int to;
    std::vector<std::string> messages;
};

class SetMix : public MidiLinkTest, public testing::WithParamInterface<MixCase> {};

TEST_P(SetMix, SendsOneStepPerLevelOfDifference) {
    const auto& c = GetParam();
    MidiLink link;
    // Written straight into the field, which sends nothing, so the messages recorded are those of
    // set_mix alone.
    link.level = c.from;
    link.set_mix(c.to);
    EXPECT_EQ(memory::midi_sent_messages(), c.messages);
    EXPECT_EQ(link.level, c.to);
}

INSTANTIATE_TEST_SUITE_P(Levels, SetMix,
                         testing::Values(MixCase{"same_level_sends_nothing", 12, 12, {}},
                                         MixCase{"bottom_to_top", 0, 32, repeated({{"B0 0C 01", 32}})},
                                         MixCase{"top_down_to_5", 32, 5, repeated({{"B0 0C 00", 27}})},
                                         MixCase{"one_up", 20, 21, {"B0 0C 01"}},
                                         MixCase{"one_down", 21, 20, {"B0 0C 00"}}),
                         [](const testing::TestParamInfo<MixCase>& param_info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique within the suite.
                             return std::string(param_info.param.name);
                         });

TEST_F(MidiLinkTest, SuccessiveMixesStepFromTheLevelLastTold) {
    MidiLink link;
    link.set_mix(32);
    // Steps down from the remembered 32, which makes 27; counted from 0 it would wrongly be 5 up.
    link.set_mix(5);
    EXPECT_EQ(memory::midi_sent_messages(), repeated({{"B0 0C 01", 32}, {"B0 0C 00", 27}}));
    EXPECT_EQ(link.level, 5);
}

TEST_F(MidiLinkTest, RingIsOffOnlyForZero) {
    // Every value but 0 is on, including the -1 of a checkbox in its mixed state.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "B0 0C 02"}, {1, "B0 0C 03"}, {-1, "B0 0C 03"}, {7, "B0 0C 03"}};
    for (const auto& [value, message] : cases) {
        memory::midi_clear_sent();
        MidiLink link;
        link.level = 9;
        link.set_ring(value);
        EXPECT_EQ(memory::midi_sent_messages(), std::vector<std::string>{message}) << value;
        EXPECT_EQ(link.level, 9) << "the ring leaves the level alone";
    }
}

TEST_F(MidiLinkTest, ResetSends32StepDownsFromAnyLevel) {
    // The count does not follow the remembered level, which may differ from the device's own: 0
    // still sends 32 steps, and 40, beyond the range, sends no more.
    for (int level : {0, 5, 32, 40}) {
        memory::midi_clear_sent();
        MidiLink link;
        link.level = level;
        link.reset_level();
        EXPECT_EQ(memory::midi_sent_messages(), repeated({{"B0 0C 00", 32}})) << level;
        EXPECT_EQ(link.level, 0);
    }
}

TEST_F(MidiLinkTest, WithoutADeviceMessagesStillGoToTheMidiServices) {
    MidiLink link;
    link.set_mix(7);
    ASSERT_EQ(memory::midi_sent().size(), 7u);
    for (const auto& sent : memory::midi_sent()) EXPECT_EQ(sent.destination, 0u);
    // The level moves on although no device took the steps. It therefore cannot be relied on when
    // a destination appears later; a reset has to come first.
    EXPECT_EQ(link.level, 7);
}

TEST_F(MidiLinkTest, DestructionDisposesTheClientOnce) {
    MIDIClientRef client = 0;
    {
        MidiLink link;
        client = link.client;
        link.destination = memory::midi_add_destination("Velmorant RiffTap Pro");
    }
    EXPECT_EQ(memory::midi_disposed_clients(), std::vector<MIDIClientRef>{client});
    EXPECT_FALSE(memory::midi_client_alive(client));
}

TEST_F(MidiLinkTest, WithoutAClientNothingIsDisposedAndSendsCarryOn) {
    // Has to come before the link is built, as the constructor creates the client.
    memory::midi_fail_client_create(true);
    {
        MidiLink link;
        EXPECT_EQ(link.client, 0u);
        EXPECT_EQ(link.port, 0u);
        link.set_mix(2);
        EXPECT_EQ(link.level, 2);
    }
    EXPECT_TRUE(memory::midi_disposed_clients().empty());
    EXPECT_EQ(memory::midi_sent().size(), 2u);
}

}  // namespace
