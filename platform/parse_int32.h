#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The whole signed 32-bit number `text` spells in decimal: an optional minus,
// then ASCII digits, nothing before or after ("12", "-7", "007"). None for
// anything else: "", " 12", "+12", "12abc", "1.5", "0x10", "5000000000".
// Every backend's preferences store reads a stored value through this one
// rule, so what one accepts the others accept.
std::optional<std::int32_t> parse_int32(std::string_view text);

}  // namespace platform
