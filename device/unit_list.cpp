/*
 * Keeps the table of present units in step with the MIDI system's destinations. A refresh rewrites
 * the table in place: slots below the running count hold the new list, while later ones still hold
 * the old list, which serves both to reuse known ids and to detect changes. Ids are checked for
 * length and UTF-8 before use, and lookups are linear scans bounded by the count.
 */
#include "device/unit_list.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "device/device_name.h"

namespace {

// Indexing returns a reference, so an index out of range needs an object that outlives the call.
const PresentUnit no_unit{};

// Whether `text` (NUL-terminated) is well-formed UTF-8: no overlong forms,
// no surrogates, nothing above U+10FFFF.
bool is_utf8(const char* text) {
    const auto* byte = reinterpret_cast<const unsigned char*>(text);
    while (*byte != 0) {
        const unsigned char lead = *byte;
        int more = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++byte;
            continue;
        }
        // C0 and C1 could only start overlong two-byte forms, so the range begins at C2 and the
        // later overlong test covers just three and four bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07u;
        } else {
            return false;
        }
        ++byte;
        for (int i = 0; i < more; ++i, ++byte) {
            // The terminating NUL fails this test too, so a sequence cut short ends the scan
            // before it reads past the text.
            if ((*byte & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (*byte & 0x3Fu);
        }
        // For example, E0 80 80 decodes to 0 and is overlong, ED A0 80 gives the surrogate 0xD800,
        // and F4 90 80 80 gives 0x110000, above the limit.
        const bool overlong = (more == 2 && code < 0x800) || (more == 3 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    }
    return true;
}

// Reads the destination's id and kind into `unit`; false, leaving `unit`'s
// id empty, when there is no usable one.
bool read_id(MIDIEndpointRef destination, PresentUnit& unit) {
    StringRef id = nullptr;
    MIDIObjectGetStringProperty(destination, kMIDIPropertyUnitID, &id);
    const char* text = platform::string_utf8(id);
    const std::size_t length = std::strlen(text);
    const bool usable = length > 0 && length < sizeof unit.id && is_utf8(text);
    if (usable) std::memcpy(unit.id, text, length + 1);
    platform::string_release(id);
    if (!usable) return false;
    std::int32_t kind = kUnitIDClient;
    MIDIObjectGetIntegerProperty(destination, kMIDIPropertyUnitIDKind, &kind);
    // A kind other than these two counts as client, so the cast never yields an unlisted value.
    unit.kind = kind == kUnitIDSerialNumber || kind == kUnitIDPortPath ? static_cast<UnitIDKind>(kind) : kUnitIDClient;
    return true;
}

bool same_unit(const PresentUnit& a, const PresentUnit& b) {
    return a.destination == b.destination && a.kind == b.kind && std::strcmp(a.id, b.id) == 0;
}

}  // namespace

const PresentUnit& UnitList::operator[](int index) const {
    return index >= 0 && index < count_ ? units_[index] : no_unit;
}

int UnitList::index_of(std::string_view id) const { return find(id, count_); }

int UnitList::find(std::string_view id, int within) const {
    for (int i = 0; i < within; ++i) {
        if (id == units_[i].id) return i;
    }
    return -1;
}

int UnitList::index_of_destination(MIDIEndpointRef destination) const {
    return find_destination(destination, 0, count_);
}

int UnitList::find_destination(MIDIEndpointRef destination, int from, int to) const {
    if (destination == 0) return -1;
    for (int i = from; i < to; ++i) {
        if (units_[i].destination == destination) return i;
    }
    return -1;
}

// 0 is also the first destination's valid index, so the result alone does not show that `index`
// was in range.
ItemCount UnitList::list_index(int index) const { return index >= 0 && index < count_ ? list_indices_[index] : 0; }

bool UnitList::refresh(bool ids_as_listed) {
    bool changed = false;
    int found = 0;
    const auto count = static_cast<std::int32_t>(MIDIGetNumberOfDestinations());
    for (std::int32_t i = 0; i < count && found < capacity; ++i) {
        const auto index = static_cast<ItemCount>(i);
        const MIDIEndpointRef destination = MIDIGetDestination(index);
        if (!names_the_device(destination)) continue;

        PresentUnit unit;
        unit.destination = destination;
        // A scan of a list that did not change reads no id it read before.
        const int known = ids_as_listed ? find_destination(destination, found, count_) : -1;
        if (known >= 0) {
            unit = units_[known];
        } else if (!read_id(destination, unit)) {
            // The index keeps unreadable destinations apart within one full scan: those at 2 and 5
            // become "destination 2" and "destination 5".
            std::snprintf(unit.id, sizeof unit.id, "destination %u", static_cast<unsigned>(index));
            unit.kind = kUnitIDClient;
        }
        // Searches just the new entries; a unit's own old entry, still at or after `found`, must
        // not count as a duplicate.
        if (find(unit.id, found) >= 0) continue;  // a second port of a unit listed
        if (!same_unit(units_[found], unit)) changed = true;
        units_[found] = unit;
        list_indices_[found] = index;
        ++found;
    }
    if (found != count_) changed = true;
    // Blanks the slots a shorter list leaves, so that a unit arriving there later compares as
    // different.
    for (int i = found; i < count_; ++i) units_[i] = PresentUnit{};
    count_ = found;
    return changed;
}
