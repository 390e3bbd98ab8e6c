/*
 * Builds a unit's two keys, or keeps the in-class defaults "mix" and "ring" when the id is empty
 * or too long.
 */
#include "device/unit_keys.h"

#include <cstdio>
#include <cstring>

UnitKeys::UnitKeys(std::string_view id) {
    if (id.empty() || id.size() > id_limit) return;
    char escaped[platform::percent_escaped_capacity(id_limit)] = {};
    platform::percent_escape(id, escaped, sizeof escaped);
    const int length = std::snprintf(mix_, sizeof mix_, "%s%s", section_prefix, escaped);
    section_length_ = static_cast<std::size_t>(length);
    // Copies the section without a NUL; the suffix printed next terminates it.
    std::memcpy(ring_, mix_, section_length_);
    std::snprintf(mix_ + section_length_, sizeof mix_ - section_length_, "/mix");
    std::snprintf(ring_ + section_length_, sizeof ring_ - section_length_, "/ring");
}
