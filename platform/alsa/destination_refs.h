#pragma once

#include <cstdint>
#include <span>

#include "platform/alsa/sequencer_address.h"
#include "platform/midi_services.h"

// The references handed out for the sequencer's destinations, which tell one
// life of a port at an address from the next. A reference is
//   bit 31 set | generation (15 bits) << 16 | client << 8 | port
// and is current while the generation of its address is the one it carries.
// An address's generation is the sum of its port's counter, its client's
// counter and an epoch, so that the end of the port, the end or rename of its
// client (either announcement is enough) and lost announcements each change
// it. 15 bits: an address reused 32768 times between two looks reads as its
// first life again. No system call, no allocation; about 128 KiB, one counter
// per address. Main thread only.
class DestinationRefs {
public:
    static constexpr MIDIObjectRef destination_bit = 0x8000'0000u;
    static constexpr unsigned generation_mask = 0x7FFFu;

    static bool is_destination(MIDIObjectRef ref) { return (ref & destination_bit) != 0; }
    // The address a destination reference names, current or not.
    static Address address_of(MIDIEndpointRef ref) { return {(ref >> 8) & 0xFFu, ref & 0xFFu}; }

    // The reference to the destination at `address` in its life now.
    MIDIEndpointRef ref_at(Address address) const;
    // The address of `ref` when it is a destination reference whose life has
    // not ended; false otherwise, `address` untouched.
    bool current(MIDIEndpointRef ref, Address* address) const;

    // Which life of `client` this is: it changes when the client ends or
    // takes another name and when every reference ends (all_ended and
    // all_ended_except), so that what was learnt of a client can be kept
    // for as long as it is the same. Wraps around after 65536 changes.
    std::uint16_t client_life(unsigned client) const {
        return static_cast<std::uint16_t>(client_[client & 0xFFu] + epoch_);
    }

    // The port at `address` ended (or was refused): references to it made
    // before are no longer current.
    void port_ended(Address address);
    // The client ended or took another name: references to any of its ports
    // made before are no longer current.
    void client_changed(unsigned client);
    // Announcements may have gone unread (a sleep, no handle open): no
    // reference made before is current.
    void all_ended();
    // Announcements were lost, but the ports at `standing` are known to be
    // the ones they were (a connection of ours to each still stands): every
    // reference made before is no longer current except those to `standing`,
    // which keep their value. `standing` may hold an address more than once;
    // it is sorted in place.
    void all_ended_except(std::span<Address> standing);

private:
    unsigned generation_of(Address address) const;

    // Wrapping counters; only their sum modulo 2^15 is read.
    std::uint16_t port_[256][256]{};
    std::uint16_t client_[256]{};
    std::uint16_t epoch_ = 0;
};
