#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// MIDI messages as the in-memory MIDI system shows them: "B0 0C 01".
using Messages = std::vector<std::string>;

// `count` copies of each message, in order: {{"B0 0C 00", 32}, {"B0 0C 03", 1}}.
inline Messages repeated(std::initializer_list<std::pair<const char*, int>> runs) {
    Messages messages;
    for (const auto& [message, count] : runs) messages.insert(messages.end(), static_cast<std::size_t>(count), message);
    return messages;
}

}  // namespace test_support
