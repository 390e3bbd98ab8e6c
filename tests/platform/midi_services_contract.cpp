// The MIDI services as the core relies on them, where the in-memory MIDI
// system and the ALSA sequencer share behaviour: one suite, built against
// each with its own driver (midi_services_driver.h). The ALSA build runs in
// the VM, on the kernel's sequencer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi_services.h"
#include "platform/platform_string.h"
#include "tests/platform/destination_name.h"
#include "tests/platform/midi_services_driver.h"
#include "tests/support/repeated.h"

namespace {

using contract::Device;
using test_support::Messages;
using test_support::name_of;
using test_support::repeated;

// A list of one packet holding one three-byte message; the braces zero whatever is not set here.
// The length must match the number of bytes filled in.
MIDIPacketList one_message(std::uint8_t status, std::uint8_t controller, std::uint8_t value) {
    MIDIPacketList list{};
    list.numPackets = 1;
    list.packet[0].timeStamp = 0;
    list.packet[0].length = 3;
    list.packet[0].data[0] = status;
    list.packet[0].data[1] = controller;
    list.packet[0].data[2] = value;
    return list;
}

// The three messages differ only in their last byte, so what a device received shows which of them
// was sent. They live at file scope because MIDISend takes a pointer to the list.
const MIDIPacketList step_down = one_message(0xB0, 0x0C, 0x00);
const MIDIPacketList step_up = one_message(0xB0, 0x0C, 0x01);
const MIDIPacketList ring_on = one_message(0xB0, 0x0C, 0x03);

// The destination named `name` as the core finds it: by a count and an
// index; 0 when there is none.
MIDIEndpointRef find_destination(const std::string& name) {
    // The count is read once, yet the list may shrink during the walk. An index past the end gives
    // 0, which is skipped before its name is asked for.
    const ItemCount count = MIDIGetNumberOfDestinations();
    for (ItemCount i = 0; i < count; ++i) {
        const MIDIEndpointRef destination = MIDIGetDestination(i);
        if (destination != 0 && name_of(destination) == name) return destination;
    }
    return 0;
}

// The offline property as the core reads it, the value preset to 1.
std::int32_t offline_of(MIDIEndpointRef destination) {
    // The call's status is ignored on purpose of the preset: a destination whose property cannot
    // be read counts as offline, the same as one that reports 1.
    std::int32_t offline = 1;
    MIDIObjectGetIntegerProperty(destination, kMIDIPropertyOffline, &offline);
    return offline;
}

class MidiServicesContract : public testing::Test {
protected:
    // The driver comes first because it prepares the backend the client is created on. A skip or a
    // failed assertion leaves SetUp early, with client possibly still 0.
    void SetUp() override {
        driver = contract::make_midi_driver();
        if (const std::string why = driver->unavailable(); !why.empty()) GTEST_SKIP() << why;
        ASSERT_EQ(MIDIClientCreate("BrixMidi", nullptr, nullptr, &client), kMIDIStatusOK);
        ASSERT_EQ(MIDIOutputPortCreate(client, "Output port", &port), kMIDIStatusOK);
    }
    void TearDown() override {
        // TearDown also runs after a skip, when no client was made, and a test that disposes of
        // the client itself sets it to 0. Disposing of the client ends its port too, so the port
        // needs no call of its own.
        if (client != 0) MIDIClientDispose(client);
        driver.reset();
    }

    std::unique_ptr<contract::MidiDriver> driver;
    MIDIClientRef client = 0;
    MIDIPortRef port = 0;
};

TEST_F(MidiServicesContract, AClientAndItsPortAreNotNone) {
    EXPECT_NE(client, 0u);
    EXPECT_NE(port, 0u);
}

TEST_F(MidiServicesContract, APluggedDeviceIsListedByNameAndTheListEndsWithNone) {
    // Counts are compared with an earlier reading, not with fixed numbers, since the system may
    // list destinations of its own.
    const ItemCount before = MIDIGetNumberOfDestinations();
    driver->plug("Velmorant RiffTap Pro");
    EXPECT_EQ(MIDIGetNumberOfDestinations(), before + 1);
    const MIDIEndpointRef device = find_destination("Velmorant RiffTap Pro");
    ASSERT_NE(device, 0u);
    EXPECT_EQ(offline_of(device), 0);
    // The index equal to the count is one past the last destination.
    EXPECT_EQ(MIDIGetDestination(MIDIGetNumberOfDestinations()), 0u);
    EXPECT_EQ(find_destination("Velmorant RiffTap"), 0u) << "names match whole";
}

TEST_F(MidiServicesContract, MessagesReachTheDeviceWholeAndInOrder) {
    const Device device = driver->plug("Velmorant RiffTap Pro");
    const MIDIEndpointRef destination = find_destination("Velmorant RiffTap Pro");
    ASSERT_NE(destination, 0u);
    // The 36 sends form three runs of different lengths, so a lost, doubled or reordered message
    // changes the list compared below.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(MIDISend(port, destination, &step_down), kMIDIStatusOK);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MIDISend(port, destination, &step_up), kMIDIStatusOK);
    EXPECT_EQ(MIDISend(port, destination, &ring_on), kMIDIStatusOK);
    EXPECT_EQ(driver->take_received(device), repeated({{"B0 0C 00", 32}, {"B0 0C 01", 3}, {"B0 0C 03", 1}}));
}

TEST_F(MidiServicesContract, AnUnpluggedDeviceLeavesTheListReadsOfflineAndTakesNothing) {
    const Device device = driver->plug("Velmorant RiffTap Pro");
    const MIDIEndpointRef destination = find_destination("Velmorant RiffTap Pro");
    ASSERT_NE(destination, 0u);
    const ItemCount plugged = MIDIGetNumberOfDestinations();
    driver->unplug(device);
    // This reference was found while the device was plugged in; it stays usable for asking, though
    // the list no longer holds it.
    EXPECT_EQ(offline_of(destination), 1);
    EXPECT_EQ(MIDIGetNumberOfDestinations(), plugged - 1);
    EXPECT_EQ(find_destination("Velmorant RiffTap Pro"), 0u);
    EXPECT_NE(MIDISend(port, destination, &step_up), kMIDIStatusOK);
    EXPECT_TRUE(driver->take_received(device).empty());
}

// A reference names one appearance of a destination: the device plugged in
// again is another, and the old reference stays offline and delivers nothing.
TEST_F(MidiServicesContract, ADeviceBackAgainIsANewDestination) {
    // Both appearances belong to this one device, and the driver collects what reached either. The
    // single "B0 0C 03" at the end therefore also shows that the step_up sent to the old reference
    // went nowhere.
    const Device device = driver->plug("Velmorant RiffTap Pro");
    const MIDIEndpointRef first = find_destination("Velmorant RiffTap Pro");
    ASSERT_NE(first, 0u);
    driver->unplug(device);
    driver->replug(device);

    EXPECT_EQ(offline_of(first), 1);
    EXPECT_NE(MIDISend(port, first, &step_up), kMIDIStatusOK);
    const MIDIEndpointRef second = find_destination("Velmorant RiffTap Pro");
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(offline_of(second), 0);
    EXPECT_EQ(MIDISend(port, second, &ring_on), kMIDIStatusOK);
    EXPECT_EQ(driver->take_received(device), Messages{"B0 0C 03"});
}

TEST_F(MidiServicesContract, SendsWithoutALivePortDestinationOrListDeliverNothing) {
    const Device device = driver->plug("Velmorant RiffTap Pro");
    const MIDIEndpointRef destination = find_destination("Velmorant RiffTap Pro");
    ASSERT_NE(destination, 0u);
    // Each of these three sends lacks one thing only, the port, the destination or the list, so
    // each failure has a single cause.
    EXPECT_NE(MIDISend(0, destination, &step_up), kMIDIStatusOK);
    EXPECT_NE(MIDISend(port, 0, &step_up), kMIDIStatusOK);
    EXPECT_NE(MIDISend(port, destination, nullptr), kMIDIStatusOK);
    EXPECT_EQ(MIDIClientDispose(client), kMIDIStatusOK);
    // port still holds its old nonzero number, but it died with its client.
    EXPECT_NE(MIDISend(port, destination, &step_up), kMIDIStatusOK);
    MIDIPortRef another = 0;
    EXPECT_NE(MIDIOutputPortCreate(client, "Output port", &another), kMIDIStatusOK);
    EXPECT_EQ(another, 0u);
    // Keeps TearDown from disposing of the same client again.
    client = 0;
    EXPECT_TRUE(driver->take_received(device).empty());
}

TEST_F(MidiServicesContract, PropertiesOfNoneOrUnknownFailAndLeaveTheValue) {
    driver->plug("Velmorant RiffTap Pro");
    const MIDIEndpointRef destination = find_destination("Velmorant RiffTap Pro");
    ASSERT_NE(destination, 0u);
    // An offline flag reads 0 or 1, so 7 can only remain if neither failed call wrote to it.
    std::int32_t value = 7;
    StringRef name = nullptr;
    EXPECT_NE(MIDIObjectGetIntegerProperty(0, kMIDIPropertyOffline, &value), kMIDIStatusOK);
    // The property exists but holds a string; asking for it as an integer must fail. The offline
    // flag asked for as a string, below, is the reverse.
    EXPECT_NE(MIDIObjectGetIntegerProperty(destination, kMIDIPropertyName, &value), kMIDIStatusOK);
    EXPECT_EQ(value, 7);
    EXPECT_NE(MIDIObjectGetStringProperty(0, kMIDIPropertyName, &name), kMIDIStatusOK);
    EXPECT_NE(MIDIObjectGetStringProperty(destination, kMIDIPropertyOffline, &name), kMIDIStatusOK);
    // The name is still null after both failures, so there is nothing to release.
    EXPECT_EQ(name, nullptr);
}

}  // namespace
