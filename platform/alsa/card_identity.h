#pragma once

#include <cstddef>
#include <string_view>

// Bytes a unit id's text holds, its NUL included: at most 63 of text.
inline constexpr std::size_t kUnitTextCapacity = 64;

// What the system tells of the physical unit behind a sound card:
//  - serial: the USB serial number, the `serial` of the USB device whose
//    interface the card belongs to (sysfs: class/sound/card<N>/device is the
//    interface, its parent the device);
//  - port_path: the USB port path as the card's long name gives it
//    (/proc/asound/cards: "Velmorant RiffTap Pro at usb-0000:00:14.0-1.2,
//    full speed" gives "usb-0000:00:14.0-1.2").
// Each is "" when the card has none (not a USB card, no serial number, a
// file missing or unreadable); both are unit texts (copy_unit_text).
struct CardIdentity {
    char serial[kUnitTextCapacity]{};
    char port_path[kUnitTextCapacity]{};
};

// Reads the identity of card `card` (0 and up) from `sys_root`/class/sound
// and `proc_root`/asound/cards ("/sys" and "/proc" on a running system).
// Costs one readlink(2) and an open, a few reads and a close of each of the
// two files; allocates nothing.
CardIdentity read_card_identity(int card, const char* sys_root = "/sys", const char* proc_root = "/proc");

// The port path in a card's long name: from the "usb-" of its last
// " at usb-" up to the next ',' (or the end, less trailing blanks); empty
// when there is none or nothing follows "usb-".
std::string_view port_path_in_long_name(std::string_view long_name);

// Copies `text` into `out` (`capacity` bytes, at least 1) as a unit id's
// text: valid UTF-8 without control characters, so that it can go into
// settings, a terminal and D-Bus as it is. Each byte of an invalid UTF-8
// sequence and each control character (C0, DEL, C1) becomes '?'; the text
// is cut at a character boundary to fit `capacity` - 1 bytes and ends in a
// NUL. Returns the bytes written before the NUL.
std::size_t copy_unit_text(std::string_view text, char* out, std::size_t capacity);
