// What only the ALSA backend of the MIDI services has, against the kernel's
// sequencer, the snd-seq-dummy client ("Midi Through"), clients of the
// test's own and rifftap-emulator, and the panel's discovery over it; what
// every backend holds is in tests/platform/midi_services_contract.cpp. Runs
// in the VM (tests/vm/run_vm.sh); the NoSequencer cases run where
// /dev/snd/seq is absent, LateSequencer's first case before it loads (it
// loads it), the others where it is present.

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "device/main_dialog.h"
#include "platform/alsa/alsa_midi.h"
#include "platform/alsa/client_name_watch.h"
#include "platform/memory/memory_window.h"
#include "platform/midi_services.h"
#include "platform/midi_wake.h"
#include "platform/platform_string.h"
#include "tests/platform/destination_name.h"
#include "tests/support/emulator_process.h"
#include "tests/support/sequencer_test_client.h"
#include "tests/support/thunk_host.h"

// Every heap allocation of the process, alsa-lib's included, is counted.
// AddressSanitizer owns malloc itself, so under it nothing is counted and
// the allocation test is skipped.
// NOLINTBEGIN(cppcoreguidelines-macro-usage): #if tests it, so it must be a macro
#if defined(__SANITIZE_ADDRESS__)
#define RIFFTAP_COUNTS_ALLOCATIONS 0
#else
#define RIFFTAP_COUNTS_ALLOCATIONS 1
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)
namespace {
std::size_t g_allocations = 0;
}  // namespace
#if RIFFTAP_COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t size);                     // NOLINT(bugprone-reserved-identifier): glibc's allocator
void* __libc_calloc(std::size_t count, std::size_t size);  // NOLINT(bugprone-reserved-identifier): glibc's allocator
void* __libc_realloc(void* block, std::size_t size);       // NOLINT(bugprone-reserved-identifier): glibc's allocator
void* malloc(std::size_t size) noexcept {
    ++g_allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    ++g_allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
    ++g_allocations;
    return __libc_realloc(block, size);
}
}
#endif

namespace {

using test_support::address_of;
using test_support::Bytes;
using test_support::EmulatorProcess;
using test_support::kPatienceMs;
using test_support::kWritable;
using test_support::name_of;
using test_support::SequencerTestClient;

constexpr const char* kDeviceName = "Velmorant RiffTap Pro";
const Bytes kDown{0xB0, 0x0C, 0x00};
const Bytes kUp{0xB0, 0x0C, 0x01};
const Bytes kRingOff{0xB0, 0x0C, 0x02};
const Bytes kRingOn{0xB0, 0x0C, 0x03};

bool sequencer_present() { return access("/dev/snd/seq", F_OK) == 0; }

std::int32_t offline_of(MIDIEndpointRef destination) {
    std::int32_t offline = -1;
    MIDIObjectGetIntegerProperty(destination, kMIDIPropertyOffline, &offline);
    return offline;
}

// "client:port name" of each destination listed, in order.
std::vector<std::string> listed_destinations() {
    std::vector<std::string> listed;
    const ItemCount count = MIDIGetNumberOfDestinations();
    for (ItemCount i = 0; i < count; ++i) {
        StringRef address = nullptr;
        MIDIObjectGetStringProperty(MIDIGetDestination(i), kMIDIPropertyAddress, &address);
        listed.push_back(std::string(platform::string_utf8(address)) + " " + name_of(MIDIGetDestination(i)));
        platform::string_release(address);
    }
    return listed;
}

// Past the spacing of the backend's looks for unannounced renames: the next
// count looks. Sleeping longer than asked only makes it surer.
void wait_for_the_rename_look() {
    const timespec pause{0, static_cast<long>(ClientNameWatch::interval_ns) + 50'000'000L};
    nanosleep(&pause, nullptr);
}

std::vector<std::string> destination_names() {
    std::vector<std::string> names;
    const ItemCount count = MIDIGetNumberOfDestinations();
    names.reserve(count);
    for (ItemCount i = 0; i < count; ++i) names.push_back(name_of(MIDIGetDestination(i)));
    return names;
}

// The last destination named `name` (the newest client), or 0.
MIDIEndpointRef find_destination(const std::string& name) {
    MIDIEndpointRef found = 0;
    const ItemCount count = MIDIGetNumberOfDestinations();
    for (ItemCount i = 0; i < count; ++i) {
        if (name_of(MIDIGetDestination(i)) == name) found = MIDIGetDestination(i);
    }
    return found;
}

MIDIPacketList one_message(Bytes bytes) {
    MIDIPacketList list{};
    list.numPackets = 1;
    list.packet[0].length = static_cast<std::uint16_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), list.packet[0].data);
    return list;
}

// The backend as the panel uses it: one client, one output port.
class Backend : public testing::Test {
protected:
    void SetUp() override {
        if (!sequencer_present()) GTEST_SKIP() << "needs /dev/snd/seq: runs in the VM";
        ASSERT_EQ(MIDIClientCreate("BrixMidi", nullptr, nullptr, &client_), kMIDIStatusOK);
        ASSERT_EQ(MIDIOutputPortCreate(client_, "Output port", &port_), kMIDIStatusOK);
    }
    void TearDown() override {
        if (client_ != 0) MIDIClientDispose(client_);
    }

    OSStatus send(MIDIEndpointRef destination, Bytes bytes) {
        const MIDIPacketList list = one_message(std::move(bytes));
        return MIDISend(port_, destination, &list);
    }

    MIDIClientRef client_ = 0;
    MIDIPortRef port_ = 0;
};

TEST_F(Backend, OffersOthersAReadableOutputPortUnderTheClientName) {
    SequencerTestClient observer("observer");
    const auto ports = observer.ports_of("BrixMidi");
    const auto output =
        std::find_if(ports.begin(), ports.end(), [](const auto& p) { return p.first == "Output port"; });
    ASSERT_NE(output, ports.end());
    constexpr unsigned kReadable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    EXPECT_EQ(output->second & kReadable, kReadable);
    for (const auto& [name, caps] : ports) {
        EXPECT_FALSE((caps & kWritable) == kWritable && (caps & SND_SEQ_PORT_CAP_NO_EXPORT) == 0)
            << "port \"" << name << "\" would make the panel a destination of others";
    }
}

TEST_F(Backend, ListsWritableExportedPortsOfOtherClientsByClientNameInAddressOrder) {
    struct PortCase {
        const char* client_name;
        std::vector<unsigned> port_caps;
    };
    const PortCase cases[] = {
        {"writable", {kWritable}},
        {"two writable ports", {kWritable, SND_SEQ_PORT_CAP_READ, kWritable}},
        {"write without subscription", {SND_SEQ_PORT_CAP_WRITE}},
        {"not exported", {kWritable | SND_SEQ_PORT_CAP_NO_EXPORT}},
        {"readable only", {SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ}},
        {"no ports", {}},
    };
    EmulatorProcess emulator;
    std::vector<std::pair<int, std::string>> expected{{address_of(14, 0), "Midi Through"},
                                                      {emulator.address(), kDeviceName}};
    std::vector<std::unique_ptr<SequencerTestClient>> clients;
    for (const PortCase& c : cases) {
        clients.push_back(std::make_unique<SequencerTestClient>(c.client_name));
        for (unsigned caps : c.port_caps) {
            const int port = clients.back()->add_port(caps);
            const bool listed = (caps & kWritable) == kWritable && (caps & SND_SEQ_PORT_CAP_NO_EXPORT) == 0;
            if (listed) expected.emplace_back(address_of(clients.back()->id(), port), c.client_name);
        }
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> expected_names;
    expected_names.reserve(expected.size());
    for (const auto& entry : expected) expected_names.push_back(entry.second);

    EXPECT_EQ(destination_names(), expected_names);
    EXPECT_EQ(MIDIGetDestination(static_cast<ItemCount>(expected_names.size())), 0u);
}

TEST_F(Backend, TheClientReadsOnlineAndADestinationTellsItsSequencerAddress) {
    std::int32_t offline = 1;
    EXPECT_EQ(MIDIObjectGetIntegerProperty(client_, kMIDIPropertyOffline, &offline), kMIDIStatusOK);
    EXPECT_EQ(offline, 0);

    EmulatorProcess emulator;
    const MIDIEndpointRef device = find_destination(kDeviceName);
    ASSERT_NE(device, 0u);
    StringRef address = nullptr;
    ASSERT_EQ(MIDIObjectGetStringProperty(device, kMIDIPropertyAddress, &address), kMIDIStatusOK);
    EXPECT_EQ(std::string(platform::string_utf8(address)),
              std::to_string(emulator.address() >> 8) + ":" + std::to_string(emulator.address() & 0xFF));
    platform::string_release(address);

    EXPECT_EQ(emulator.stop(), 0);
    EXPECT_EQ(offline_of(device), 1);
    address = nullptr;
    EXPECT_NE(MIDIObjectGetStringProperty(device, kMIDIPropertyAddress, &address), kMIDIStatusOK);
    EXPECT_EQ(address, nullptr);
}

TEST_F(Backend, PollingAndSendingAllocateNothing) {
    if (!RIFFTAP_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    EmulatorProcess emulator;
    const MIDIEndpointRef device = find_destination(kDeviceName);
    ASSERT_NE(device, 0u);
    const MIDIPacketList down = one_message(kDown);
    const MIDIPacketList up = one_message(kUp);
    const MIDIPacketList ring = one_message(kRingOn);
    // The panel's ticks: a scan while the device is missing (every name read
    // and released), one offline read while it is there.
    std::vector<std::unique_ptr<SequencerTestClient>> others;
    for (int i = 0; i < 10; ++i) {
        others.push_back(std::make_unique<SequencerTestClient>("other " + std::to_string(i)));
        others.back()->add_port(kWritable);
    }
    std::int32_t offline = -1;
    const auto tick = [&] {
        const ItemCount count = MIDIGetNumberOfDestinations();
        for (ItemCount i = 0; i < count; ++i) {
            StringRef name = nullptr;
            MIDIObjectGetStringProperty(MIDIGetDestination(i), kMIDIPropertyName, &name);
            platform::string_release(name);
        }
        MIDIObjectGetIntegerProperty(device, kMIDIPropertyOffline, &offline);
    };
    tick();
    MIDISend(port_, device, &ring);

    const std::size_t before = g_allocations;
    for (int i = 0; i < 3; ++i) tick();
    for (int i = 0; i < 32; ++i) MIDISend(port_, device, &down);
    for (int i = 0; i < 32; ++i) MIDISend(port_, device, &up);
    MIDISend(port_, device, &ring);
    const std::size_t allocations = g_allocations - before;

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(offline, 0);
    EXPECT_EQ(emulator.next_line(), "level 0 ring on");
    EXPECT_EQ(emulator.next_line(), "level 1 ring on") << "the messages reached the device";
}

TEST_F(Backend, DeviceBackAtTheSameAddressIsANewDestination) {
    auto first = std::make_unique<EmulatorProcess>();
    const int address = first->address();
    const MIDIEndpointRef old_device = find_destination(kDeviceName);
    ASSERT_NE(old_device, 0u);
    first.reset();

    // No count in between: only the announcements tell the two apart.
    EmulatorProcess second;
    ASSERT_EQ(second.address(), address) << "the kernel did not reuse the client number";
    EXPECT_EQ(offline_of(old_device), 1);
    EXPECT_NE(send(old_device, {0xB0, 0x0C, 0x01}), kMIDIStatusOK);

    const MIDIEndpointRef new_device = find_destination(kDeviceName);
    EXPECT_NE(new_device, old_device);
    EXPECT_EQ(offline_of(new_device), 0);
    EXPECT_EQ(offline_of(old_device), 1);
    ASSERT_EQ(send(new_device, {0xB0, 0x0C, 0x03}), kMIDIStatusOK);
    EXPECT_EQ(second.next_line(), "level 0 ring on") << "the step up sent to the old reference reached the new device";
}

// Seeded random starts, exits and renames of clients and ports, each step
// followed by a count: the list kept from the announcements is the one a
// full scan makes. Names are compared where a count has looked for renames.
TEST_F(Backend, TheListKeptFromAnnouncementsIsTheOneAFullScanMakes) {
    constexpr unsigned kSeed = 22;
    constexpr int kSteps = 240;
    const unsigned kCaps[] = {kWritable, kWritable, SND_SEQ_PORT_CAP_WRITE, kWritable | SND_SEQ_PORT_CAP_NO_EXPORT,
                              SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ};
    std::mt19937 random(kSeed);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    SequencerTestClient observer("observer");
    struct Member {
        std::unique_ptr<SequencerTestClient> client;
        std::vector<int> ports;
    };
    std::vector<Member> members;
    int names_made = 0;
    const auto addresses = [](std::vector<std::string> entries) {
        for (std::string& entry : entries) entry.erase(entry.find(' '));
        return entries;
    };
    for (int step = 0; step < kSteps; ++step) {
        const std::size_t action = members.empty() ? 0 : pick(6);
        if (action == 0 && members.size() < 12) {
            members.push_back({std::make_unique<SequencerTestClient>("member " + std::to_string(names_made++)), {}});
        } else if (action == 1) {
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(pick(members.size())));
        } else if (action == 2 || action == 3) {
            Member& member = members[pick(members.size())];
            member.ports.push_back(member.client->add_port(kCaps[pick(std::size(kCaps))]));
        } else if (action == 4) {
            Member& member = members[pick(members.size())];
            if (member.ports.empty()) continue;
            const std::size_t index = pick(member.ports.size());
            member.client->delete_port(member.ports[index]);
            member.ports.erase(member.ports.begin() + static_cast<std::ptrdiff_t>(index));
        } else if (action == 5) {
            members[pick(members.size())].client->rename("member " + std::to_string(names_made++));
        }
        ASSERT_EQ(addresses(listed_destinations()), addresses(observer.destinations_except("BrixMidi")))
            << "at step " << step;
        if (step % 60 == 59) {
            wait_for_the_rename_look();
            ASSERT_EQ(listed_destinations(), observer.destinations_except("BrixMidi")) << "at step " << step;
        }
    }
}

TEST_F(Backend, ADestinationWhoseClientRenamesAwayReadsOfflineAtTheNextRead) {
    SequencerTestClient device(kDeviceName);
    device.add_port(kWritable);
    const MIDIEndpointRef held = find_destination(kDeviceName);
    ASSERT_NE(held, 0u);
    EXPECT_EQ(offline_of(held), 0);

    device.rename("Another device");
    EXPECT_EQ(offline_of(held), 1);
    EXPECT_NE(send(held, kUp), kMIDIStatusOK);
    EXPECT_EQ(find_destination(kDeviceName), 0u);
    const MIDIEndpointRef renamed = find_destination("Another device");
    EXPECT_NE(renamed, 0u);
    EXPECT_NE(renamed, held);

    // Named so again, it is a new destination, so a panel sets it afresh.
    device.rename(kDeviceName);
    wait_for_the_rename_look();
    const MIDIEndpointRef back = find_destination(kDeviceName);
    EXPECT_NE(back, 0u);
    EXPECT_NE(back, held);
    EXPECT_EQ(offline_of(held), 1);
    EXPECT_EQ(offline_of(back), 0);
}

TEST_F(Backend, ConnectsToTheDestinationItSendsToAndAddressesEventsToItAlone) {
    SequencerTestClient receiver("receiver");
    const int first_port = receiver.add_port(kWritable);
    const int second_port = receiver.add_port(kWritable);
    const int first = address_of(receiver.id(), first_port);
    const int second = address_of(receiver.id(), second_port);
    const int output = receiver.address_named("BrixMidi", "Output port");
    ASSERT_GE(output, 0);
    // A listener of the output port, as a MIDI monitor would be.
    SequencerTestClient listener("listener");
    ASSERT_TRUE(listener.connect_from(listener.add_port(kWritable), output));

    std::vector<MIDIEndpointRef> destinations;
    const ItemCount count = MIDIGetNumberOfDestinations();
    for (ItemCount i = 0; i < count; ++i) {
        if (name_of(MIDIGetDestination(i)) == "receiver") destinations.push_back(MIDIGetDestination(i));
    }
    ASSERT_EQ(destinations.size(), 2u);
    EXPECT_TRUE(receiver.senders_to(first).empty()) << "connected before anything was sent";

    ASSERT_EQ(send(destinations[0], kUp), kMIDIStatusOK);
    ASSERT_EQ(send(destinations[0], kDown), kMIDIStatusOK);
    EXPECT_EQ(receiver.senders_to(first), std::vector<int>{output}) << "one connection, kept";
    ASSERT_EQ(send(destinations[1], kRingOn), kMIDIStatusOK);
    EXPECT_TRUE(receiver.senders_to(first).empty()) << "the connection to the old destination stayed";
    EXPECT_EQ(receiver.senders_to(second), std::vector<int>{output});

    EXPECT_EQ(receiver.take_messages(), (std::vector<Bytes>{kUp, kDown, kRingOn}));
    EXPECT_TRUE(listener.take_messages().empty()) << "events went to every subscriber of the output port";
}

// Sends that the kernel refuses: the destination reads offline and the next
// count shows whether its port is still a destination, under a new reference.
struct RefusalCase {
    const char* name;
    std::function<void(SequencerTestClient& receiver, int port)> before_sending;
    std::function<void(SequencerTestClient& receiver)> after_refusal;
    bool still_listed;
};

const RefusalCase kRefusalCases[] = {
    {"port takes no more connections",
     [](SequencerTestClient& receiver, int port) { receiver.set_port_caps(port, SND_SEQ_PORT_CAP_WRITE); }, nullptr,
     false},
    {"port gone, its end not read yet", [](SequencerTestClient& receiver, int port) { receiver.delete_port(port); },
     nullptr, false},
    {"receiver's queue full", [](SequencerTestClient& receiver, int) { receiver.set_input_pool(4); },
     [](SequencerTestClient& receiver) { receiver.take_messages(); }, true},
};

TEST_F(Backend, ARefusedSendTakesTheDestinationOffline) {
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.name);
        SequencerTestClient receiver("receiver");
        const int port = receiver.add_port(kWritable);
        const MIDIEndpointRef destination = find_destination("receiver");
        ASSERT_NE(destination, 0u);
        c.before_sending(receiver, port);

        int accepted = 0;
        while (accepted < 100 && send(destination, kUp) == kMIDIStatusOK) ++accepted;
        ASSERT_LT(accepted, 100) << "the kernel refused nothing";
        EXPECT_EQ(offline_of(destination), 1);
        EXPECT_NE(send(destination, kUp), kMIDIStatusOK);
        if (c.after_refusal) c.after_refusal(receiver);

        const MIDIEndpointRef again = find_destination("receiver");
        if (!c.still_listed) {
            EXPECT_EQ(again, 0u);
            continue;
        }
        ASSERT_NE(again, 0u);
        EXPECT_NE(again, destination);
        EXPECT_EQ(offline_of(again), 0);
        EXPECT_EQ(send(again, kRingOn), kMIDIStatusOK);
        EXPECT_EQ(receiver.take_messages(), std::vector<Bytes>{kRingOn});
    }
}

TEST_F(Backend, FindsTheDeviceBehindFiveHundredDestinations) {
    std::vector<std::unique_ptr<SequencerTestClient>> crowd;
    for (int c = 0; c < 50; ++c) {
        crowd.push_back(std::make_unique<SequencerTestClient>("crowd " + std::to_string(c)));
        for (int p = 0; p < 10; ++p) crowd.back()->add_port(kWritable);
    }
    EmulatorProcess emulator;
    const ItemCount count = MIDIGetNumberOfDestinations();
    ASSERT_GE(count, 502u);
    ItemCount index = count;
    for (ItemCount i = 0; i < count && index == count; ++i) {
        if (name_of(MIDIGetDestination(i)) == kDeviceName) index = i;
    }
    ASSERT_LT(index, count) << "the device is not listed";
    EXPECT_GE(index, 501u) << "the crowd's 500 ports come first";
    ASSERT_EQ(send(MIDIGetDestination(index), kUp), kMIDIStatusOK);
    EXPECT_EQ(emulator.next_line(), "level 1 ring off");
}

TEST_F(Backend, AnnouncementsWakeTheDescriptorUntilTheyAreRead) {
    const auto ready = [](int fd, int wait_ms) {
        pollfd wake{fd, POLLIN, 0};
        return poll(&wake, 1, wait_ms) == 1;
    };
    const int wake = platform::midi_wake_descriptor();
    ASSERT_GE(wake, 0);
    EXPECT_EQ(platform::midi_wake_descriptor(), wake);
    MIDIGetNumberOfDestinations();
    EXPECT_FALSE(ready(wake, 0)) << "ready with nothing announced";

    SequencerTestClient newcomer("newcomer");
    newcomer.add_port(kWritable);
    EXPECT_TRUE(ready(wake, kPatienceMs)) << "a new port did not wake it";
    EXPECT_NE(find_destination("newcomer"), 0u);
    EXPECT_FALSE(ready(wake, 0)) << "still ready after the count";
}

// An outsider can send events of the announcement types straight to the
// port that receives the announcements, and a storm of real port changes
// can outrun any reader: either overflows the queue, and neither may take a
// destination offline whose port stayed.
struct FloodCase {
    const char* name;
    std::function<void(int announcements, int device)> flood;
};

TEST_F(Backend, AnOverflowTakesNoLiveDestinationOffline) {
    SequencerTestClient outsider("outsider");
    const int outsider_port = outsider.add_port(SND_SEQ_PORT_CAP_READ);
    const FloodCase cases[] = {
        {"an outsider's fake announcements",
         [&](int announcements, int device) {
             int refused = 0;
             for (int i = 0; i < 2 * kAlsaMidiInputPool; ++i) {
                 if (outsider.send_event(outsider_port, announcements, SND_SEQ_EVENT_PORT_EXIT, device) != 0) ++refused;
             }
             EXPECT_GT(refused, 0) << "the queue never filled";
             EXPECT_NE(outsider.send_event(outsider_port, announcements, SND_SEQ_EVENT_CONTROLLER), 0)
                 << "other event types reach the queue";
         }},
        {"a storm of real port changes",
         [&](int, int) {
             for (int i = 0; i < kAlsaMidiInputPool; ++i) outsider.delete_port(outsider.add_port(kWritable));
         }},
    };
    for (const FloodCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorProcess emulator;
        const MIDIEndpointRef device = find_destination(kDeviceName);
        ASSERT_NE(device, 0u);
        ASSERT_EQ(send(device, kRingOn), kMIDIStatusOK);
        EXPECT_EQ(emulator.next_line(), "level 0 ring on");

        c.flood(outsider.address_named("BrixMidi", "Announcements"), emulator.address());
        EXPECT_EQ(offline_of(device), 0);
        EXPECT_EQ(find_destination(kDeviceName), device);
        ASSERT_EQ(send(device, kRingOff), kMIDIStatusOK);
        EXPECT_EQ(emulator.next_line(), "level 0 ring off");
    }
}

TEST_F(Backend, AReplugWhoseAnnouncementsOverflowedIsStillANewDestination) {
    SequencerTestClient receiver("receiver");
    const int port = receiver.add_port(kWritable);
    const MIDIEndpointRef old_destination = find_destination("receiver");
    ASSERT_NE(old_destination, 0u);
    ASSERT_EQ(send(old_destination, kUp), kMIDIStatusOK);
    receiver.delete_port(port);
    ASSERT_EQ(receiver.add_port(kWritable, port), port);
    // The end of the port is queued; the storm overflows the queue, which
    // the kernel then clears.
    SequencerTestClient storm("storm");
    for (int i = 0; i < kAlsaMidiInputPool; ++i) storm.delete_port(storm.add_port(kWritable));

    EXPECT_EQ(offline_of(old_destination), 1);
    const MIDIEndpointRef new_destination = find_destination("receiver");
    EXPECT_NE(new_destination, old_destination);
    EXPECT_EQ(offline_of(new_destination), 0);
}

// The panel's dialog in a window of the in-memory window system, its slider
// and checkbox in place, opened on this backend; none when it did not open.
std::unique_ptr<MainDialog> open_panel() {
    memory::window_reset();
    const platform::ScreenRef screen = memory::make_screen({{0, 0}, {960, 800}}, {{0, 0}, {960, 778}});
    const platform::ViewRef host = memory::window_content_view(memory::make_window({{0, 0}, {368, 136}}, screen));
    test_support::answer_with_thunks(host);
    memory::make_view(host, memory::ControlKind::slider, MainDialog::mix_tag);
    memory::make_view(host, memory::ControlKind::checkbox, MainDialog::ring_tag);
    auto panel = std::make_unique<MainDialog>();
    panel->host = host;
    return panel->open() ? std::move(panel) : nullptr;
}

// The panel's own discovery, on the in-memory window system and this
// backend: a resynchronisation that the kernel refuses part way is sent again
// in full at the next tick, and only then.
TEST(PanelOnTheSequencer, ARefusedResynchronisationIsSentAgainAtTheNextTick) {
    if (!sequencer_present()) GTEST_SKIP() << "needs /dev/snd/seq: runs in the VM";
    SequencerTestClient device(kDeviceName);
    device.set_input_pool(8);  // before the port: a resize drops what is queued
    device.add_port(kWritable);
    const std::unique_ptr<MainDialog> panel = open_panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_LT(device.take_messages().size(), 33u) << "the device's queue took the whole resynchronisation";

    device.set_input_pool(200);
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval), 1);
    std::vector<Bytes> resync(32, kDown);
    resync.push_back(kRingOn);  // the defaults: level 0, ring on
    EXPECT_EQ(device.take_messages(), resync);
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval), 1);
    EXPECT_TRUE(device.take_messages().empty()) << "resynchronised again with nothing refused";
}

// A receiver that never takes what is queued for it: every resynchronisation
// after the first is refused at once, and the panel tries less and less
// often, telling why, until the receiver takes messages again.
TEST(PanelOnTheSequencer, AReceiverThatTakesNothingIsTriedLessOftenUntilItDoes) {
    if (!sequencer_present()) GTEST_SKIP() << "needs /dev/snd/seq: runs in the VM";
    SequencerTestClient device(kDeviceName);
    device.set_input_pool(8);
    device.add_port(kWritable);
    const std::unique_ptr<MainDialog> panel = open_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->status().state(), DeviceStatus::State::refusing);

    // Tried at ticks 1, 3, 7 and 15 of the next 16, each refused.
    memory::advance_clock(MainDialog::poll_interval * 16);
    EXPECT_EQ(panel->status().state(), DeviceStatus::State::refusing);
    EXPECT_EQ(panel->refusals(), 4);
    EXPECT_EQ(panel->ticks_to_retry(), 6);  // of the 7 after the try at tick 15

    device.set_input_pool(200);  // drops the 8 queued from the first try
    // The first read after the refusals reports the overflow (ENOSPC), no event.
    EXPECT_TRUE(device.take_messages().empty());
    memory::advance_clock(MainDialog::poll_interval * 8);
    std::vector<Bytes> resync(32, kDown);
    resync.push_back(kRingOn);
    EXPECT_EQ(device.take_messages(), resync);
    EXPECT_EQ(panel->status().state(), DeviceStatus::State::connected);
}

// A client that made its writable port under another name and then took the
// device's name: the panel's first tick past the rename look finds it and
// resynchronises it; renamed away, the next tick lets it go.
TEST(PanelOnTheSequencer, AClientRenamedToTheDeviceIsFoundAtTheNextTick) {
    if (!sequencer_present()) GTEST_SKIP() << "needs /dev/snd/seq: runs in the VM";
    SequencerTestClient device("Not the device yet");
    device.add_port(kWritable);
    const std::unique_ptr<MainDialog> panel = open_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->link().destination, 0u);

    device.rename(kDeviceName);
    wait_for_the_rename_look();
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval), 1);
    ASSERT_NE(panel->link().destination, 0u) << "not found at the first tick after the rename";
    std::vector<Bytes> resync(32, kDown);
    resync.push_back(kRingOn);
    EXPECT_EQ(device.take_messages(), resync);

    device.rename("Not the device any more");
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval), 1);
    EXPECT_EQ(panel->link().destination, 0u) << "still held at the first tick after renaming away";
}

// Packet lists as laid out in memory: numPackets, then packets back to back,
// each 4-byte aligned after its data.
struct PacketListCase {
    const char* name;
    std::uint32_t packet_count;
    std::vector<Bytes> packets;
    std::vector<Bytes> received;
};

Bytes system_exclusive(std::size_t length) {
    Bytes bytes(length, 0x55);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

// The second packet starts at byte 20; its data at 30, so 242 bytes end the
// list exactly.
const PacketListCase kPacketListCases[] = {
    {"one message", 1, {{0xB0, 0x0C, 0x01}}, {{0xB0, 0x0C, 0x01}}},
    {"messages in one packet",
     1,
     {{0xB0, 0x0C, 0x00, 0xB0, 0x0C, 0x01, 0xB0, 0x0C, 0x03}},
     {{0xB0, 0x0C, 0x00}, {0xB0, 0x0C, 0x01}, {0xB0, 0x0C, 0x03}}},
    {"running status in a packet", 1, {{0xB0, 0x0C, 0x00, 0x0C, 0x01}}, {{0xB0, 0x0C, 0x00}, {0xB0, 0x0C, 0x01}}},
    {"packets back to back", 2, {{0xB0, 0x0C, 0x01}, {0x90, 0x40, 0x7F}}, {{0xB0, 0x0C, 0x01}, {0x90, 0x40, 0x7F}}},
    {"no packets", 0, {{0xB0, 0x0C, 0x01}}, {}},
    {"system exclusive", 1, {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}}, {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}}},
    {"packet ending at the list's last byte",
     2,
     {{0xB0, 0x0C, 0x01}, system_exclusive(242)},
     {{0xB0, 0x0C, 0x01}, system_exclusive(242)}},
    {"packet reaching past the list", 2, {{0xB0, 0x0C, 0x01}, system_exclusive(243)}, {{0xB0, 0x0C, 0x01}}},
    {"more packets counted than fit", 0xFFFF'FFFFu, {{0xB0, 0x0C, 0x01}}, {{0xB0, 0x0C, 0x01}}},
};

class Sending : public Backend, public testing::WithParamInterface<PacketListCase> {
protected:
    // The list ends where an unreadable page begins: reading past
    // sizeof(MIDIPacketList) crashes the test.
    void SetUp() override {
        Backend::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        page_size_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        pages_ = mmap(nullptr, 2 * page_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(pages_, MAP_FAILED);
        ASSERT_EQ(mprotect(static_cast<char*>(pages_) + page_size_, page_size_, PROT_NONE), 0);
    }
    void TearDown() override {
        if (pages_ != nullptr && pages_ != MAP_FAILED) munmap(pages_, 2 * page_size_);
        Backend::TearDown();
    }

    const MIDIPacketList* guarded_list(const PacketListCase& c) {
        auto* bytes = static_cast<unsigned char*>(pages_) + page_size_ - sizeof(MIDIPacketList);
        std::memset(bytes, 0, sizeof(MIDIPacketList));
        std::memcpy(bytes, &c.packet_count, sizeof c.packet_count);
        std::size_t offset = offsetof(MIDIPacketList, packet);
        for (const Bytes& data : c.packets) {
            const auto length = static_cast<std::uint16_t>(data.size());
            std::memcpy(bytes + offset + offsetof(MIDIPacket, length), &length, sizeof length);
            const std::size_t start = offset + offsetof(MIDIPacket, data);
            const std::size_t room = sizeof(MIDIPacketList) - std::min(start, sizeof(MIDIPacketList));
            std::memcpy(bytes + start, data.data(), std::min(data.size(), room));
            offset = (start + data.size() + 3) & ~std::size_t{3};
        }
        return reinterpret_cast<const MIDIPacketList*>(bytes);
    }

    std::size_t page_size_ = 0;
    void* pages_ = nullptr;
};

TEST_P(Sending, DeliversEachWholePacketWithinTheList) {
    const PacketListCase& c = GetParam();
    SequencerTestClient receiver("receiver");
    receiver.add_port(kWritable);
    const MIDIEndpointRef destination = find_destination("receiver");
    ASSERT_NE(destination, 0u);

    EXPECT_EQ(MIDISend(port_, destination, guarded_list(c)), kMIDIStatusOK);
    EXPECT_EQ(receiver.take_messages(), c.received);
}

std::string case_name(const testing::TestParamInfo<PacketListCase>& param_info) {
    std::string name = param_info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(PacketLists, Sending, testing::ValuesIn(kPacketListCases), case_name);

// Where there is no sequencer: the client and its port are made (their
// handle opens once the sequencer is there), every other call answers none
// and leaves its out values alone, and however often the panel polls,
// nothing is printed and nothing allocated.
TEST(NoSequencer, EveryOperationAnswersNoneQuietly) {
    if (sequencer_present()) GTEST_SKIP() << "this machine has /dev/snd/seq";
    std::fflush(stderr);
    std::fflush(stdout);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    const int saved_stderr = dup(2);
    const int saved_stdout = dup(1);
    dup2(fileno(captured), 2);
    dup2(fileno(captured), 1);

    constexpr std::uint32_t kUntouched = 0x5EED;
    MIDIClientRef client = 0;
    MIDIPortRef port = 0;
    const OSStatus created = MIDIClientCreate("BrixMidi", nullptr, nullptr, &client);
    const OSStatus port_created = MIDIOutputPortCreate(client, "Output port", &port);
    const MIDIPacketList list = one_message({0xB0, 0x0C, 0x01});
    ItemCount counts = 0;
    MIDIEndpointRef destinations = 0;
    OSStatus sent = kMIDIStatusOK;
    const std::size_t before = g_allocations;
    for (int tick = 0; tick < 3; ++tick) {
        counts += MIDIGetNumberOfDestinations();
        destinations |= MIDIGetDestination(0);
        sent = MIDISend(port, 0, &list);
    }
    const std::size_t allocations = g_allocations - before;
    std::int32_t offline = static_cast<std::int32_t>(kUntouched);
    const OSStatus offline_status = MIDIObjectGetIntegerProperty(0, kMIDIPropertyOffline, &offline);
    std::int32_t client_offline = static_cast<std::int32_t>(kUntouched);
    const OSStatus client_offline_status = MIDIObjectGetIntegerProperty(client, kMIDIPropertyOffline, &client_offline);
    StringRef name = nullptr;
    const OSStatus name_status = MIDIObjectGetStringProperty(0, kMIDIPropertyName, &name);
    const OSStatus disposed = MIDIClientDispose(client);

    std::fflush(stderr);
    std::fflush(stdout);
    dup2(saved_stderr, 2);
    dup2(saved_stdout, 1);
    close(saved_stderr);
    close(saved_stdout);
    std::fseek(captured, 0, SEEK_END);
    const long printed = std::ftell(captured);
    std::fclose(captured);

    EXPECT_EQ(created, kMIDIStatusOK);
    EXPECT_NE(client, 0u);
    EXPECT_EQ(port_created, kMIDIStatusOK);
    EXPECT_NE(port, 0u);
    EXPECT_EQ(counts, 0u);
    EXPECT_EQ(destinations, 0u);
    EXPECT_NE(sent, kMIDIStatusOK);
    if (RIFFTAP_COUNTS_ALLOCATIONS) {
        EXPECT_EQ(allocations, 0u) << "allocations in three polls";
    }
    EXPECT_NE(offline_status, kMIDIStatusOK);
    EXPECT_EQ(offline, static_cast<std::int32_t>(kUntouched));
    // The panel reads an offline client as no sequencer.
    EXPECT_EQ(client_offline_status, kMIDIStatusOK);
    EXPECT_EQ(client_offline, 1);
    EXPECT_NE(name_status, kMIDIStatusOK);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(disposed, kMIDIStatusOK);
    EXPECT_EQ(printed, 0) << "bytes printed by the MIDI services";
}

// A client made while the sequencer cannot be opened, kept as the panel
// keeps it: the count after the sequencer becomes available finds the
// destinations, and sends reach them.
void expect_found_once_opened(MIDIClientRef client, MIDIPortRef port) {
    SequencerTestClient receiver("receiver");
    receiver.add_port(kWritable);
    const MIDIEndpointRef destination = find_destination("receiver");
    ASSERT_NE(destination, 0u) << "not found at the first count";
    std::int32_t client_offline = 1;
    EXPECT_EQ(MIDIObjectGetIntegerProperty(client, kMIDIPropertyOffline, &client_offline), kMIDIStatusOK);
    EXPECT_EQ(client_offline, 0) << "the client still reads as having no sequencer";
    const MIDIPacketList list = one_message(kRingOn);
    EXPECT_EQ(MIDISend(port, destination, &list), kMIDIStatusOK);
    EXPECT_EQ(receiver.take_messages(), std::vector<Bytes>{kRingOn});
    MIDIClientDispose(client);
}

// Runs in the VM before the sound modules load; $RIFFTAP_LOAD_SEQUENCER loads them.
TEST(LateSequencer, FoundAtTheFirstCountAfterTheModuleLoads) {
    const char* load = std::getenv("RIFFTAP_LOAD_SEQUENCER");
    if (load == nullptr || sequencer_present()) GTEST_SKIP() << "runs in the VM, before the sequencer loads";
    MIDIClientRef client = 0;
    MIDIPortRef port = 0;
    ASSERT_EQ(MIDIClientCreate("BrixMidi", nullptr, nullptr, &client), kMIDIStatusOK);
    ASSERT_EQ(MIDIOutputPortCreate(client, "Output port", &port), kMIDIStatusOK);
    const int wake = platform::midi_wake_descriptor();
    ASSERT_GE(wake, 0);
    EXPECT_EQ(MIDIGetNumberOfDestinations(), 0u);

    ASSERT_EQ(std::system(load), 0) << load;
    ASSERT_TRUE(sequencer_present());
    expect_found_once_opened(client, port);
}

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

TEST(LateSequencer, FoundAtTheFirstCountAfterAClientSlotFrees) {
    if (!sequencer_present()) GTEST_SKIP() << "needs /dev/snd/seq: runs in the VM";
    snd_lib_error_set_handler(ignore_alsa_error);
    std::vector<snd_seq_t*> fillers;
    for (snd_seq_t* seq = nullptr;
         fillers.size() < 256 && snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) >= 0;) {
        fillers.push_back(seq);
    }
    snd_lib_error_set_handler(nullptr);
    ASSERT_LT(fillers.size(), 256u) << "the kernel never ran out of client slots";
    MIDIClientRef client = 0;
    MIDIPortRef port = 0;
    ASSERT_EQ(MIDIClientCreate("BrixMidi", nullptr, nullptr, &client), kMIDIStatusOK);
    ASSERT_EQ(MIDIOutputPortCreate(client, "Output port", &port), kMIDIStatusOK);
    EXPECT_EQ(MIDIGetNumberOfDestinations(), 0u);

    // Two slots: one for the backend, one for the receiver.
    for (int i = 0; i < 2; ++i) {
        snd_seq_close(fillers.back());
        fillers.pop_back();
    }
    expect_found_once_opened(client, port);
    for (snd_seq_t* seq : fillers) snd_seq_close(seq);
}

}  // namespace
