/*
 * Remembers the chosen unit across runs, picks the unit to drive from those present, and maps each
 * id to its settings keys. One unit, fixed at the first choice, owns the general keys, so values
 * stored before any choice stay valid for it. `load` has to run before the other methods can
 * reflect the stored choice.
 */
#include "device/unit_choice.h"

#include <cstdint>
#include <cstdio>

#include "framework/settings_store.h"

namespace {

constexpr const char* chosen_key = "unit";
constexpr const char* general_unit_key = "general_unit";

// Copies `id` into `buffer` (of UnitKeys::id_limit + 1 bytes); "" when too long.
void copy_id(std::string_view id, char (&buffer)[UnitKeys::id_limit + 1]) {
    if (id.size() > UnitKeys::id_limit) id = {};
    std::snprintf(buffer, sizeof buffer, "%.*s", static_cast<int>(id.size()), id.data());
}

bool stored(const char* key) {
    // Only the read's success counts, so a stored 0 is a value too.
    std::int32_t value = 0;
    return platform::preferences_copy_int(key, settings_app_id, &value);
}

}  // namespace

void UnitChoice::load() {
    if (loaded_) return;
    loaded_ = true;
    if (read_setting_text(chosen_key, chosen_, sizeof chosen_)) {
        read_setting_text(general_unit_key, general_unit_, sizeof general_unit_);
    }
}

int UnitChoice::pick(const UnitList& units) const {
    if (chosen_[0] != '\0') {
        const int chosen = units.index_of(chosen_);
        if (chosen >= 0) return chosen;
        // With B chosen and only A and C listed, A is picked until B has been driven once; after
        // that nothing is, until B returns.
        if (chosen_driven_) return -1;
    }
    return units.count() > 0 ? 0 : -1;
}

void UnitChoice::driven(std::string_view id) {
    if (chosen_[0] != '\0' && id == chosen_) chosen_driven_ = true;
}

void UnitChoice::choose(std::string_view id, std::string_view general_owner) {
    // The owner is never replaced once set, since its values would then be read as another unit's.
    if (general_unit_[0] == '\0') {
        copy_id(general_owner.empty() ? id : general_owner, general_unit_);
        write_setting_text(general_unit_key, general_unit_);
    }
    copy_id(id, chosen_);
    // Only written here; synchronising the store is left to the caller.
    write_setting_text(chosen_key, chosen_);
    chosen_driven_ = false;
}

UnitKeys UnitChoice::keys_of(std::string_view id) const {
    if (general_unit_[0] == '\0' || id == general_unit_) return UnitKeys();
    return UnitKeys(id);
}

bool UnitChoice::has_values(std::string_view id) const {
    if (id.empty() || id.size() > UnitKeys::id_limit) return false;  // no unit has such an id
    if (general_unit_[0] != '\0' && id == general_unit_) return true;
    const UnitKeys keys(id);
    // An id whose keys are the general ones is turned down, as values found there would not be its
    // own.
    return !keys.in_general() && (stored(keys.mix()) || stored(keys.ring()));
}
