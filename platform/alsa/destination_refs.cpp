/*
 * Tells lives of an address apart by counters instead of a record of each reference. An ending
 * bumps the port's, client's or shared counter, which alters the computed generation, and current
 * compares that with the one a reference carries.
 */
#include "platform/alsa/destination_refs.h"

#include <algorithm>

namespace {

void bump(std::uint16_t& counter) { counter = static_cast<std::uint16_t>(counter + 1u); }

}  // namespace

// The 16-bit counters may wrap freely, since 65536 is a multiple of 32768.
unsigned DestinationRefs::generation_of(Address address) const {
    return (unsigned{port_[address.client & 0xFFu][address.port & 0xFFu]} + client_[address.client & 0xFFu] + epoch_) &
           generation_mask;
}

MIDIEndpointRef DestinationRefs::ref_at(Address address) const {
    return destination_bit | generation_of(address) << 16 | (address.client & 0xFFu) << 8 | (address.port & 0xFFu);
}

bool DestinationRefs::current(MIDIEndpointRef ref, Address* address) const {
    if (!is_destination(ref)) return false;
    const Address at = address_of(ref);
    if (((ref >> 16) & generation_mask) != generation_of(at)) return false;
    *address = at;
    return true;
}

void DestinationRefs::port_ended(Address address) { bump(port_[address.client & 0xFFu][address.port & 0xFFu]); }

void DestinationRefs::client_changed(unsigned client) { bump(client_[client & 0xFFu]); }

void DestinationRefs::all_ended() { bump(epoch_); }

void DestinationRefs::all_ended_except(std::span<Address> standing) {
    bump(epoch_);
    // The new epoch counted once against each standing address's port counter
    // leaves that address's generation as it was.
    std::sort(standing.begin(), standing.end());
    // Duplicates must go, or a counter would be lowered twice. With port 2, client 3 and epoch 5,
    // the sum 10 stays 10 as 1 + 3 + 6.
    const auto end = std::unique(standing.begin(), standing.end());
    for (auto it = standing.begin(); it != end; ++it) {
        std::uint16_t& counter = port_[it->client & 0xFFu][it->port & 0xFFu];
        counter = static_cast<std::uint16_t>(counter - 1u);
    }
}
