/*
 * Checks the conversion of UTF-8 strings to Mac Roman in a buffer the caller supplies. A
 * conversion either fits whole with its closing NUL or fails, and in both cases the rest of the
 * buffer must be zeros. A table of names runs against a 64-byte buffer with guard bytes; two
 * further tests cover null strings, tiny buffers and buffers above 64 bytes. Each string created
 * is released at the end of its test or loop pass.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/platform_string.h"

namespace {

struct MacRomanCase {
    // Becomes part of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // A std::string, so that a row can carry a NUL inside its text; the size is passed on with the
    // data.
    std::string utf8;
    bool converts;
    std::string mac_roman;  // expected buffer contents before the NUL
};

class MacRomanCopy : public testing::TestWithParam<MacRomanCase> {};

TEST_P(MacRomanCopy, FillsTheZeroedBufferOrFails) {
    const auto& c = GetParam();
    StringRef string = platform::string_create_utf8(c.utf8.data(), c.utf8.size());
    std::array<char, 66> guarded{};  // 64-byte buffer between two guard bytes
    guarded.front() = guarded.back() = '\x5A';
    char* buffer = guarded.data() + 1;

    EXPECT_EQ(platform::string_get_mac_roman(string, buffer, 64), c.converts);
    // A failed conversion is expected to leave nothing, so all 64 bytes are then checked for zero
    // and a half-written name would show.
    const std::string expected = c.converts ? c.mac_roman : std::string();
    EXPECT_EQ(std::string(buffer, expected.size()), expected);
    for (std::size_t i = expected.size(); i < 64; ++i) ASSERT_EQ(buffer[i], '\0') << "byte " << i;
    EXPECT_EQ(guarded.front(), '\x5A');
    EXPECT_EQ(guarded.back(), '\x5A');
    platform::string_release(string);
}

// The limit counts converted bytes, not UTF-8 bytes. 62 letters and an accented one take 64 bytes
// in UTF-8 but 63 in Mac Roman, which with the NUL just fills the buffer; one letter more fails.
// The embedded_nul row gives its length, 23, because a plain literal would end at the NUL after 21
// characters.
INSTANTIATE_TEST_SUITE_P(
    Names, MacRomanCopy,
    testing::Values(MacRomanCase{"ascii", "Velmorant RiffTap Pro", true, "Velmorant RiffTap Pro"},
                    MacRomanCase{"empty", "", true, ""}, MacRomanCase{"accented", "Caf\xC3\xA9", true, "Caf\x8E"},
                    MacRomanCase{"trade_mark", "RiffTap\xE2\x84\xA2", true, "RiffTap\xAA"},
                    MacRomanCase{"ascii_63_bytes_fit", std::string(63, 'a'), true, std::string(63, 'a')},
                    MacRomanCase{"ascii_64_bytes_too_long", std::string(64, 'a'), false, ""},
                    MacRomanCase{"accented_63_bytes_fit", std::string(62, 'a') + "\xC3\xA9", true,
                                 std::string(62, 'a') + "\x8E"},
                    MacRomanCase{"accented_64_bytes_too_long", std::string(63, 'a') + "\xC3\xA9", false, ""},
                    MacRomanCase{"not_in_mac_roman", "Synth \xE2\x82\xAC\xE2\x98\x83", false, ""},
                    MacRomanCase{"cjk", "\xE6\x97\xA5\xE6\x9C\xAC", false, ""},
                    MacRomanCase{"invalid_utf8", "Bad \xFF\xFE name", false, ""},
                    MacRomanCase{"truncated_utf8", "Caf\xC3", false, ""},
                    MacRomanCase{"embedded_nul", std::string("Velmorant RiffTap Pro\0x", 23), false, ""}),
    [](const testing::TestParamInfo<MacRomanCase>& param_info) { return std::string(param_info.param.name); });

TEST(PlatformString, NoneAndTinyBuffersFail) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Even without a string the buffer is cleared: the four x's must turn into NULs.
    EXPECT_FALSE(platform::string_get_mac_roman(nullptr, buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
    StringRef string = platform::string_create_utf8("abc", 3);
    EXPECT_FALSE(platform::string_get_mac_roman(string, buffer, 0));
    // "abc" needs four bytes with its NUL, so three fail and four succeed.
    EXPECT_FALSE(platform::string_get_mac_roman(string, buffer, 3));
    EXPECT_TRUE(platform::string_get_mac_roman(string, buffer, 4));
    EXPECT_STREQ(platform::string_utf8(string), "abc");
    EXPECT_STREQ(platform::string_utf8(nullptr), "");
    platform::string_release(string);
    platform::string_release(nullptr);
}

// The form kept with a string covers the core's 64-byte buffer; a larger
// buffer still takes a longer name, and a name that never converts fails in
// every size.
TEST(PlatformString, BuffersLargerThanTheKeptFormConvertInFull) {
    struct Case {
        const char* name;
        std::string utf8;
        bool converts;
        std::string mac_roman;
    };
    const Case cases[] = {
        {"ascii", std::string(80, 'a'), true, std::string(80, 'a')},
        {"accented", std::string(79, 'a') + "\xC3\xA9", true, std::string(79, 'a') + "\x8E"},
        {"not in Mac Roman", std::string(79, 'a') + "\xE2\x98\x83", false, ""},
        {"embedded NUL", std::string(70, 'a') + std::string(1, '\0') + "b", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StringRef string = platform::string_create_utf8(c.utf8.data(), c.utf8.size());
        std::array<char, 100> buffer{};
        // Filling with x proves that the zeros checked below were written by the call.
        buffer.fill('x');
        EXPECT_EQ(platform::string_get_mac_roman(string, buffer.data(), buffer.size()), c.converts);
        EXPECT_EQ(std::string(buffer.data()), c.mac_roman);
        for (std::size_t i = c.mac_roman.size(); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\0') << "byte " << i;
        // The same string must still fail at 64 bytes after a larger buffer took it: the first two
        // rows convert to 80 bytes, the others never convert.
        EXPECT_FALSE(platform::string_get_mac_roman(string, buffer.data(), 64));
        platform::string_release(string);
    }
}

}  // namespace
