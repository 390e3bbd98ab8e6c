#pragma once

#include <array>
#include <cstdint>

#include "platform/alsa/card_identity.h"
#include "platform/alsa/destination_list.h"
#include "platform/alsa/destination_refs.h"
#include "platform/midi_services.h"

// The physical unit of each destination (kMIDIPropertyUnitID and
// kMIDIPropertyUnitIDKind), from its client's card:
//  1. the card's USB serial number, unless another listed destination of
//     the same name on another card has the same one;
//  2. else the card's USB port path;
//  3. else "<client name> (client <number>)" (a client without a card, such
//     as a program's own, or a card that is not USB), the name cut at a
//     character boundary so that the whole stays within 63 bytes.
// Every id is a unit text (copy_unit_text in card_identity.h). What the
// system gave for a client is kept for the client's life
// (DestinationRefs::client_life): the first read in a life costs one query
// of the client and read_card_identity's reads (those of another client of
// the same name too, for rule 1); later ones make no system call and hand
// out the string given before, retained, while it is the same text, so
// they allocate nothing. A replug is a new client life, read afresh. About
// 40 KiB, one entry per client number. Main thread only.
class UnitIDs {
public:
    UnitIDs() = default;
    ~UnitIDs();
    UnitIDs(const UnitIDs&) = delete;
    UnitIDs& operator=(const UnitIDs&) = delete;
    UnitIDs(UnitIDs&&) = delete;
    UnitIDs& operator=(UnitIDs&&) = delete;

    // The id of the destination at `address` (current: the caller checked
    // its reference), a reference the caller releases; the statuses of
    // platform/midi_services.h.
    OSStatus id(const SequencerQuery& query, const DestinationList& list, const DestinationRefs& refs, Address address,
                StringRef* out_string);
    OSStatus kind(const SequencerQuery& query, const DestinationList& list, const DestinationRefs& refs,
                  Address address, std::int32_t* out_value);

private:
    struct Entry {
        bool known = false;
        std::uint16_t life = 0;  // the client's life it was read in
        int card = -1;           // -1: none
        CardIdentity identity;
        StringRef given = nullptr;  // the id last handed out, held until it changes
    };
    struct Resolved {
        char text[kUnitTextCapacity];
        UnitIDKind kind;
    };

    // The client's entry, read afresh when it is not of its life now; none
    // when the kernel does not know the client.
    Entry* entry_of(const SequencerQuery& query, const DestinationRefs& refs, unsigned client);
    bool resolve(const SequencerQuery& query, const DestinationList& list, const DestinationRefs& refs, unsigned client,
                 Resolved* out);

    std::array<Entry, 256> entries_{};
};
