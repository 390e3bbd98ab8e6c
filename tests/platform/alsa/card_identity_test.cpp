// What a card's serial number and port path are read as, from a sysfs and a
// /proc of the test's own in a temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/alsa/card_identity.h"

namespace {

namespace fs = std::filesystem;

// Runs copy_unit_text into a buffer prefilled with 'x' and returns just the text it reports. The
// prefill makes a missing terminator visible: inside the buffer, the byte at the returned length
// would still be 'x'. The capacity must be at least 1, to leave room for that terminator.
std::string unit_text(std::string_view text, std::size_t capacity = kUnitTextCapacity) {
    std::string out(capacity, 'x');
    const std::size_t length = copy_unit_text(text, out.data(), capacity);
    EXPECT_EQ(out[length], '\0');
    out.resize(length);
    return out;
}

TEST(UnitText, KeepsPrintableUTF8AndReplacesTheRestByteByByte) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // The longest text that fits the default capacity. Adding a two-byte character to 62 letters
    // would make 64 bytes, so the whole character is dropped and 62 remain, rather than half of it
    // being kept.
    const std::string sixty_three(63, 'a');
    const Case cases[] = {
        {"plain", "RTP0001", "RTP0001"},
        {"two-, three- and four-byte characters", "S\xC3\xA9rie \xE2\x82\xAC \xF0\x9F\x8E\xB8",
         "S\xC3\xA9rie \xE2\x82\xAC \xF0\x9F\x8E\xB8"},
        {"a terminal's escape and a line break", "A\x1B[2J\nB", "A?[2J?B"},
        {"DEL and a C1 control (NEL)",
         "A\x7F"
         "B\xC2\x85"
         "C",
         "A?B?C"},
        {"the first character past C1 stays", "\xC2\xA0", "\xC2\xA0"},
        {"a stray continuation byte and a byte never in UTF-8",
         "A\x80"
         "B\xFF",
         "A?B?"},
        {"an overlong slash", "\xC0\xAF", "??"},
        {"a surrogate half", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"a character cut short at the end", "AB\xE2\x82", "AB??"},
        {"63 bytes fit", sixty_three, sixty_three},
        {"the 64th byte is cut", sixty_three + "b", sixty_three},
        {"a character that would cross the limit goes whole", std::string(62, 'a') + "\xC3\xA9", std::string(62, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unit_text(c.text), c.expected);
    }
    // The capacity counts the terminator: 1 leaves room for no text at all, and 4 for three
    // characters.
    EXPECT_EQ(unit_text("RTP0001", 1), "");
    EXPECT_EQ(unit_text("RTP0001", 4), "RTP");
}

// The last " at usb-" counts, since a device's own name may contain one too. The path keeps its
// "usb-" prefix and ends before the comma or the trailing spaces. A bare "usb-" with nothing
// behind it gives an empty path, as does an address such as "at 0xf7f10000".
TEST(PortPath, IsTheUSBPathInTheLongName) {
    struct Case {
        std::string_view long_name;
        std::string_view expected;
    };
    const Case cases[] = {
        {"Velmorant RiffTap Pro at usb-dummy_hcd.1-1, high speed", "usb-dummy_hcd.1-1"},
        {"Velmorant RiffTap Pro at usb-0000:00:14.0-1.2.4, full speed", "usb-0000:00:14.0-1.2.4"},
        {"Studio at home at usb-0000:00:14.0-3, full speed", "usb-0000:00:14.0-3"},
        {"A device named at usb-fake at usb-0000:00:14.0-2, full speed", "usb-0000:00:14.0-2"},
        {"Velmorant RiffTap Pro at usb-0000:00:14.0-1  ", "usb-0000:00:14.0-1"},
        {"MIDI Gadget", ""},
        {"HDA Intel PCH at 0xf7f10000 irq 32", ""},
        {"Broken at usb-, full speed", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(port_path_in_long_name(c.long_name), c.expected) << c.long_name;
}

// A sysfs and a /proc of the test's own: cards under sys/class/sound, each a
// link to its device somewhere under sys/devices, and proc/asound/cards.
class CardFiles : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "card_identity.XXXXXX").string();
        // mkdtemp writes the folder's final name over the X's in place, so the pattern has to be a
        // writable string, and root_ is taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "sys/class/sound");
        fs::create_directories(root_ / "proc/asound");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Card `card` whose device is at `device` (under sys/devices), its parent
    // holding `serial` unless it is null.
    void add_card(int card, const std::string& device, const char* serial) {
        const fs::path device_path = root_ / "sys/devices" / device;
        fs::create_directories(device_path);
        // For "usb2/2-1/2-1:1.0" the serial is written to "usb2/2-1/serial": the card's device is
        // the USB interface, and the number belongs to the USB device above it.
        if (serial != nullptr) write(device_path.parent_path() / "serial", serial);
        const fs::path card_path = root_ / "sys/class/sound" / ("card" + std::to_string(card));
        fs::create_directories(card_path);
        // The serial file lies beside the link's target, not under the card's folder, so it is
        // reached only by following this link.
        fs::create_symlink(device_path, card_path / "device");
    }

    // Adds no newline of its own, and the folder must already exist, because ofstream creates only
    // the file.
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream file(path);
        file << text;
    }

    CardIdentity read(int card) const {
        return read_card_identity(card, (root_ / "sys").c_str(), (root_ / "proc").c_str());
    }

    fs::path root_;
};

// Cards 1 and 11 share a leading digit and have their controllers swapped, so matching a card
// number by prefix would return the wrong port path. The newline that ends each serial file must
// not appear in the result.
TEST_F(CardFiles, ReadsTheSerialNumberOfTheUSBDeviceAndThePortPathOfTheListedCard) {
    add_card(1, "platform/dummy_hcd.1/usb2/2-1/2-1:1.0", "RTP0001\n");
    add_card(11, "platform/dummy_hcd.0/usb1/1-1/1-1:1.0", "RTP0011\n");
    write(root_ / "proc/asound/cards",
          " 0 [RiffTapGadget  ]: MIDI Gadget - f_midi\n"
          "                      MIDI Gadget\n"
          " 1 [Pro            ]: USB-Audio - Velmorant RiffTap Pro\n"
          "                      Velmorant RiffTap Pro at usb-dummy_hcd.1-1, high speed\n"
          "11 [Pro_1          ]: USB-Audio - Velmorant RiffTap Pro\n"
          "                      Velmorant RiffTap Pro at usb-dummy_hcd.0-1, high speed\n");

    const CardIdentity first = read(1);
    EXPECT_STREQ(first.serial, "RTP0001");
    EXPECT_STREQ(first.port_path, "usb-dummy_hcd.1-1");
    const CardIdentity eleventh = read(11);
    EXPECT_STREQ(eleventh.serial, "RTP0011");
    EXPECT_STREQ(eleventh.port_path, "usb-dummy_hcd.0-1");
    // Card 2 is in neither tree, which gives empty strings.
    const CardIdentity unlisted = read(2);
    EXPECT_STREQ(unlisted.serial, "");
    EXPECT_STREQ(unlisted.port_path, "");
}

TEST_F(CardFiles, SerialNumbersThatAreNotTheUnitsOwnAreNone) {
    struct Case {
        const char* what;
        const char* device;
        // Null writes no file at all, while "\n" writes one holding an empty line.
        const char* serial;
        const char* expected;
    };
    // Must outlive the table, which keeps only a pointer to its characters.
    const std::string long_serial(80, 'S');
    const Case cases[] = {
        {"a device without a serial number", "pci0000:00/usb1/1-2/1-2:1.0", nullptr, ""},
        {"an empty serial number", "pci0000:00/usb1/1-3/1-3:1.0", "\n", ""},
        // Its parent is a hub, whose serial is the controller's name.
        {"a card of a USB device itself, not of its interface", "pci0000:00/usb1/1-4", "0000:00:14.0\n", ""},
        {"a card that is not USB", "pci0000:00/0000:00:1f.3", "ignored\n", ""},
        {"a serial number longer than a unit id", "pci0000:00/usb1/1-5/1-5:1.0", long_serial.c_str(),
         "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS"},
        {"control characters in it", "pci0000:00/usb1/1-6/1-6:1.0", "RTP\x1B[0m1\n", "RTP?[0m1"},
    };
    // The cases share one root, so each takes a new card number; creating a second "device" link
    // in the same card folder would throw.
    int card = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        add_card(card, c.device, c.serial);
        EXPECT_STREQ(read(card).serial, c.expected);
        ++card;
    }
    // A card with no device at all (a virtual one) and no listing.
    fs::create_directories(root_ / "sys/class/sound/card20");
    // This test never writes proc/asound/cards, so the port path is also read with the listing
    // absent.
    const CardIdentity bare = read(20);
    EXPECT_STREQ(bare.serial, "");
    EXPECT_STREQ(bare.port_path, "");
    EXPECT_STREQ(read(-1).serial, "");
}

}  // namespace
