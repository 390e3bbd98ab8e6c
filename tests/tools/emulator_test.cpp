// rifftap-emulator on the kernel's sequencer, driven by clients of the
// test's own as the panel drives it: the device's protocol, its options, its
// replug and whom it takes messages from. Runs in the VM (tests/vm/run_vm.sh);
// without a sequencer every case is skipped (guest/emulator_no_sequencer.sh
// tries the emulator there).
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/emulator_process.h"
#include "tests/support/sequencer_test_client.h"

namespace {

using test_support::Bytes;
using test_support::EmulatorProcess;
using test_support::SequencerTestClient;

constexpr unsigned kReadable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
const Bytes kDown{0xB0, 0x0C, 0x00};
const Bytes kUp{0xB0, 0x0C, 0x01};
const Bytes kRingOff{0xB0, 0x0C, 0x02};
const Bytes kRingOn{0xB0, 0x0C, 0x03};

class Emulator : public testing::Test {
protected:
    void SetUp() override {
        if (access("/dev/snd/seq", F_OK) != 0) GTEST_SKIP() << "needs /dev/snd/seq: runs in the VM";
    }
};

// A client with a readable port connected to the emulator's, as the panel's
// output port is once it has sent.
class Controller {
public:
    explicit Controller(int emulator) : emulator_(emulator) { connect(); }

    void connect() { EXPECT_TRUE(client_.connect_to(port_, emulator_)); }
    void send(const Bytes& message) { EXPECT_EQ(client_.send_message(port_, emulator_, message), 0); }
    int address() const { return test_support::address_of(client_.id(), port_); }

private:
    SequencerTestClient client_{"controller"};
    int port_ = client_.add_port(kReadable);
    int emulator_;
};

// From level 0 ring off. Each case ends with a ring change, whose line shows
// the state the messages before it left.
struct ProtocolCase {
    const char* name;
    std::vector<Bytes> messages;
    std::vector<std::string> lines;
};

std::vector<Bytes> up_then_ring_on(int steps) {
    std::vector<Bytes> messages(static_cast<std::size_t>(steps), kUp);
    messages.push_back(kRingOn);
    return messages;
}

std::vector<std::string> levels_up_to(int top) {
    std::vector<std::string> lines;
    for (int level = 1; level <= top; ++level) lines.push_back("level " + std::to_string(level) + " ring off");
    lines.push_back("level " + std::to_string(top) + " ring on");
    return lines;
}

TEST_F(Emulator, PlaysTheDeviceProtocol) {
    const ProtocolCase cases[] = {
        {"level stays at 0 going down", {kDown, kRingOn}, {"level 0 ring on"}},
        {"level stops at 32 going up", up_then_ring_on(33), levels_up_to(32)},
        {"level steps down",
         {kUp, kUp, kDown, kRingOn},
         {"level 1 ring off", "level 2 ring off", "level 1 ring off", "level 1 ring on"}},
        {"ring off after on", {kRingOn, kRingOff}, {"level 0 ring on", "level 0 ring off"}},
        {"other channels, controllers, values and messages change nothing",
         {{0xB1, 0x0C, 0x01}, {0xB0, 0x0D, 0x01}, {0xB0, 0x0C, 0x04}, {0x90, 0x0C, 0x01}, kRingOn},
         {"level 0 ring on"}},
    };
    for (const ProtocolCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorProcess emulator;
        Controller controller(emulator.address());
        for (const Bytes& message : c.messages) controller.send(message);
        for (const std::string& line : c.lines) EXPECT_EQ(emulator.next_line(), line);
    }
}

TEST_F(Emulator, LogsRawMessagesExitsAfterSomeAndOnSignalsAndTakesAName) {
    {
        EmulatorProcess emulator({"--raw", "--exit-after", "2"});
        Controller controller(emulator.address());
        controller.send(kUp);
        controller.send({0xB0, 0x0D, 0x01});
        EXPECT_EQ(emulator.next_line(), "raw B0 0C 01");
        EXPECT_EQ(emulator.next_line(), "level 1 ring off");
        EXPECT_EQ(emulator.next_line(), "raw B0 0D 01");
        EXPECT_EQ(emulator.stop(0), 0) << "exits by itself after two messages";
    }
    SequencerTestClient observer("observer");
    for (int signal : {SIGINT, SIGTERM}) {
        EmulatorProcess emulator({"--name", "renamed"});
        EXPECT_EQ(observer.address_named("renamed", "renamed"), emulator.address()) << "client and port so named";
        EXPECT_EQ(emulator.stop(signal), 0) << strsignal(signal);
    }
}

// SIGUSR1 deletes the port and makes it again at the same address, as a
// device unplugged and plugged back: the connection ends with the old port,
// and the new one starts from level 0, ring off.
TEST_F(Emulator, AReplugIsANewPortAtTheSameAddressInItsFirstState) {
    EmulatorProcess emulator({"--raw"});
    Controller controller(emulator.address());
    controller.send(kRingOn);
    emulator.signal(SIGUSR1);
    EXPECT_EQ(emulator.next_line(), "raw B0 0C 03") << "what reached the old port comes before the replug";
    EXPECT_EQ(emulator.next_line(), "level 0 ring on");
    EXPECT_EQ(emulator.next_line(), "replugged");
    EXPECT_EQ(emulator.next_ready_address(), emulator.address());

    SequencerTestClient observer("observer");
    EXPECT_TRUE(observer.senders_to(emulator.address()).empty()) << "the connection outlived the port";
    controller.connect();
    controller.send(kUp);
    EXPECT_EQ(emulator.next_line(), "raw B0 0C 01");
    EXPECT_EQ(emulator.next_line(), "level 1 ring off") << "the replugged device starts from level 0, ring off";
    EXPECT_EQ(emulator.stop(), 0);
}

// Like the device's MIDI port, the emulator takes messages only from a
// client connected to its port. Each case sends a step up from another
// client, then the controller turns the ring on: the first line printed
// shows whether the step was taken.
TEST_F(Emulator, TakesMessagesOnlyFromConnectedClients) {
    struct ConnectionCase {
        const char* name;
        std::vector<std::string> options;
        bool connect;
        bool disconnect;
        bool taken;
    };
    const ConnectionCase cases[] = {
        {"connected sender", {}, true, false, true},
        {"unconnected sender", {}, false, false, false},
        {"sender that disconnected", {}, true, true, false},
        {"unconnected sender, --accept-unconnected", {"--accept-unconnected"}, false, false, true},
    };
    for (const ConnectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorProcess emulator(c.options);
        SequencerTestClient sender("sender");
        const int port = sender.add_port(kReadable);
        if (c.connect) {
            ASSERT_TRUE(sender.connect_to(port, emulator.address()));
        }
        if (c.disconnect) {
            ASSERT_TRUE(sender.disconnect_to(port, emulator.address()));
        }
        ASSERT_EQ(sender.send_message(port, emulator.address(), kUp), 0);
        Controller controller(emulator.address());
        controller.send(kRingOn);

        if (c.taken) {
            EXPECT_EQ(emulator.next_line(), "level 1 ring off");
            EXPECT_EQ(emulator.next_line(), "level 1 ring on");
        } else {
            EXPECT_EQ(emulator.next_line(), "level 0 ring on");
            EXPECT_EQ(emulator.next_error_line(), "rifftap-emulator: refused a message from " +
                                                      std::to_string(sender.id()) + ":" + std::to_string(port) +
                                                      ", which is not connected to the port");
        }
    }
}

}  // namespace
