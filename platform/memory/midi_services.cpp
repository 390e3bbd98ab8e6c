/*
 * Answers the platform's MIDI calls from a world held in memory, so that code can run against
 * destinations set up by a test. The functions in namespace memory change or read that world, and
 * the MIDI calls at the end look objects up in it, count their use and log sends. Clients, ports
 * and destinations draw their references from one counter, so a number names one object of one
 * kind. A refused send marks its destination, property reads then report the mark, and the next
 * MIDIGetNumberOfDestinations clears it.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "platform/memory/memory_midi.h"
#include "platform/midi_wake.h"

namespace memory {
namespace {

// One reference to a platform string, released with its holder: the name
// handed out at every read is retained, not made again, as a MIDI system
// keeps its objects' names.
class HeldString {
public:
    HeldString() = default;
    explicit HeldString(std::string_view text) : string_(platform::string_create_utf8(text.data(), text.size())) {}
    HeldString(const HeldString& other) : string_(platform::string_retain(other.string_)) {}
    // Takes over the reference without a retain; the source is left null and no longer owns the
    // string.
    HeldString(HeldString&& other) noexcept : string_(std::exchange(other.string_, nullptr)) {}
    HeldString& operator=(const HeldString& other) {
        // Without this check, self-assignment could release the last reference and then retain a
        // string already gone.
        if (this != &other) {
            platform::string_release(string_);
            string_ = platform::string_retain(other.string_);
        }
        return *this;
    }
    HeldString& operator=(HeldString&& other) noexcept {
        // The old string moves into the source and is released when that is destroyed, so no
        // reference is lost or released twice.
        std::swap(string_, other.string_);
        return *this;
    }
    ~HeldString() { platform::string_release(string_); }

    // Lends the string without a retain; a caller that hands it on has to retain it, as the name
    // read does.
    StringRef get() const { return string_; }

private:
    StringRef string_ = nullptr;
};

// midi_add_destination fills the first four members by position, so their order matters. Entries
// are flagged as removed and not erased, which keeps the positions stored in index_of right.
struct Destination {
    MIDIEndpointRef ref;
    std::string name;
    HeldString name_string;  // `name` as handed out
    std::string address;     // none when empty
    bool offline = false;
    bool removed = false;
    bool name_unreadable = false;
    bool refuses = false;
    bool refused = false;          // a send was refused since the last count
    std::int32_t holder_pid = -1;  // -1: not held by another program
    std::string holder_name{};
    std::string unit_id{};  // none when empty
    UnitIDKind unit_kind = kUnitIDClient;
};

// Stays in the map after disposal with `alive` false, so its name can still be read and a second
// disposal is recognised.
struct Client {
    std::string name;
    bool alive = true;
};

// Has no live flag of its own: a port works as long as its client is alive.
struct Port {
    MIDIClientRef client = 0;
    std::string name;
};

struct World {
    // Starts at 1, which leaves 0 free to mean no object.
    MIDIObjectRef next_ref = 1;
    std::vector<Destination> destinations;  // listed and removed, in order added
    // Derived from `destinations` when it changes, so that a scan of n
    // destinations costs n lookups, not n squared.
    std::vector<MIDIEndpointRef> listed;
    // By reference: 1 + the destination's index in `destinations`, 0 for a
    // reference that is no destination. A flat table, so that a name read
    // costs the core's scan a few nanoseconds.
    std::vector<std::size_t> index_of;
    std::map<MIDIClientRef, Client> clients;
    std::map<MIDIPortRef, Port> ports;
    std::vector<MIDIClientRef> disposed;
    std::function<MIDIEndpointRef(ItemCount, MIDIEndpointRef)> lookup;
    bool fail_client_create = false;
    bool system_present = true;
    // Raised when a destination is added, renamed or removed and when the system appears or goes;
    // offline, holder, unit and address changes leave it alone.
    std::int32_t destination_changes = 0;  // kMIDIPropertyDestinationChanges
    bool fail_port_create = false;
    bool recording = true;
    std::vector<SentPacketList> sent;
    MidiCounters counters;
    int wake_descriptor = -1;

    World() { sent.reserve(4096); }
};

// At namespace scope, not a function's static: the scan calls world() several
// times per destination, and a guarded static costs it a call each time.
World g_world;

World& world() { return g_world; }

// Finds removed destinations too, so callers that need a listed one check `removed` themselves. A
// reference past the table's end, such as a port made after the last destination, gives null. The
// pointer lasts until the next destination is added, which may move the vector.
Destination* find(MIDIObjectRef ref) {
    const std::vector<std::size_t>& index_of = world().index_of;
    const std::size_t slot = ref < index_of.size() ? index_of[ref] : 0;
    return slot == 0 ? nullptr : &world().destinations[slot - 1];
}

// Call after adding or removing a destination: it raises the change count and rebuilds the list in
// the order added.
void relist() {
    ++world().destination_changes;
    world().listed.clear();
    for (const auto& destination : world().destinations) {
        if (!destination.removed) world().listed.push_back(destination.ref);
    }
}

MIDIEndpointRef listed_at(ItemCount index) { return index < world().listed.size() ? world().listed[index] : 0; }

}  // namespace

// The new world brings its own reserved log, and its references start again at 1, so one kept from
// before a reset may name a different object.
void midi_reset() { world() = World{}; }

void midi_set_wake_descriptor(int descriptor) { world().wake_descriptor = descriptor; }

MIDIEndpointRef midi_add_destination(std::string_view name) {
    const MIDIEndpointRef ref = world().next_ref++;
    // The table grows to cover the new reference, and slots of clients and ports stay 0. After a
    // client with reference 1 and a port with 2, the first destination gets 3: the table grows to
    // four slots and slot 3 holds 1.
    world().index_of.resize(std::size_t{ref} + 1, 0);
    world().index_of[ref] = world().destinations.size() + 1;
    world().destinations.push_back(Destination{ref, std::string(name), HeldString(name), {}});
    relist();
    return ref;
}

// The reference and the position in the list stay the same, so no relist is needed, but the count
// is raised so that a reader of it sees the new name. Strings handed out earlier keep the old
// text.
void midi_rename_destination(MIDIEndpointRef destination, std::string_view name) {
    if (auto* d = find(destination)) {
        d->name = name;
        d->name_string = HeldString(name);
        ++world().destination_changes;
    }
}

void midi_set_offline(MIDIEndpointRef destination, bool offline) {
    if (auto* d = find(destination)) d->offline = offline;
}

void midi_refuse_sends(MIDIEndpointRef destination, bool refuse) {
    // Turning refusal off does not clear an earlier `refused` mark; that waits for the next count.
    if (auto* d = find(destination)) d->refuses = refuse;
}

void midi_set_holder(MIDIEndpointRef destination, std::int32_t pid, std::string_view name) {
    if (auto* d = find(destination)) {
        d->holder_pid = pid;
        d->holder_name = name;
        // Overwrites what midi_refuse_sends set: a `pid` of 0 or more turns refusal on, and -1
        // turns it off.
        d->refuses = pid >= 0;
    }
}

void midi_set_unit(MIDIEndpointRef destination, std::string_view id, UnitIDKind kind) {
    if (auto* d = find(destination)) {
        d->unit_id = id;
        d->unit_kind = kind;
    }
}

void midi_remove_destination(MIDIEndpointRef destination) {
    // Only flagged, since erasing would shift the later destinations away from the positions in
    // index_of.
    if (auto* d = find(destination)) d->removed = true;
    relist();
}

void midi_set_name_unreadable(MIDIEndpointRef destination, bool unreadable) {
    if (auto* d = find(destination)) d->name_unreadable = unreadable;
}

void midi_set_address(MIDIEndpointRef destination, std::string_view address) {
    if (auto* d = find(destination)) d->address = address;
}

void midi_set_system_present(bool present) {
    // Setting the state it already has is no change and leaves the count alone.
    if (world().system_present != present) ++world().destination_changes;
    world().system_present = present;
}

void midi_set_destination_lookup(std::function<MIDIEndpointRef(ItemCount, MIDIEndpointRef)> lookup) {
    world().lookup = std::move(lookup);
}

// Stays in force for every later creation until it is set to false or the world is reset.
void midi_fail_client_create(bool fail) { world().fail_client_create = fail; }
void midi_fail_port_create(bool fail) { world().fail_port_create = fail; }
void midi_set_recording(bool recording) { world().recording = recording; }
// A reference to the live log: later sends show up in it and midi_clear_sent empties it, so copy
// what must outlast them.
const std::vector<SentPacketList>& midi_sent() { return world().sent; }
void midi_clear_sent() { world().sent.clear(); }

std::vector<std::string> midi_sent_messages() {
    std::vector<std::string> messages;
    for (const auto& sent : world().sent) {
        std::string text;
        const MIDIPacket& packet = sent.list.packet[0];
        // Capped at the packet's data array, so a larger stated length cannot read past it.
        const std::size_t length = std::min<std::size_t>(packet.length, sizeof packet.data);
        for (std::size_t i = 0; i < length; ++i) {
            // Room for a space, two hex digits and the NUL: the bytes B0 0C 01 become "B0", " 0C"
            // and " 01".
            char byte[4];
            std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", packet.data[i]);
            text += byte;
        }
        messages.push_back(text);
    }
    return messages;
}

const MidiCounters& midi_counters() { return world().counters; }
std::vector<MIDIClientRef> midi_disposed_clients() { return world().disposed; }

// False for a disposed client and for an unknown reference alike, including 0.
bool midi_client_alive(MIDIClientRef client) {
    const auto it = world().clients.find(client);
    return it != world().clients.end() && it->second.alive;
}

std::string midi_client_name(MIDIClientRef client) {
    const auto it = world().clients.find(client);
    return it == world().clients.end() ? std::string() : it->second.name;
}

std::string midi_port_name(MIDIPortRef port) {
    const auto it = world().ports.find(port);
    return it == world().ports.end() ? std::string() : it->second.name;
}

MIDIClientRef midi_port_client(MIDIPortRef port) {
    const auto it = world().ports.find(port);
    // The 0 for an unknown port is no client's reference, so the liveness check in MIDISend fails
    // for it.
    return it == world().ports.end() ? 0 : it->second.client;
}

}  // namespace memory

using memory::world;

// The notify procedure is accepted but not kept or called; a client learns of changes by reading
// kMIDIPropertyDestinationChanges.
OSStatus MIDIClientCreate(const char* name, MIDINotifyProc, void*, MIDIClientRef* out_client) {
    // Checked before a reference is drawn, so a failed creation uses up no number and counts
    // nothing.
    if (out_client == nullptr || world().fail_client_create) return kMIDIStatusInvalidObject;
    const MIDIClientRef ref = world().next_ref++;
    world().clients[ref] = memory::Client{name == nullptr ? "" : name};
    ++world().counters.clients_created;
    *out_client = ref;
    return kMIDIStatusOK;
}

OSStatus MIDIOutputPortCreate(MIDIClientRef client, const char* name, MIDIPortRef* out_port) {
    // A disposed client can make no new ports.
    if (out_port == nullptr || world().fail_port_create || !memory::midi_client_alive(client)) {
        return kMIDIStatusInvalidObject;
    }
    const MIDIPortRef ref = world().next_ref++;
    world().ports[ref] = memory::Port{client, name == nullptr ? "" : name};
    ++world().counters.ports_created;
    *out_port = ref;
    return kMIDIStatusOK;
}

ItemCount MIDIGetNumberOfDestinations() {
    ++world().counters.destination_counts;
    // A count starts a new look at the destinations, so earlier refusals are forgotten here, and
    // with them the offline and holder readings they caused.
    for (auto& destination : world().destinations) destination.refused = false;
    return world().system_present ? static_cast<ItemCount>(world().listed.size()) : 0;
}

MIDIEndpointRef MIDIGetDestination(ItemCount index) {
    ++world().counters.destination_fetches;
    const MIDIEndpointRef listed = world().system_present ? memory::listed_at(index) : 0;
    // The replacement lookup is asked even when the system is absent or the index is past the end;
    // it then gets 0 as the listed destination.
    return world().lookup ? world().lookup(index, listed) : listed;
}

OSStatus MIDIObjectGetStringProperty(MIDIObjectRef object, MIDIPropertyID property, StringRef* out_string) {
    // Counted before the checks, so failed reads count as well.
    ++world().counters.string_property_reads;
    const auto* destination = memory::find(object);
    if (destination == nullptr || destination->removed || out_string == nullptr) return kMIDIStatusInvalidObject;
    // With no address set, the request falls through to the last check and ends as an unknown
    // property.
    if (property == kMIDIPropertyAddress && !destination->address.empty()) {
        *out_string = platform::string_create_utf8(destination->address.data(), destination->address.size());
        return kMIDIStatusOK;
    }
    if (property == kMIDIPropertyHolderName) {
        // The name needs both a refused send and a holder that can be named: a process id of 0 has
        // none.
        if (!destination->refused || destination->holder_pid <= 0) return kMIDIStatusUnknownProperty;
        *out_string = platform::string_create_utf8(destination->holder_name.data(), destination->holder_name.size());
        return kMIDIStatusOK;
    }
    if (property == kMIDIPropertyUnitID) {
        if (destination->unit_id.empty()) return kMIDIStatusUnknownProperty;
        *out_string = platform::string_create_utf8(destination->unit_id.data(), destination->unit_id.size());
        return kMIDIStatusOK;
    }
    // The name is the one string here that is retained and not made anew; either way the caller
    // receives a reference to release.
    if (property != kMIDIPropertyName || destination->name_unreadable) return kMIDIStatusUnknownProperty;
    *out_string = platform::string_retain(destination->name_string.get());
    return kMIDIStatusOK;
}

OSStatus MIDIObjectGetIntegerProperty(MIDIObjectRef object, MIDIPropertyID property, std::int32_t* out_value) {
    // Clients are tried first and counted apart. A reference that is no client's goes on to the
    // destinations.
    if (world().clients.count(object) != 0) {
        ++world().counters.client_property_reads;
        if (!memory::midi_client_alive(object) || out_value == nullptr) return kMIDIStatusInvalidObject;
        if (property == kMIDIPropertyDestinationChanges) {
            *out_value = world().destination_changes;
            return kMIDIStatusOK;
        }
        if (property != kMIDIPropertyOffline) return kMIDIStatusUnknownProperty;
        *out_value = world().system_present ? 0 : 1;
        return kMIDIStatusOK;
    }
    ++world().counters.integer_property_reads;
    const auto* destination = memory::find(object);
    if (destination == nullptr || destination->removed || out_value == nullptr) return kMIDIStatusInvalidObject;
    if (property == kMIDIPropertyHolderPID) {
        *out_value = destination->refused ? destination->holder_pid : -1;
        return kMIDIStatusOK;
    }
    if (property == kMIDIPropertyUnitIDKind) {
        if (destination->unit_id.empty()) return kMIDIStatusUnknownProperty;
        *out_value = destination->unit_kind;
        return kMIDIStatusOK;
    }
    // Offline below has three causes: set by the test, a send refused since the last count, or an
    // absent system.
    if (property != kMIDIPropertyOffline) return kMIDIStatusUnknownProperty;
    *out_value = destination->offline || destination->refused || !world().system_present ? 1 : 0;
    return kMIDIStatusOK;
}

// Recorded whether or not it is delivered, as the core handed it over; only a
// live port and a listed destination deliver it.
OSStatus MIDISend(MIDIPortRef port, MIDIEndpointRef destination, const MIDIPacketList* list) {
    ++world().counters.sends;
    if (list == nullptr) return kMIDIStatusInvalidObject;
    auto* target = memory::find(destination);
    // An unknown port, a disposed client, and an unknown, removed or refusing destination each
    // stop delivery.
    const bool delivered = memory::midi_client_alive(memory::midi_port_client(port)) && target != nullptr &&
                           !target->removed && !target->refuses;
    // This mark is what later makes the destination read offline and show its holder.
    if (target != nullptr && target->refuses) target->refused = true;
    if (world().recording) {
        memory::SentPacketList sent{port, destination, {}, delivered};
        // Copies the full structure whatever the packet's length, so `list` has to point to a
        // whole MIDIPacketList.
        std::memcpy(&sent.list, list, sizeof(MIDIPacketList));
        world().sent.push_back(sent);
    }
    return delivered ? kMIDIStatusOK : kMIDIStatusNoConnection;
}

OSStatus MIDIClientDispose(MIDIClientRef client) {
    auto it = world().clients.find(client);
    // A second disposal fails and is neither counted nor logged.
    if (it == world().clients.end() || !it->second.alive) return kMIDIStatusInvalidObject;
    // The client's ports need no change: MIDISend looks up their client and stops delivering from
    // them.
    it->second.alive = false;
    ++world().counters.clients_disposed;
    world().disposed.push_back(client);
    return kMIDIStatusOK;
}

namespace platform {

int midi_wake_descriptor() { return memory::world().wake_descriptor; }

}  // namespace platform
