/*
 * Drives a USB gadget through its configfs attribute, finds its sound card's rawmidi device
 * through /proc/asound, and cuts the byte stream read there into MIDI messages. The splitter takes
 * one byte at a time and keeps its state between calls, so a message may be spread over several
 * reads. Channel and system common messages gather in message_, system exclusive in exclusive_,
 * and both leave through deliver.
 */
#include "tests/support/gadget_midi.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace gadget_midi {
namespace {

// The text must go out in a single write, as an attribute takes each write as a whole value; a
// short write or a failed close counts as failure.
bool write_attribute(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const auto length = std::strlen(text);
    const bool written = write(fd, text, length) == static_cast<ssize_t>(length);
    return close(fd) == 0 && written;
}

// Data bytes that follow a status byte.
std::size_t data_bytes(unsigned char status) {
    switch (status & 0xF0) {
        case 0xC0:
        case 0xD0: return 1;
        case 0xF0: return status == 0xF1 || status == 0xF3 ? 1 : status == 0xF2 ? 2 : 0;
        default: return 2;
    }
}

}  // namespace

bool plug(const char* udc_file, const char* controller) { return write_attribute(udc_file, controller); }

bool unplug(const char* udc_file) { return write_attribute(udc_file, "\n"); }

std::string rawmidi_path(const char* card_id) {
    std::array<char, 64> target{};
    const std::string link = std::string("/proc/asound/") + card_id;
    // readlink adds no terminator: the zeroed array, filled to at most one byte less than its
    // size, supplies it. A target "card0" then gives "/dev/snd/midiC0D0".
    const ssize_t length = readlink(link.c_str(), target.data(), target.size() - 1);
    if (length <= 4 || std::strncmp(target.data(), "card", 4) != 0) return "";
    return std::string("/dev/snd/midiC") + (target.data() + 4) + "D0";
}

int open_rawmidi(const char* card_id) {
    const std::string path = rawmidi_path(card_id);
    return path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

void MessageSplitter::feed(unsigned char byte) {
    if (byte >= 0xF8) {  // real time: a message of its own, anywhere
        deliver(&byte, 1);
        return;
    }
    if (in_exclusive_) {
        if (byte < 0x80 && exclusive_length_ < exclusive_.size()) {
            exclusive_[exclusive_length_++] = byte;
            return;
        }
        // F7 belongs to the message it ends. Another status byte also ends it, but is then handled
        // below as the start of its own message.
        if (byte == 0xF7 && exclusive_length_ < exclusive_.size()) exclusive_[exclusive_length_++] = byte;
        deliver(exclusive_.data(), exclusive_length_);
        in_exclusive_ = false;
        if (byte < 0x80 || byte == 0xF7) return;
    }
    if (byte == 0xF0) {
        running_status_ = 0;
        in_exclusive_ = true;
        exclusive_[0] = byte;
        exclusive_length_ = 1;
        return;
    }
    if (byte >= 0x80) {
        begin(byte);
        return;
    }
    if (length_ == 0) {
        if (running_status_ == 0) {
            deliver(&byte, 1);
            return;
        }
        // Running status: after B0 0C 01, the bytes 0C 00 arrive with length_ at 0, so B0 is put
        // in front again and B0 0C 00 is delivered.
        begin(running_status_);
    }
    message_[length_++] = byte;
    if (length_ == expected_) complete();
}

void MessageSplitter::begin(unsigned char status) {
    if (length_ > 0) deliver(message_.data(), length_);  // cut short by this status
    message_[0] = status;
    length_ = 1;
    expected_ = 1 + data_bytes(status);
    // System common messages cancel running status; channel messages set it.
    running_status_ = status < 0xF0 ? status : 0;
    // A status without data bytes, such as F6, is complete at once.
    if (length_ == expected_) complete();
}

void MessageSplitter::complete() {
    deliver(message_.data(), length_);
    length_ = 0;
}

void MessageSplitter::deliver(const unsigned char* bytes, std::size_t length) {
    ++count_;
    if (sink_) sink_(bytes, length);
}

}  // namespace gadget_midi
