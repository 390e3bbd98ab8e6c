// Identical units told apart on the ALSA backend: USB gadgets named like the
// device on the kernel's USB-MIDI driver, two dummy controllers
// (tests/end_to_end/guest/gadget_lib.sh through GadgetShell), beside clients
// of the test's own and Midi Through; and the count of changes to the
// destination list. Runs in the VM, on Debian 12's and 13's kernels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/midi_services.h"
#include "platform/platform_string.h"
#include "tests/platform/alsa/gadget_shell.h"
#include "tests/platform/destination_name.h"
#include "tests/support/counted_allocation.h"
#include "tests/support/emulator_process.h"
#include "tests/support/sequencer_test_client.h"

namespace {

using test_support::kPatienceMs;
using test_support::kWritable;
using test_support::name_of;
using test_support::SequencerTestClient;

constexpr const char* kDeviceName = "Velmorant RiffTap Pro";

struct Unit {
    std::string id;
    std::int32_t kind = 0;
};

bool operator==(const Unit& a, const Unit& b) { return a.id == b.id && a.kind == b.kind; }

void PrintTo(const Unit& unit, std::ostream* out) { *out << '"' << unit.id << "\" kind " << unit.kind; }

Unit unit_of(MIDIEndpointRef destination) {
    Unit unit;
    StringRef id = nullptr;
    if (MIDIObjectGetStringProperty(destination, kMIDIPropertyUnitID, &id) == kMIDIStatusOK) {
        unit.id = platform::string_utf8(id);
    }
    platform::string_release(id);
    MIDIObjectGetIntegerProperty(destination, kMIDIPropertyUnitIDKind, &unit.kind);
    return unit;
}

int client_of(MIDIEndpointRef destination) {
    StringRef address = nullptr;
    MIDIObjectGetStringProperty(destination, kMIDIPropertyAddress, &address);
    const int client = std::atoi(platform::string_utf8(address));
    platform::string_release(address);
    return client;
}

// The destinations named `name` after a count, by their client's number.
std::map<int, MIDIEndpointRef> destinations_named(const char* name) {
    std::map<int, MIDIEndpointRef> found;
    const ItemCount count = MIDIGetNumberOfDestinations();
    for (ItemCount i = 0; i < count; ++i) {
        if (name_of(MIDIGetDestination(i)) == name) found[client_of(MIDIGetDestination(i))] = MIDIGetDestination(i);
    }
    return found;
}

void pause_ms(long ms) {
    const timespec pause{ms / 1000, (ms % 1000) * 1'000'000L};
    nanosleep(&pause, nullptr);
}

// Read system calls the process has made (read(2) and its kin), which the
// kernel counts in /proc/self/io; reading it costs the same few each time.
long reads_made() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = -1;
    while (io >> key >> value) {
        if (key == "syscr:") return value;
    }
    return -1;
}

class UnitIDs : public testing::Test {
protected:
    void SetUp() override {
        // The guest's copy of the library: never a machine's own controllers.
        if (access("/dev/snd/seq", F_OK) != 0 || access("/sys/kernel/config/usb_gadget", F_OK) != 0 ||
            access("/tests/lib/gadget_lib.sh", F_OK) != 0) {
            GTEST_SKIP() << "needs the sequencer, configfs's USB gadgets and the VM's gadget_lib.sh: runs in the VM";
        }
        gadgets_ = std::make_unique<GadgetShell>();
        ASSERT_TRUE(gadgets_->run("gadget_controllers 2"));
        ASSERT_TRUE(gadgets_->unplug_all());
        ASSERT_EQ(MIDIClientCreate("BrixMidi", nullptr, nullptr, &client_), kMIDIStatusOK);
        ASSERT_EQ(MIDIOutputPortCreate(client_, "Output port", &port_), kMIDIStatusOK);
    }
    void TearDown() override {
        if (client_ != 0) MIDIClientDispose(client_);
        gadgets_.reset();
    }

    // Counts until `count` destinations are named like the device; their
    // references by client number.
    std::map<int, MIDIEndpointRef> wait_for_devices(std::size_t count) {
        std::map<int, MIDIEndpointRef> found = destinations_named(kDeviceName);
        for (int waited = 0; found.size() != count && waited < kPatienceMs; waited += 10) {
            pause_ms(10);
            found = destinations_named(kDeviceName);
        }
        EXPECT_EQ(found.size(), count) << "destinations named like the device";
        return found;
    }

    std::int32_t destination_changes() const {
        std::int32_t changes = -1;
        EXPECT_EQ(MIDIObjectGetIntegerProperty(client_, kMIDIPropertyDestinationChanges, &changes), kMIDIStatusOK);
        return changes;
    }

    std::unique_ptr<GadgetShell> gadgets_;
    MIDIClientRef client_ = 0;
    MIDIPortRef port_ = 0;
};

TEST_F(UnitIDs, IdenticalUnitsKeepTheirIdsWhateverThePlugOrder) {
    const Unit serial1{"RTP0001", kUnitIDSerialNumber};
    const Unit serial2{"RTP0002", kUnitIDSerialNumber};
    // Unit N is on dummy_hcd.N-1, whose port 1 it takes.
    const Unit port1{"usb-dummy_hcd.0-1", kUnitIDPortPath};
    const Unit port2{"usb-dummy_hcd.1-1", kUnitIDPortPath};
    struct Case {
        const char* what = "";
        const char* serials[2] = {};
        Unit expected[2];
    };
    // Each case plugs the units at the addresses of the case before: what
    // was read for a client number before is not its unit now.
    const Case cases[] = {
        {"each its own serial number", {"RTP0001", "RTP0002"}, {serial1, serial2}},
        {"equal serial numbers tell neither apart", {"RTP0001", "RTP0001"}, {port1, port2}},
        {"no serial numbers", {"", ""}, {port1, port2}},
        {"one with a serial number, one without", {"RTP0001", ""}, {serial1, port2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The host's client of each unit, plugged 2 then 1, and then 1 then 2.
        int clients[2][2] = {};
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE(order == 0 ? "unit 2 plugged first" : "unit 1 plugged first");
            for (int unit : order == 0 ? std::vector{2, 1} : std::vector{1, 2}) {
                clients[order][unit - 1] = gadgets_->plug(unit, c.serials[unit - 1]);
            }
            const std::map<int, MIDIEndpointRef> devices = wait_for_devices(2);
            for (int unit = 0; unit < 2; ++unit) {
                const auto found = devices.find(clients[order][unit]);
                ASSERT_NE(found, devices.end()) << "unit " << unit + 1 << " at client " << clients[order][unit];
                EXPECT_EQ(unit_of(found->second), c.expected[unit]) << "unit " << unit + 1;
            }
            ASSERT_TRUE(gadgets_->unplug_all());
            wait_for_devices(0);
        }
        EXPECT_NE(clients[0][0], clients[0][1]);
        EXPECT_EQ(clients[0][0], clients[1][1]) << "the plug order swapped the addresses";
        EXPECT_EQ(clients[0][1], clients[1][0]) << "the plug order swapped the addresses";
    }
}

TEST_F(UnitIDs, ClientsWithoutAUSBCardAreTheirNameAndNumber) {
    SequencerTestClient named_alike(kDeviceName);
    named_alike.add_port(kWritable);
    const std::string long_name(63, 'L');
    SequencerTestClient long_named(long_name);
    long_named.add_port(kWritable);
    // Beside them, a USB unit of the same name keeps its serial number.
    const int usb_client = gadgets_->plug(1, "RTP0001");
    const std::map<int, MIDIEndpointRef> devices = wait_for_devices(2);

    struct Case {
        const char* what;
        int client;
        const char* name;
        std::string expected;
    };
    const std::string long_suffix = " (client " + std::to_string(long_named.id()) + ")";
    const Case cases[] = {
        {"a program's client named like the device", named_alike.id(), kDeviceName,
         std::string(kDeviceName) + " (client " + std::to_string(named_alike.id()) + ")"},
        {"a kernel client without a card", 14, "Midi Through", "Midi Through (client 14)"},
        {"a name too long for the number: cut", long_named.id(), long_name.c_str(),
         std::string(63 - long_suffix.size(), 'L') + long_suffix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<int, MIDIEndpointRef> named = destinations_named(c.name);
        const auto found = named.find(c.client);
        ASSERT_NE(found, named.end());
        EXPECT_EQ(unit_of(found->second), (Unit{c.expected, kUnitIDClient}));
    }
    ASSERT_EQ(devices.count(usb_client), 1u);
    EXPECT_EQ(unit_of(devices.at(usb_client)), (Unit{"RTP0001", kUnitIDSerialNumber}));
}

TEST_F(UnitIDs, RepeatedReadsReadNothingAndAllocateNothing) {
    const int first = gadgets_->plug(1, "RTP0001");
    const int second = gadgets_->plug(2, "RTP0001");
    std::map<int, MIDIEndpointRef> devices = wait_for_devices(2);
    // The first reads: the system's files, and the strings given.
    ASSERT_EQ(unit_of(devices[first]).id, "usb-dummy_hcd.0-1");
    ASSERT_EQ(unit_of(devices[second]).id, "usb-dummy_hcd.1-1");

    StringRef before = nullptr;
    ASSERT_EQ(MIDIObjectGetStringProperty(devices[first], kMIDIPropertyUnitID, &before), kMIDIStatusOK);
    const long look_started = reads_made();
    const long reads_of_a_look = reads_made() - look_started;
    const MIDIEndpointRef units[] = {devices[first], devices[second]};
    const long reads_before = reads_made();
    const int allocations_before = test_support::allocations();
    int other_strings = 0;
    int other_kinds = 0;
    for (int i = 0; i < 100; ++i) {
        for (const MIDIEndpointRef device : units) {
            StringRef again = nullptr;
            std::int32_t kind = 0;
            MIDIObjectGetStringProperty(device, kMIDIPropertyUnitID, &again);
            MIDIObjectGetIntegerProperty(device, kMIDIPropertyUnitIDKind, &kind);
            if (device == units[0] && again != before) ++other_strings;
            if (kind != kUnitIDPortPath) ++other_kinds;
            platform::string_release(again);
        }
    }
    const int allocations = test_support::allocations() - allocations_before;
    const long reads = reads_made() - reads_before - reads_of_a_look;
    platform::string_release(before);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(reads, 0) << "read system calls beyond those of the look at /proc/self/io";
    EXPECT_EQ(other_strings, 0) << "the string given first, retained";
    EXPECT_EQ(other_kinds, 0);

    // The panel reads the count of changes after its count or its device's
    // offline read, each tick: that read adds nothing to theirs.
    for (const bool after_count : {true, false}) {
        SCOPED_TRACE(after_count ? "after a count" : "after an offline read");
        std::int32_t offline = -1;
        if (after_count) MIDIGetNumberOfDestinations();
        if (!after_count) MIDIObjectGetIntegerProperty(units[0], kMIDIPropertyOffline, &offline);
        const long ticked = reads_made();
        destination_changes();
        EXPECT_EQ(reads_made() - ticked - reads_of_a_look, 0);
    }
}

TEST_F(UnitIDs, TheCountOfChangesMovesWithPlugsAndUnplugsAlone) {
    const auto wait_for_change_from = [&](std::int32_t from) {
        std::int32_t now = destination_changes();
        for (int waited = 0; now == from && waited < kPatienceMs; waited += 10) {
            pause_ms(10);
            now = destination_changes();
        }
        return now;
    };
    // What leaves the list as it is: counts, reads, a send, another
    // program's port that is no destination coming and going.
    const auto nothing_that_changes_the_list = [&](MIDIEndpointRef device) {
        MIDIGetNumberOfDestinations();
        std::int32_t offline = -1;
        if (device != 0) {
            MIDIObjectGetIntegerProperty(device, kMIDIPropertyOffline, &offline);
            unit_of(device);
            MIDIPacketList list{};
            list.numPackets = 1;
            list.packet[0].length = 3;
            list.packet[0].data[0] = 0xB0;
            list.packet[0].data[1] = 0x0C;
            list.packet[0].data[2] = 0x03;
            EXPECT_EQ(MIDISend(port_, device, &list), kMIDIStatusOK);
        }
        SequencerTestClient reader("A reader");
        reader.add_port(SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
        pause_ms(50);
        MIDIGetNumberOfDestinations();
    };

    wait_for_devices(0);
    const std::int32_t at_start = destination_changes();
    nothing_that_changes_the_list(0);
    EXPECT_EQ(destination_changes(), at_start);

    // Read without a count in between: the read itself takes in the
    // announcements.
    const int client = gadgets_->plug(1, "RTP0001");
    std::int32_t plugged = wait_for_change_from(at_start);
    EXPECT_NE(plugged, at_start) << "after the plug";
    std::map<int, MIDIEndpointRef> devices = wait_for_devices(1);
    ASSERT_EQ(devices.count(client), 1u);
    plugged = destination_changes();
    nothing_that_changes_the_list(devices[client]);
    EXPECT_EQ(destination_changes(), plugged);

    ASSERT_TRUE(gadgets_->unplug(1));
    std::int32_t unplugged = wait_for_change_from(plugged);
    EXPECT_NE(unplugged, plugged) << "after the unplug";
    wait_for_devices(0);
    unplugged = destination_changes();
    nothing_that_changes_the_list(0);
    EXPECT_EQ(destination_changes(), unplugged);
}

}  // namespace
