/*
 * Turns arbitrary bytes into the plain alphabet of a preferences key, reads such text back, and
 * checks whole keys. The escaper writes upper-case hex only and the section check insists on it,
 * while the unescaper takes either case. Nothing here keeps state between calls.
 */
#include "platform/settings_key.h"

#include <algorithm>

namespace platform {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool is_upper_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool is_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), is_plain_key_byte);
}

bool is_section(std::string_view section) {
    if (section.empty() || section == "General") return false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        if (is_plain_key_byte(section[i])) continue;
        // "a%2F" passes; "a%2" ends too early and "a%2f" has a lower-case digit, so both are
        // refused.
        if (section[i] != '%' || i + 2 >= section.size() || !is_upper_hex(section[i + 1]) ||
            !is_upper_hex(section[i + 2])) {
            return false;
        }
        i += 2;
    }
    return true;
}

}  // namespace

std::size_t percent_escape(std::string_view bytes, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return 0;
    std::size_t length = 0;
    for (const char c : bytes) {
        const std::size_t need = is_plain_key_byte(c) ? 1 : 3;
        // Keeps one byte back for the NUL: a lone '/' needs 3, so a capacity of 4 holds it and 3
        // does not.
        if (length + need >= capacity) {
            out[0] = '\0';
            return 0;
        }
        if (need == 1) {
            out[length++] = c;
            continue;
        }
        // A plain char may be signed, and a negative value would index outside hex_digits.
        const auto byte = static_cast<unsigned char>(c);
        out[length++] = '%';
        out[length++] = hex_digits[byte >> 4];
        out[length++] = hex_digits[byte & 0x0F];
    }
    out[length] = '\0';
    return length;
}

std::string percent_unescape(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it stays as text, so "5%" reads back as "5%".
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

bool is_settings_key(std::string_view key) {
    const std::size_t slash = key.find('/');
    if (slash == std::string_view::npos) return is_name(key);
    // Splits at the first '/': "a/b/c" leaves the name "b/c", refused because '/' is not a plain
    // byte.
    return is_section(key.substr(0, slash)) && is_name(key.substr(slash + 1));
}

}  // namespace platform
