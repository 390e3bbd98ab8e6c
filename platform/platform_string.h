#pragma once

#include <cstddef>

// An immutable text object handed across the platform boundary: a MIDI
// destination's name, a bundle information value. It holds UTF-8 and is
// released by whoever received it; a holder that hands out the same text
// again and again retains it instead of copying it. Shared by every backend, so a string made
// by one backend (the MIDI system) can be released and converted by another.

struct PlatformStringObject;
using StringRef = PlatformStringObject*;

namespace platform {

// A new string holding a copy of `length` bytes of UTF-8 at `text`, and its
// Mac Roman form when that fits 63 bytes, so that string_get_mac_roman into a
// buffer of up to 64 bytes is a copy; the caller releases it. Never none for
// a non-null `text`, short of memory. Main thread only (the converter is
// shared).
StringRef string_create_utf8(const char* text, std::size_t length);

// The same string with one more reference, for another holder to release;
// allocates nothing. None answers none.
StringRef string_retain(StringRef string);

// Drops one reference; the last one frees the string. None does nothing.
void string_release(StringRef string);

// The string's UTF-8 bytes, NUL-terminated, valid until the string is
// released; "" for none.
const char* string_utf8(StringRef string);

// Copies the string into `buffer` as a NUL-terminated Mac Roman string.
// Fails, answering false, when the string is none, is not valid UTF-8, holds a
// NUL or a character that Mac Roman lacks, or needs more than
// `buffer_size` - 1 bytes. On failure the buffer is left all zero. Allocates
// nothing; main thread only. Copies the form kept at creation (a few
// nanoseconds) unless the name converts to more than 63 bytes, which is
// converted again for each call with a buffer larger than 64 bytes.
bool string_get_mac_roman(StringRef string, char* buffer, std::size_t buffer_size);

}  // namespace platform
