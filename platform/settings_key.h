#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The rules of a preferences key (window_services.h) and the escape that puts
// any text into one, shared by every backend and the core, so that what one
// accepts the others accept: bytes outside A-Z a-z 0-9 _ - . written as %XX
// in upper-case hex, as QSettings escapes a section's name.
namespace platform {

// The room percent_escape needs for `length` bytes, its NUL included.
constexpr std::size_t percent_escaped_capacity(std::size_t length) { return 3 * length + 1; }

// Whether `c` stands for itself in an escaped text.
constexpr bool is_plain_key_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// Writes `bytes` escaped and NUL-terminated into `out` (`capacity` bytes) and
// answers its length; when it does not fit, writes "" and answers 0.
std::size_t percent_escape(std::string_view bytes, char* out, std::size_t capacity);

// The bytes an escaped text stands for: each %XX (either case) is its byte,
// every other byte itself, so a text that was never escaped reads as it is.
std::string percent_unescape(std::string_view text);

// Whether `key` is a name ("mix") or a section and a name joined by one '/'
// ("unit.RTP0002/mix"): names of plain bytes, sections of plain bytes and
// %XX escapes, never "General". Empty parts are not keys.
bool is_settings_key(std::string_view key);

}  // namespace platform
