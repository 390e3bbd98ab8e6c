/*
 * Picks a text that tells one MIDI unit from another and says which kind of text it is. Both
 * public reads go through resolve, which takes the client's card identity from the cache in
 * entries_, filled by entry_of, and falls from serial number to port path to client name. The id
 * read also keeps its last string in that entry, so refreshing an entry has to release the string
 * first.
 */
#include "platform/alsa/unit_ids.h"

#include <cstdio>
#include <cstring>

#include "platform/alsa/midi_statuses.h"

namespace {

bool same_text(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

UnitIDs::~UnitIDs() {
    for (Entry& entry : entries_) platform::string_release(entry.given);
}

// The low eight bits of the client number pick the slot. The result points into a fixed table, so
// it stays valid while other clients are looked up.
UnitIDs::Entry* UnitIDs::entry_of(const SequencerQuery& query, const DestinationRefs& refs, unsigned client) {
    Entry& entry = entries_[client & 0xFFu];
    const std::uint16_t life = refs.client_life(client);
    if (entry.known && entry.life == life) return &entry;
    // Asked before the entry is touched: on failure the old contents and the old life stay, so the
    // next call asks again.
    if (snd_seq_get_any_client_info(query.seq, static_cast<int>(client), query.client_info) < 0) return nullptr;
    platform::string_release(entry.given);
    entry = Entry{};
    entry.known = true;
    entry.life = life;
    entry.card = snd_seq_client_info_get_card(query.client_info);
    entry.identity = read_card_identity(entry.card);
    return &entry;
}

bool UnitIDs::resolve(const SequencerQuery& query, const DestinationList& list, const DestinationRefs& refs,
                      unsigned client, Resolved* out) {
    const Entry* unit = entry_of(query, refs, client);
    if (unit == nullptr) return false;
    // Names are at most 63 bytes (the kernel's field is 64 with its NUL).
    char name[64];
    if (StringRef listed = list.name_of(client); listed != nullptr) {
        std::snprintf(name, sizeof name, "%s", platform::string_utf8(listed));
    } else {
        // Not in the list (the last scan did not see it): asked of the kernel.
        if (snd_seq_get_any_client_info(query.seq, static_cast<int>(client), query.client_info) < 0) return false;
        // Copied out at once, because entry_of below reuses query.client_info for other clients
        // and would overwrite the name.
        std::snprintf(name, sizeof name, "%s", snd_seq_client_info_get_name(query.client_info));
    }

    if (unit->identity.serial[0] != '\0') {
        // Another unit of the same name with the same serial number: the
        // serial number tells neither apart. Ports of one client, and
        // clients of one card, are one unit.
        bool shared = false;
        // Passes over adjacent ports of a client already compared: with clients 24, 24, 28 listed,
        // the second 24 is skipped.
        unsigned previous = client;
        for (std::size_t i = 0; i < list.size() && !shared; ++i) {
            const unsigned other = list.at(i).client;
            if (other == client || other == previous) continue;
            previous = other;
            const StringRef other_name = list.name_of(other);
            if (other_name == nullptr || !same_text(platform::string_utf8(other_name), name)) continue;
            const Entry* other_unit = entry_of(query, refs, other);
            // With this client on card 1 and the other on card 2, both with serial "A1", this is
            // true and the serial number is not used.
            shared = other_unit != nullptr && other_unit->card != unit->card &&
                     same_text(other_unit->identity.serial, unit->identity.serial);
        }
        if (!shared) {
            std::memcpy(out->text, unit->identity.serial, sizeof out->text);
            out->kind = kUnitIDSerialNumber;
            return true;
        }
    }
    if (unit->identity.port_path[0] != '\0') {
        std::memcpy(out->text, unit->identity.port_path, sizeof out->text);
        out->kind = kUnitIDPortPath;
        return true;
    }
    char suffix[24];
    const int suffix_length = std::snprintf(suffix, sizeof suffix, " (client %u)", client & 0xFFu);
    // The suffix's length comes off the room for the name, so a long name is cut and the number
    // stays whole; " (client 20)" takes 12 bytes.
    const std::size_t name_length =
        copy_unit_text(name, out->text, sizeof out->text - static_cast<std::size_t>(suffix_length));
    // The extra byte is the suffix's NUL, which ends the whole text.
    std::memcpy(out->text + name_length, suffix, static_cast<std::size_t>(suffix_length) + 1);
    out->kind = kUnitIDClient;
    return true;
}

OSStatus UnitIDs::id(const SequencerQuery& query, const DestinationList& list, const DestinationRefs& refs,
                     Address address, StringRef* out_string) {
    Resolved resolved{};
    if (!resolve(query, list, refs, address.client, &resolved)) return kMIDIStatusInvalidObject;
    Entry& entry = entries_[address.client & 0xFFu];
    if (entry.given == nullptr || !same_text(platform::string_utf8(entry.given), resolved.text)) {
        // Made before the old string is released, so a failed creation leaves the entry as it was.
        StringRef made = platform::string_create_utf8(resolved.text, std::strlen(resolved.text));
        if (made == nullptr) return kStatusNoResources;
        platform::string_release(entry.given);
        entry.given = made;
    }
    *out_string = platform::string_retain(entry.given);
    return kMIDIStatusOK;
}

// Goes through the same resolve as id, so the kind matches the text, but makes no string.
OSStatus UnitIDs::kind(const SequencerQuery& query, const DestinationList& list, const DestinationRefs& refs,
                       Address address, std::int32_t* out_value) {
    Resolved resolved{};
    if (!resolve(query, list, refs, address.client, &resolved)) return kMIDIStatusInvalidObject;
    *out_value = resolved.kind;
    return kMIDIStatusOK;
}
