#include "platform/platform_string.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <new>

// Room for the Mac Roman form kept with each string: the core's name buffer.
constexpr std::size_t kMacRomanRoom = 64;

// What converting the text to Mac Roman gave when the string was made.
enum class MacRoman : unsigned char {
    kept,      // `mac_roman` holds it, zero-filled after `mac_roman_length` bytes
    too_long,  // it converts but needs more than kMacRomanRoom - 1 bytes
    fails,     // not valid UTF-8, a NUL, or a character Mac Roman lacks
};

struct PlatformStringObject {
    std::size_t length = 0;
    char* text = nullptr;        // `length` bytes and a NUL
    std::size_t references = 1;  // main thread only
    MacRoman mac_roman_form = MacRoman::fails;
    std::size_t mac_roman_length = 0;  // 0 to kMacRomanRoom - 1
    char mac_roman[kMacRomanRoom] = {};
};

namespace platform {
namespace {

// One converter for the process, opened on first use; the conversions run on
// the main thread only. (iconv_t)-1 when the C library lacks Mac Roman.
iconv_t mac_roman_converter() {
    static const iconv_t converter = iconv_open("MACINTOSH", "UTF-8");
    return converter;
}

bool is_ascii(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    }
    return true;
}

// Converts `length` bytes of UTF-8 at `text` into `buffer` as a
// NUL-terminated Mac Roman string of at most `buffer_size` - 1 bytes; false,
// with the buffer all zero, when it does not convert or fit.
bool convert_to_mac_roman(char* text, std::size_t length, char* buffer, std::size_t buffer_size) {
    std::memset(buffer, 0, buffer_size);
    // A NUL inside the name would make a longer name compare equal to a shorter one.
    if (std::memchr(text, '\0', length) != nullptr) return false;

    // Mac Roman's lower half is ASCII, so ASCII needs no converter.
    if (is_ascii(text, length)) {
        if (length + 1 > buffer_size) return false;
        std::memcpy(buffer, text, length);
        return true;
    }

    const iconv_t converter = mac_roman_converter();
    // NOLINTNEXTLINE(performance-no-int-to-ptr): (iconv_t)-1 is how iconv_open reports failure
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = text;
    std::size_t in_left = length;
    char* out = buffer;
    std::size_t out_left = buffer_size - 1;  // room for the NUL
    const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
    if (result == static_cast<std::size_t>(-1) || in_left != 0) {
        std::memset(buffer, 0, buffer_size);
        return false;
    }
    // Mac Roman has no shift states, but a stateful flush keeps the contract honest.
    if (iconv(converter, nullptr, nullptr, &out, &out_left) == static_cast<std::size_t>(-1)) {
        std::memset(buffer, 0, buffer_size);
        return false;
    }
    return true;
}

// Whether a conversion that did not fit kMacRomanRoom bytes would fit a
// larger buffer: an error other than "no room" means it never converts.
MacRoman classify_failure(char* text, std::size_t length) {
    if (std::memchr(text, '\0', length) != nullptr) return MacRoman::fails;
    if (is_ascii(text, length)) return MacRoman::too_long;
    // Each UTF-8 sequence gives at most one Mac Roman byte, so `length` + 1 is room enough.
    char* room = new (std::nothrow) char[length + 1];
    if (room == nullptr) return MacRoman::too_long;  // decided at each copy instead
    const bool converts = convert_to_mac_roman(text, length, room, length + 1);
    delete[] room;
    return converts ? MacRoman::too_long : MacRoman::fails;
}

void keep_mac_roman(PlatformStringObject& string) {
    if (convert_to_mac_roman(string.text, string.length, string.mac_roman, kMacRomanRoom)) {
        string.mac_roman_form = MacRoman::kept;
        string.mac_roman_length = std::strlen(string.mac_roman);
        return;
    }
    string.mac_roman_form = classify_failure(string.text, string.length);
}

}  // namespace

StringRef string_create_utf8(const char* text, std::size_t length) {
    if (text == nullptr) return nullptr;
    auto* string = new (std::nothrow) PlatformStringObject{length, new (std::nothrow) char[length + 1]};
    if (string == nullptr) return nullptr;
    if (string->text == nullptr) {
        delete string;
        return nullptr;
    }
    std::memcpy(string->text, text, length);
    string->text[length] = '\0';
    keep_mac_roman(*string);
    return string;
}

StringRef string_retain(StringRef string) {
    if (string != nullptr) ++string->references;
    return string;
}

void string_release(StringRef string) {
    if (string == nullptr || --string->references > 0) return;
    delete[] string->text;
    delete string;
}

const char* string_utf8(StringRef string) { return string == nullptr ? "" : string->text; }

bool string_get_mac_roman(StringRef string, char* buffer, std::size_t buffer_size) {
    if (buffer == nullptr || buffer_size == 0) return false;
    if (string == nullptr || string->mac_roman_form == MacRoman::fails) {
        std::memset(buffer, 0, buffer_size);
        return false;
    }
    if (string->mac_roman_form == MacRoman::too_long) {
        return convert_to_mac_roman(string->text, string->length, buffer, buffer_size);
    }
    const std::size_t length = string->mac_roman_length;
    if (length + 1 > buffer_size) {
        std::memset(buffer, 0, buffer_size);
        return false;
    }
    std::memcpy(buffer, string->mac_roman, length);
    std::memset(buffer + length, 0, buffer_size - length);
    return true;
}

}  // namespace platform
