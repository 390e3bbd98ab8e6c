// The key rules every preferences store shares, and the escape that puts a
// unit's id (any bytes) into a key or a file's line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/settings_key.h"

namespace {

using namespace std::string_literals;

std::string escaped(std::string_view bytes) {
    std::string out(platform::percent_escaped_capacity(bytes.size()), 'x');
    out.resize(platform::percent_escape(bytes, out.data(), out.size()));
    return out;
}

TEST(SettingsKey, EveryByteEscapesToKeyBytesAndReadsBack) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    const std::string text = escaped(all);
    EXPECT_EQ(text.size(), 3 * 256 - 2 * (26 + 26 + 10 + 3));
    for (const char c : text) EXPECT_TRUE(platform::is_plain_key_byte(c) || c == '%') << int(c);
    EXPECT_EQ(platform::percent_unescape(text), all);
    EXPECT_EQ(escaped("Az09_-."), "Az09_-.");
    EXPECT_EQ(escaped("[x]\n=%/"), "%5Bx%5D%0A%3D%25%2F");
    EXPECT_EQ(escaped("\xC3\xA9"), "%C3%A9");
}

TEST(SettingsKey, AnEscapeThatDoesNotFitWritesNothing) {
    char out[7] = "xxxxxx";
    EXPECT_EQ(platform::percent_escape("abc%", out, sizeof out), 6u);  // "abc%25" and its NUL: just fits
    EXPECT_STREQ(out, "abc%25");
    EXPECT_EQ(platform::percent_escape("abcd%", out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(platform::percent_escape("a", out, 0), 0u);
    EXPECT_EQ(platform::percent_escape("a", nullptr, 4), 0u);
}

// A text another program or a hand wrote: what is no escape stays itself.
TEST(SettingsKey, UnescapingKeepsWhatIsNoEscape) {
    const std::pair<std::string_view, std::string> cases[] = {
        {"RTP0002", "RTP0002"}, {"%4a%4A", "JJ"}, {"%", "%"},     {"%4", "%4"},
        {"%zz1", "%zz1"},       {"%%41", "%A"},   {"%00", "\0"s}, {"a b", "a b"},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(platform::percent_unescape(text), bytes) << text;
}

TEST(SettingsKey, KeysAreNamesOrASectionAndAName) {
    const std::pair<std::string_view, bool> cases[] = {
        {"mix", true},
        {"general_unit", true},
        {"unit.RTP0002/mix", true},
        {"unit.%5Bx%5D%0A/ring", true},
        {"", false},
        {"a b", false},
        {"mix=", false},
        {"[x]", false},
        {"/mix", false},
        {"unit/", false},
        {"a/b/c", false},
        {"General/mix", false},   // the main section's own name
        {"unit.%5b/mix", false},  // the escape is written in upper case
        {"unit.%5/mix", false},   // cut short
        {"unit.%/mix", false},
        {"unit.x/m%41", false},  // no escapes in a name
        {"unit.\xC3\xA9/mix", false},
    };
    for (const auto& [key, valid] : cases) EXPECT_EQ(platform::is_settings_key(key), valid) << key;
}

}  // namespace
