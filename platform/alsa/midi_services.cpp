#include "platform/midi_services.h"

#include <cerrno>
#include <cstring>

#include "platform/alsa/device_holder.h"

#include "platform/alsa/destination_discovery.h"
#include "platform/alsa/destination_refs.h"
#include "platform/alsa/midi_statuses.h"
#include "platform/alsa/sequencer_clients.h"
#include "platform/alsa/sequencer_send.h"
#include "platform/midi_wake.h"

namespace {

// The backend's one instance: the clients and the destinations they see.
struct AlsaMidi {
    SequencerClients clients;
    DestinationDiscovery discovery{clients};
    // The destination whose last connection was refused because another
    // program holds the device, and that program; 0 when none.
    MIDIEndpointRef busy = 0;
    DeviceHolder holder;
};

// The card of the kernel client at `address` (-1 when it has none or cannot
// be read).
int card_of(SequencerClient& client, Address address) {
    if (snd_seq_get_any_client_info(client.seq, static_cast<int>(address.client), client.client_info) < 0) return -1;
    return snd_seq_client_info_get_card(client.client_info);
}

AlsaMidi& alsa_midi() {
    static AlsaMidi instance;
    return instance;
}

}  // namespace

OSStatus MIDIClientCreate(const char* name, MIDINotifyProc, void*, MIDIClientRef* out_client) {
    AlsaMidi& midi = alsa_midi();
    HandleChanges changes;
    const OSStatus status = midi.clients.create(name, out_client, &changes);
    midi.discovery.handles_changed(changes);
    return status;
}

OSStatus MIDIOutputPortCreate(MIDIClientRef client_ref, const char* name, MIDIPortRef* out_port) {
    AlsaMidi& midi = alsa_midi();
    SequencerClient* client = midi.clients.from_ref(client_ref);
    if (client == nullptr) return kMIDIStatusInvalidObject;
    return midi.clients.add_port(*client, name, out_port);
}

ItemCount MIDIGetNumberOfDestinations() { return alsa_midi().discovery.count(); }

MIDIEndpointRef MIDIGetDestination(ItemCount index) { return alsa_midi().discovery.at(index); }

OSStatus MIDIObjectGetStringProperty(MIDIObjectRef object, MIDIPropertyID property, StringRef* out_string) {
    if (out_string == nullptr) return kStatusParameterError;
    if (!DestinationRefs::is_destination(object)) return kMIDIStatusInvalidObject;
    if (property == kMIDIPropertyAddress) return alsa_midi().discovery.address(object, out_string);
    if (property == kMIDIPropertyUnitID) return alsa_midi().discovery.unit_id(object, out_string);
    if (property == kMIDIPropertyHolderName) {
        const AlsaMidi& midi = alsa_midi();
        if (object != midi.busy || midi.holder.pid <= 0) return kMIDIStatusUnknownProperty;
        StringRef string = platform::string_create_utf8(midi.holder.name, std::strlen(midi.holder.name));
        if (string == nullptr) return kStatusNoResources;
        *out_string = string;
        return kMIDIStatusOK;
    }
    if (property != kMIDIPropertyName) return kMIDIStatusUnknownProperty;
    return alsa_midi().discovery.name(object, out_string);
}

OSStatus MIDIObjectGetIntegerProperty(MIDIObjectRef object, MIDIPropertyID property, std::int32_t* out_value) {
    if (out_value == nullptr) return kStatusParameterError;
    AlsaMidi& midi = alsa_midi();
    // A client reads online while its sequencer handle is open: a client made
    // before the sequencer appeared reads offline until a count opens it.
    if ((object & SequencerClients::tag_mask) == SequencerClients::client_tag) {
        const SequencerClient* client = midi.clients.from_ref(object);
        if (client == nullptr) return kMIDIStatusInvalidObject;
        if (property == kMIDIPropertyDestinationChanges) {
            *out_value = midi.discovery.destination_changes();
            return kMIDIStatusOK;
        }
        if (property != kMIDIPropertyOffline) return kMIDIStatusUnknownProperty;
        *out_value = client->is_open() ? 0 : 1;
        return kMIDIStatusOK;
    }
    if (!DestinationRefs::is_destination(object)) return kMIDIStatusInvalidObject;
    if (property == kMIDIPropertyHolderPID) {
        *out_value = object == midi.busy ? midi.holder.pid : -1;
        return kMIDIStatusOK;
    }
    if (property == kMIDIPropertyUnitIDKind) return midi.discovery.unit_kind(object, out_value);
    if (property != kMIDIPropertyOffline) return kMIDIStatusUnknownProperty;
    return midi.discovery.offline(object, out_value);
}

OSStatus MIDISend(MIDIPortRef port_ref, MIDIEndpointRef destination, const MIDIPacketList* list) {
    AlsaMidi& midi = alsa_midi();
    OutputPort* port = nullptr;
    SequencerClient* client = midi.clients.from_port_ref(port_ref, &port);
    if (client == nullptr) return kMIDIStatusInvalidObject;
    if (list == nullptr) return kStatusParameterError;
    if (!client->is_open()) return kMIDIStatusNoConnection;
    // Trusts the announcements drained by the last count or offline read, so
    // that a send costs one write to the kernel (and a connection the first
    // time).
    Address address{};
    if (!midi.discovery.current(destination, &address)) return kMIDIStatusNoConnection;
    // A refusal takes the destination offline, so the caller finds it again
    // and starts afresh; one because the device is in use names its holder.
    const int connected = connect_port(*client, *port, destination, address);
    if (connected == -EAGAIN || connected == -EBUSY) {
        midi.busy = destination;
        midi.holder = find_device_holder(card_of(*client, address), address.port);
    }
    if (connected < 0 || !send_packets(*client, *port, address, list)) {
        midi.discovery.refused(address);
        return kMIDIStatusNoConnection;
    }
    return kMIDIStatusOK;
}

OSStatus MIDIClientDispose(MIDIClientRef client_ref) {
    AlsaMidi& midi = alsa_midi();
    SequencerClient* client = midi.clients.from_ref(client_ref);
    if (client == nullptr) return kMIDIStatusInvalidObject;
    midi.discovery.handles_changed(midi.clients.dispose(*client));
    return kMIDIStatusOK;
}

namespace platform {

int midi_wake_descriptor() { return alsa_midi().clients.wake_descriptor(); }

}  // namespace platform
