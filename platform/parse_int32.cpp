/*
 * Lets std::from_chars read the digits, then refuses the result unless it used up the whole text
 * without error, which rules out trailing characters and overflow.
 */
#include "platform/parse_int32.h"

#include <charconv>
#include <system_error>

namespace platform {

std::optional<std::int32_t> parse_int32(std::string_view text) {
    std::int32_t value = 0;
    const char* last = text.data() + text.size();
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): from_chars takes the end too
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace platform
