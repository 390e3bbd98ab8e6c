// A destination name of arbitrary bytes through the Mac Roman copy: the copy
// never touches a byte outside its 64-byte buffer, leaves the buffer all zero
// when it fails, and succeeds with a NUL-terminated copy otherwise.
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/platform_string.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StringRef name = platform::string_create_utf8(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t guard = 16;
    std::array<char, guard + 64 + guard> memory{};
    memory.fill('\x5A');
    char* buffer = memory.data() + guard;

    const bool converted = platform::string_get_mac_roman(name, buffer, 64);
    for (std::size_t i = 0; i < guard; ++i) {
        FUZZ_CHECK(memory[i] == '\x5A');
        FUZZ_CHECK(memory[guard + 64 + i] == '\x5A');
    }
    const std::size_t length = strnlen(buffer, 64);
    FUZZ_CHECK(length < 64);
    if (!converted) {
        FUZZ_CHECK(length == 0);
    } else {
        // Mac Roman takes one byte per character, so a copy is never longer
        // than its UTF-8, and ASCII names come through unchanged.
        FUZZ_CHECK(length <= size);
        FUZZ_CHECK(std::memchr(data, 0, size) == nullptr);
        bool ascii = true;
        for (std::size_t i = 0; i < size; ++i) ascii = ascii && data[i] < 0x80;
        if (ascii) FUZZ_CHECK(length == size && std::memcmp(buffer, data, size) == 0);
    }
    for (std::size_t i = length; i < 64; ++i) FUZZ_CHECK(buffer[i] == '\0');
    platform::string_release(name);
    return 0;
}
