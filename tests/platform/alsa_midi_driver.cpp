// The MIDI contract's driver for the ALSA sequencer: each device is a
// sequencer client of the driver's own, named as the device, with one
// writable port; unplugging deletes the port and replugging makes it again at
// the same number, so the destination comes back at the same address.
#include <alsa/asoundlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/midi_services_driver.h"

namespace contract {
namespace {

constexpr unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

class SequencerDevice {
public:
    explicit SequencerDevice(const char* name) {
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
            seq_ = nullptr;
            return;
        }
        snd_seq_set_client_name(seq_, name);
        snd_midi_event_new(256, &decoder_);
        snd_midi_event_no_status(decoder_, 1);
        plug();
    }
    ~SequencerDevice() {
        if (decoder_ != nullptr) snd_midi_event_free(decoder_);
        if (seq_ != nullptr) snd_seq_close(seq_);
    }
    SequencerDevice(const SequencerDevice&) = delete;
    SequencerDevice& operator=(const SequencerDevice&) = delete;
    SequencerDevice(SequencerDevice&&) = delete;
    SequencerDevice& operator=(SequencerDevice&&) = delete;

    // Makes the port, at its earlier number after the first time.
    void plug() {
        if (seq_ == nullptr) return;
        snd_seq_port_info_t* info = nullptr;
        snd_seq_port_info_alloca(&info);
        snd_seq_port_info_set_name(info, "MIDI 1");
        snd_seq_port_info_set_capability(info, writable);
        snd_seq_port_info_set_type(info, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE);
        if (port_ >= 0) {
            snd_seq_port_info_set_port(info, port_);
            snd_seq_port_info_set_port_specified(info, 1);
        }
        if (snd_seq_create_port(seq_, info) == 0) port_ = snd_seq_port_info_get_port(info);
    }

    void unplug() {
        if (seq_ != nullptr && port_ >= 0) snd_seq_delete_simple_port(seq_, port_);
    }

    // Events sent directly are queued to this client while MIDISend runs, so
    // everything sent before the call is here.
    std::vector<std::string> take_received() {
        std::vector<std::string> received;
        snd_seq_event_t* event = nullptr;
        while (seq_ != nullptr && snd_seq_event_input(seq_, &event) >= 0) {
            unsigned char bytes[256];
            const long length = snd_midi_event_decode(decoder_, bytes, sizeof bytes, event);
            std::string text;
            for (long i = 0; i < length; ++i) {
                char byte[4];
                std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", bytes[i]);
                text += byte;
            }
            if (!text.empty()) received.push_back(text);
        }
        return received;
    }

private:
    snd_seq_t* seq_ = nullptr;
    snd_midi_event_t* decoder_ = nullptr;
    int port_ = -1;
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

    void unplug(Device device) override { at(device).unplug(); }
    void replug(Device device) override { at(device).plug(); }
    std::vector<std::string> take_received(Device device) override { return at(device).take_received(); }

private:
    SequencerDevice& at(Device device) { return *devices_.at(static_cast<std::size_t>(device)); }

    std::vector<std::unique_ptr<SequencerDevice>> devices_;
};

}  // namespace

std::unique_ptr<MidiDriver> make_midi_driver() { return std::make_unique<AlsaMidiDriver>(); }

}  // namespace contract
