#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

// The device's side of the USB MIDI gadget made in configfs: plugging it in
// and out, and reading what the host sends it. Shared by the end-to-end
// tests' reader and the plug-latency benchmark.
namespace gadget_midi {

// Writes `controller` (dummy_udc.0) to `udc_file`, the gadget's UDC attribute:
// the plug. The gadget's own sound card exists once this returns. False, with
// errno set, when the write failed.
bool plug(const char* udc_file, const char* controller);
// Writes a lone line break to `udc_file` (configfs takes no empty write): the
// unplug. False, with errno set, when the write failed.
bool unplug(const char* udc_file);

// The rawmidi device of the sound card whose id is `card_id`
// ("/dev/snd/midiC0D0"), or "" when there is no such card.
std::string rawmidi_path(const char* card_id);

// Opens that rawmidi device for non-blocking reads; -1 without the card. The
// card takes in what the host sends only while it is open, and the host needs
// about 0.45 s to enumerate the device, so opening it at once after `plug`
// misses nothing.
int open_rawmidi(const char* card_id);

// Splits the bytes the host writes into MIDI messages, as a receiver does:
// running status (which the host writes), real-time bytes anywhere, system
// exclusive up to 512 bytes (longer ones end cut short). A data byte with no
// status before it is a message of its own. Each message goes to the sink as
// it completes; a message cut short by a status byte goes as it is. Without
// a sink the messages are only counted.
class MessageSplitter {
public:
    using Sink = std::function<void(const unsigned char* bytes, std::size_t length)>;
    MessageSplitter() = default;
    explicit MessageSplitter(Sink sink) : sink_(std::move(sink)) {}

    void feed(unsigned char byte);
    void feed(const unsigned char* bytes, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) feed(bytes[i]);
    }
    // Messages given to the sink so far.
    long count() const { return count_; }

private:
    void begin(unsigned char status);
    void complete();
    void deliver(const unsigned char* bytes, std::size_t length);

    Sink sink_;
    unsigned char running_status_ = 0;  // 0: none
    std::array<unsigned char, 3> message_{};
    std::size_t length_ = 0;    // bytes of message_ received; 0: between messages
    std::size_t expected_ = 0;  // bytes of the whole message
    bool in_exclusive_ = false;
    std::array<unsigned char, 512> exclusive_{};
    std::size_t exclusive_length_ = 0;
    long count_ = 0;
};

}  // namespace gadget_midi
