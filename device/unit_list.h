#pragma once

#include <string_view>

#include "platform/midi_services.h"

// One unit of the device present now: its destination and the id that tells
// it from other units of the same name (kMIDIPropertyUnitID).
struct PresentUnit {
    MIDIEndpointRef destination = 0;
    // UTF-8, NUL-terminated, 1 to 63 bytes. A destination whose id cannot be
    // read (none, empty, longer than 63 bytes, not UTF-8) is given
    // "destination N", N its index in the MIDI system's list, and the client
    // kind, so that it still appears.
    char id[64] = {};
    UnitIDKind kind = kUnitIDClient;
};

// The units present: every destination named exactly like the device, in
// index order, with its id; a destination whose id an earlier one has is
// the same unit (a second port) and is not listed again. At most `capacity`
// units, the first ones in index order. Fixed storage: nothing is allocated
// when it is refreshed. Main thread only.
class UnitList {
public:
    static constexpr int capacity = 16;

    int count() const { return count_; }
    // The unit at `index` (0 to count() - 1); an empty unit (destination 0,
    // id "") for any other index.
    const PresentUnit& operator[](int index) const;
    // The index of the unit with this id, or -1 when absent.
    int index_of(std::string_view id) const;
    // The index of the unit whose destination this is, or -1 (also for 0).
    int index_of_destination(MIDIEndpointRef destination) const;
    // Where the unit at `index` is in the MIDI system's list of
    // destinations (MIDIGetDestination), or 0 for an index out of range.
    ItemCount list_index(int index) const;

    // Lists the units anew from the MIDI system: the name of every
    // destination, and the id and kind of each match; with `ids_as_listed`
    // (the caller knows the destination list has not changed since the last
    // refresh, so neither have their ids: an id changes only when another
    // unit comes or goes), only of a match not listed before. True when the
    // list differs from what it was (a unit added, gone, moved, given another
    // destination or id).
    bool refresh(bool ids_as_listed = false);

private:
    // The index of the unit with this id among the first `within`, or -1.
    int find(std::string_view id, int within) const;
    // The index from `from` up to `to` of the unit whose destination this is, or -1.
    int find_destination(MIDIEndpointRef destination, int from, int to) const;

    PresentUnit units_[capacity] = {};
    ItemCount list_indices_[capacity] = {};
    int count_ = 0;
};
