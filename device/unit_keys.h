#pragma once

#include <cstddef>
#include <string_view>

#include "platform/settings_key.h"

// Where one unit's level and ring are kept (framework/settings_store.h):
// [General]'s "mix" and "ring", or the unit's own section, named
// "unit." and the unit's id with every byte outside A-Z a-z 0-9 _ - .
// written as %XX: "unit.RTP0002/mix". Whatever bytes an id holds, its keys
// follow the key rules (platform/settings_key.h), and the escape reads back
// as the id, so two ids never share a section.
class UnitKeys {
public:
    static constexpr char section_prefix[] = "unit.";
    static constexpr std::size_t id_limit = 63;  // bytes, as a unit id
    // The longest key, "unit.<63 bytes escaped>/ring", and its NUL.
    static constexpr std::size_t capacity =
        sizeof section_prefix - 1 + platform::percent_escaped_capacity(id_limit) - 1 + sizeof "/ring";

    // [General]'s keys.
    UnitKeys() = default;
    // The keys in the section of the unit `id` (1 to 63 bytes); [General]'s
    // for an empty id or a longer one, which no unit has.
    explicit UnitKeys(std::string_view id);

    const char* mix() const { return mix_; }
    const char* ring() const { return ring_; }
    // The section's name, "" for [General].
    std::string_view section() const { return {mix_, section_length_}; }
    bool in_general() const { return section_length_ == 0; }

    bool operator==(const UnitKeys& other) const { return section() == other.section(); }
    bool operator!=(const UnitKeys& other) const { return !(*this == other); }

private:
    char mix_[capacity] = "mix";
    char ring_[capacity] = "ring";
    std::size_t section_length_ = 0;
};
