// The MIDI contract's driver for the in-memory MIDI system: devices are its
// destinations, and what reached one is what the system delivered to it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/memory_midi.h"
#include "tests/platform/midi_services_driver.h"

namespace contract {
namespace {

class MemoryMidiDriver final : public MidiDriver {
public:
    MemoryMidiDriver() { memory::midi_reset(); }

    std::string unavailable() const override { return {}; }

    Device plug(const char* name) override {
        devices_.push_back({name, {memory::midi_add_destination(name)}});
        return static_cast<Device>(devices_.size() - 1);
    }

    void unplug(Device device) override { memory::midi_remove_destination(at(device).destinations.back()); }

    void replug(Device device) override {
        at(device).destinations.push_back(memory::midi_add_destination(at(device).name));
    }

    std::vector<std::string> take_received(Device device) override {
        std::vector<std::string> received;
        const std::vector<memory::SentPacketList>& sent = memory::midi_sent();
        const std::vector<std::string> texts = memory::midi_sent_messages();  // one per send, in the same order
        for (; taken_ < sent.size(); ++taken_) {
            if (!sent[taken_].delivered) continue;
            for (const MIDIEndpointRef destination : at(device).destinations) {
                if (sent[taken_].destination == destination) received.push_back(texts[taken_]);
            }
        }
        return received;
    }

private:
    struct Plugged {
        std::string name;
        std::vector<MIDIEndpointRef> destinations;  // one per appearance, the current last
    };

    Plugged& at(Device device) { return devices_.at(static_cast<std::size_t>(device)); }

    std::vector<Plugged> devices_;
    std::size_t taken_ = 0;
};

}  // namespace

std::unique_ptr<MidiDriver> make_midi_driver() { return std::make_unique<MemoryMidiDriver>(); }

}  // namespace contract
