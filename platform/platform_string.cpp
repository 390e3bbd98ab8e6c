#include "platform/platform_string.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <new>

struct PlatformStringObject {
    std::size_t length = 0;
    char* text = nullptr;        // `length` bytes and a NUL
    std::size_t references = 1;  // main thread only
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
    std::memset(buffer, 0, buffer_size);
    if (string == nullptr) return false;
    const std::size_t length = string->length;
    // A NUL inside the name would make a longer name compare equal to a shorter one.
    if (std::memchr(string->text, '\0', length) != nullptr) return false;

    // Mac Roman's lower half is ASCII, so ASCII needs no converter.
    if (is_ascii(string->text, length)) {
        if (length + 1 > buffer_size) return false;
        std::memcpy(buffer, string->text, length);
        return true;
    }

    const iconv_t converter = mac_roman_converter();
    // NOLINTNEXTLINE(performance-no-int-to-ptr): (iconv_t)-1 is how iconv_open reports failure
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = string->text;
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

}  // namespace platform
