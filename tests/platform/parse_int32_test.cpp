/*
 * Runs a table of texts through `parse_int32` and compares each result with an optional, which is
 * empty where the text must be refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/parse_int32.h"

namespace {

struct Case {
    const char* name;
    // A view carries its length, so a row can hold a NUL: "1", NUL, "2" is three characters and
    // must not be read as 1.
    std::string_view text;
    std::optional<std::int32_t> value;
};

// Refusal needs a value outside the numbers, since 0 and -1 are valid results.
constexpr std::optional<std::int32_t> none;

// The edges of the range and the near misses a hand-edited file holds.
const Case cases[] = {
    {"zero", "0", 0},
    {"minus", "-7", -7},
    {"leading zeros", "007", 7},
    {"largest", "2147483647", 2147483647},
    {"smallest", "-2147483648", -2147483647 - 1},
    {"beyond the largest", "2147483648", none},
    {"beyond 32 bits, which a wrapping conversion reads as 705032704", "5000000000", none},
    {"below the smallest", "-2147483649", none},
    {"empty", "", none},
    {"leading space", " 12", none},
    {"trailing newline", "12\n", none},
    {"plus", "+12", none},
    {"sign only", "-", none},
    {"two signs", "--1", none},
    {"trailing letters", "12abc", none},
    {"fraction", "1.5", none},
    {"hexadecimal", "0x10", none},
    {"two numbers", "1 2", none},
    {"embedded nul",
     std::string_view("1\0"
                      "2",
                      3),
     none},
    {"Arabic-Indic digits", "\u0661\u0662", none},
};

TEST(ParseInt32, ReadsOnlyWholeSigned32BitDecimalNumbers) {
    // A failed row is reported by its name and the loop goes on to the rest.
    for (const Case& c : cases) EXPECT_EQ(platform::parse_int32(c.text), c.value) << c.name;
}

}  // namespace
