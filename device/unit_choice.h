#pragma once

#include <string_view>

#include "device/unit_keys.h"
#include "device/unit_list.h"

// Which of several units of the device the panel drives, and where each
// unit's values are kept, as the settings remember it: the unit last chosen
// ("unit") and the unit whose values [General] holds ("general_unit"), both
// written with a choice (framework/settings_store.h). Until a unit is
// chosen, nothing is written and every unit's values are [General]'s, as
// with one unit. Main thread only; allocates nothing.
class UnitChoice {
public:
    // Reads the remembered choice, the first time only: "unit", and
    // "general_unit" when a unit is chosen. An id that does not fit 63 bytes
    // reads as none.
    void load();
    bool loaded() const { return loaded_; }

    // The unit last chosen, "" when none.
    std::string_view chosen() const { return chosen_; }
    // The unit whose values [General] holds, "" until a unit is chosen.
    std::string_view general_unit() const { return general_unit_; }

    // The unit to drive among `units`, or -1 for none: the chosen one when
    // present; when it is absent the first unit, unless the chosen one has
    // been driven since it was chosen (in this run): then none, so that
    // while it is replugged the other units are left alone. With nothing
    // chosen, the first unit.
    int pick(const UnitList& units) const;
    // Tells the choice that the unit `id` is driven now.
    void driven(std::string_view id);

    // Remembers `id` (1 to 63 bytes) as the chosen unit and writes it. The
    // first choice also writes whose values [General] holds: `general_owner`,
    // the unit whose values they are now, or `id` itself when there is none.
    // Synchronises nothing.
    void choose(std::string_view id, std::string_view general_owner);

    // Where the unit `id`'s values are kept: [General] until a unit is
    // chosen, and then for the unit general_unit() names (or for no unit,
    // ""); the unit's own section for every other unit.
    UnitKeys keys_of(std::string_view id) const;
    // Whether the settings hold values of the unit `id`: [General] is its,
    // or its section holds a level or a ring.
    bool has_values(std::string_view id) const;

private:
    char chosen_[UnitKeys::id_limit + 1] = {};
    char general_unit_[UnitKeys::id_limit + 1] = {};
    bool chosen_driven_ = false;
    bool loaded_ = false;
};
