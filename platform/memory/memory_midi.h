#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/midi_services.h"

// The in-memory MIDI system: a world of destinations that a test sets up and
// changes, which records every client, port and send. Deterministic and
// single-threaded. References are never reused within a world.

namespace memory {

struct SentPacketList {
    MIDIPortRef port;
    MIDIEndpointRef destination;
    MIDIPacketList list;  // a copy of the whole 272 bytes handed to MIDISend
    // Whether it reached the destination: a live port of a live client sent
    // it to a listed destination (MIDISend then answered kMIDIStatusOK).
    bool delivered;
};

struct MidiCounters {
    int clients_created = 0;
    int clients_disposed = 0;
    int ports_created = 0;
    int destination_counts = 0;   // calls of MIDIGetNumberOfDestinations
    int destination_fetches = 0;  // calls of MIDIGetDestination
    int string_property_reads = 0;
    int integer_property_reads = 0;  // of destinations
    int client_property_reads = 0;   // integer properties of clients
    int sends = 0;
};

// An empty world: no destinations, no clients, counters at zero, recording on.
void midi_reset();

// Appends a destination to the list and answers its reference.
MIDIEndpointRef midi_add_destination(std::string_view name);
void midi_rename_destination(MIDIEndpointRef destination, std::string_view name);
// An offline destination stays listed and reads offline 1.
void midi_set_offline(MIDIEndpointRef destination, bool offline);
// A destination that refuses sends (a receiver whose queue is full) delivers
// none, and reads offline after a refused send until the next count, as a
// MIDI system marks a destination whose send it refused.
void midi_refuse_sends(MIDIEndpointRef destination, bool refuse);
// A destination held by another program (`pid` 0: one that cannot be named)
// refuses sends as above and, once it has refused one, reads the holder's
// process id and `name` until the next count; a `pid` of -1 lets it go.
void midi_set_holder(MIDIEndpointRef destination, std::int32_t pid, std::string_view name);
// A removed destination leaves the list; reading its properties fails.
void midi_remove_destination(MIDIEndpointRef destination);
// Reading an unreadable name fails and yields no string.
void midi_set_name_unreadable(MIDIEndpointRef destination, bool unreadable);
// The address property ("20:0"); a destination has none until one is set,
// and then reading it fails.
void midi_set_address(MIDIEndpointRef destination, std::string_view address);
// The unit id and its kind (kMIDIPropertyUnitID, kMIDIPropertyUnitIDKind); a
// destination has none until one is set, and then both reads fail.
void midi_set_unit(MIDIEndpointRef destination, std::string_view id, UnitIDKind kind);
// Without the MIDI system (a machine without a sequencer, until it appears)
// clients are still created, read offline 1, and no destination is listed.
// Present from every reset.
void midi_set_system_present(bool present);
// Replaces what MIDIGetDestination answers: given the index and the listed
// destination there (0 past the end), the function's result is answered.
// An empty function restores the plain lookup.
void midi_set_destination_lookup(std::function<MIDIEndpointRef(ItemCount index, MIDIEndpointRef listed)> lookup);

// What platform::midi_wake_descriptor answers: -1 after a reset. The world
// never makes it ready itself; a test does (memory::make_descriptor_ready).
void midi_set_wake_descriptor(int descriptor);

// The next client or port creations fail and write nothing.
void midi_fail_client_create(bool fail);
void midi_fail_port_create(bool fail);

// With recording off, sends are counted only (for benchmarks).
void midi_set_recording(bool recording);
// Every send since the reset or the last clear, in call order, delivered or
// not. Room for 4096
// is reserved, so recording allocates nothing below that.
const std::vector<SentPacketList>& midi_sent();
void midi_clear_sent();
// The sends as text, one "B0 0C 01" per packet list: the bytes of its first
// packet in upper-case hex.
std::vector<std::string> midi_sent_messages();

const MidiCounters& midi_counters();
std::vector<MIDIClientRef> midi_disposed_clients();
bool midi_client_alive(MIDIClientRef client);
std::string midi_client_name(MIDIClientRef client);
std::string midi_port_name(MIDIPortRef port);
MIDIClientRef midi_port_client(MIDIPortRef port);

}  // namespace memory
