#include "platform/alsa/card_identity.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Bytes kept of a line of /proc/asound/cards: a long name has at most 80.
constexpr std::size_t kLineCapacity = 256;

// The length of the valid UTF-8 character at the start of `text`, or 0 when
// it does not start with one (a stray continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF, cut short).
std::size_t utf8_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// C0, DEL and C1 (U+0080 to U+009F, C2 80 to C2 9F in UTF-8).
bool is_control(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (lead < 0x20 || lead == 0x7F) return true;
    return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

// The text of the file at `path`, up to `capacity` - 1 bytes, less a final
// line break, into `out`; false when it cannot be read.
bool read_small_file(const char* path, char* out, std::size_t capacity) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t length = 0;
    for (;;) {
        const ssize_t got = read(fd, out + length, capacity - 1 - length);
        if (got <= 0) break;
        length += static_cast<std::size_t>(got);
        if (length == capacity - 1) break;
    }
    close(fd);
    if (length > 0 && out[length - 1] == '\n') --length;
    out[length] = '\0';
    return true;
}

// Calls `handle(line)` for each line of the file at `path` (without its line
// break, cut to kLineCapacity bytes) until it returns true; false when the
// file cannot be read or no call returned true.
template <typename Handler>
bool find_line(const char* path, const Handler& handle) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::array<char, 1024> chunk{};
    std::array<char, kLineCapacity> line{};
    std::size_t length = 0;
    bool found = false;
    ssize_t got = 0;
    while (!found && (got = read(fd, chunk.data(), chunk.size())) > 0) {
        for (ssize_t i = 0; i < got && !found; ++i) {
            if (chunk[static_cast<std::size_t>(i)] != '\n') {
                if (length < line.size()) line[length++] = chunk[static_cast<std::size_t>(i)];
                continue;
            }
            found = handle(std::string_view(line.data(), length));
            length = 0;
        }
    }
    if (!found && length > 0) found = handle(std::string_view(line.data(), length));
    close(fd);
    return found;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Whether `line` is the first of card `card`'s two lines in /proc/asound/cards:
// " 1 [Pro            ]: USB-Audio - Velmorant RiffTap Pro".
bool is_card_line(std::string_view line, int card) {
    line = trimmed(line);
    int number = 0;
    std::size_t digits = 0;
    while (digits < line.size() && digits < 4 && line[digits] >= '0' && line[digits] <= '9') {
        number = number * 10 + (line[digits] - '0');
        ++digits;
    }
    return digits > 0 && number == card && line.substr(digits).starts_with(" [");
}

// The card's long name, the line after its first one, into `out`; false
// when the card is not listed.
bool read_long_name(int card, const char* proc_root, char* out, std::size_t capacity) {
    std::array<char, PATH_MAX> path{};
    std::snprintf(path.data(), path.size(), "%s/asound/cards", proc_root);
    bool next_is_long_name = false;
    return find_line(path.data(), [&](std::string_view line) {
        if (next_is_long_name) {
            const std::string_view name = trimmed(line).substr(0, capacity - 1);
            std::memcpy(out, name.data(), name.size());
            out[name.size()] = '\0';
            return true;
        }
        next_is_long_name = is_card_line(line, card);
        return false;
    });
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether `name` is a USB interface's, "BUS-PORT[.PORT...]:CONFIG.INTERFACE"
// ("2-1:1.0", "1-1.4.2:1.1"), as the kernel names them.
bool is_usb_interface_name(std::string_view name) {
    std::size_t i = 0;
    const auto number = [&] {
        const std::size_t start = i;
        while (i < name.size() && is_digit(name[i])) ++i;
        return i > start;
    };
    const auto take = [&](char c) {
        if (i >= name.size() || name[i] != c) return false;
        ++i;
        return true;
    };
    if (!number() || !take('-') || !number()) return false;
    while (i < name.size() && name[i] == '.') {
        ++i;
        if (!number()) return false;
    }
    return take(':') && number() && take('.') && number() && i == name.size();
}

// Whether the card's device is a USB interface (a USB device itself, whose
// parent is a hub with a serial of its own, is not; nor is a PCI device):
// the last part of where class/sound/card<N>/device leads.
bool belongs_to_usb_interface(const char* device_link) {
    std::array<char, PATH_MAX> target{};
    const ssize_t length = readlink(device_link, target.data(), target.size() - 1);
    if (length <= 0) return false;
    const std::string_view path(target.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return is_usb_interface_name(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::size_t copy_unit_text(std::string_view text, char* out, std::size_t capacity) {
    std::size_t written = 0;
    while (!text.empty()) {
        std::size_t length = utf8_length(text);
        const bool replaced = length == 0 || is_control(text.substr(0, length));
        if (length == 0) length = 1;
        const std::size_t output = replaced ? 1 : length;
        if (written + output > capacity - 1) break;
        if (replaced) {
            out[written] = '?';
        } else {
            std::memcpy(out + written, text.data(), length);
        }
        written += output;
        text.remove_prefix(length);
    }
    out[written] = '\0';
    return written;
}

std::string_view port_path_in_long_name(std::string_view long_name) {
    constexpr std::string_view kMarker = " at usb-";
    const std::size_t at = long_name.rfind(kMarker);
    if (at == std::string_view::npos) return {};
    std::string_view path = long_name.substr(at + kMarker.size() - 4);  // from "usb-"
    path = trimmed(path.substr(0, path.find(',')));
    return path.size() > 4 ? path : std::string_view{};
}

CardIdentity read_card_identity(int card, const char* sys_root, const char* proc_root) {
    CardIdentity identity;
    if (card < 0) return identity;
    std::array<char, PATH_MAX> path{};
    std::array<char, 256> text{};
    std::snprintf(path.data(), path.size(), "%s/class/sound/card%d/device", sys_root, card);
    if (belongs_to_usb_interface(path.data())) {
        std::snprintf(path.data(), path.size(), "%s/class/sound/card%d/device/../serial", sys_root, card);
        if (read_small_file(path.data(), text.data(), text.size())) {
            copy_unit_text(text.data(), identity.serial, sizeof identity.serial);
        }
    }
    if (read_long_name(card, proc_root, text.data(), text.size())) {
        copy_unit_text(port_path_in_long_name(text.data()), identity.port_path, sizeof identity.port_path);
    }
    return identity;
}
