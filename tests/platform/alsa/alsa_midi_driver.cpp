// The MIDI contract's driver for the ALSA sequencer: each device is a
// sequencer client of the driver's own, named as the device, with one
// writable port; unplugging deletes the port and replugging makes it again at
// the same number, so the destination comes back at the same address.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/midi_services_driver.h"
#include "tests/support/sequencer_test_client.h"

namespace contract {
namespace {

using test_support::SequencerTestClient;

struct SequencerDevice {
    explicit SequencerDevice(const char* name)
        : client(name), port(client.add_port(test_support::kWritable, -1, "MIDI 1")) {}

    SequencerTestClient client;
    int port;
};

class AlsaMidiDriver final : public MidiDriver {
public:
    std::string unavailable() const override {
        return access("/dev/snd/seq", F_OK) == 0 ? std::string() : "needs /dev/snd/seq: runs in the VM";
    }

    Device plug(const char* name) override {
        devices_.push_back(std::make_unique<SequencerDevice>(name));
        return static_cast<Device>(devices_.size() - 1);
    }

    void unplug(Device device) override { at(device).client.delete_port(at(device).port); }
    void replug(Device device) override {
        at(device).client.add_port(test_support::kWritable, at(device).port, "MIDI 1");
    }

    std::vector<std::string> take_received(Device device) override {
        std::vector<std::string> received;
        for (const test_support::Bytes& message : at(device).client.take_messages()) {
            std::string text;
            for (const unsigned char byte : message) {
                char hex[4];
                std::snprintf(hex, sizeof hex, text.empty() ? "%02X" : " %02X", byte);
                text += hex;
            }
            received.push_back(text);
        }
        return received;
    }

private:
    SequencerDevice& at(Device device) { return *devices_.at(static_cast<std::size_t>(device)); }

    std::vector<std::unique_ptr<SequencerDevice>> devices_;
};

}  // namespace

std::unique_ptr<MidiDriver> make_midi_driver() { return std::make_unique<AlsaMidiDriver>(); }

}  // namespace contract
