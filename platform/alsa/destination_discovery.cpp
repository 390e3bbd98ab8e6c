#include "platform/alsa/destination_discovery.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/alsa/midi_statuses.h"

namespace {

bool port_exists(const SequencerClient& client, Address address) {
    return snd_seq_get_any_port_info(client.seq, static_cast<int>(address.client), static_cast<int>(address.port),
                                     client.port_info) >= 0;
}

}  // namespace

SequencerQuery DestinationDiscovery::query_of(const SequencerClient& client) const {
    const auto excluded = [](const void* context, int sequencer_client) {
        return sequencer_client == SND_SEQ_CLIENT_SYSTEM ||
               static_cast<const SequencerClients*>(context)->is_ours(sequencer_client);
    };
    return {client.seq, client.client_info, client.port_info, excluded, &clients_};
}

void DestinationDiscovery::handles_changed(const HandleChanges& changes) {
    if (changes.opened) name_watch_.open();  // with the sequencer comes its listing, if /proc is there
    if (changes.first) refs_.all_ended();
    if (changes.any) rescan_ = true;
    if (clients_.first_open() == nullptr) list_.clear();
}

// A client whose name was read anew: one that took another name is a new
// destination, so that a held device that renamed itself away is let go,
// and one renamed back is found and set afresh.
void DestinationDiscovery::note(unsigned client, DestinationList::Result result) {
    if (result == DestinationList::Result::changed) refs_.client_changed(client);
    if (result == DestinationList::Result::failed) rescan_ = true;
}

void DestinationDiscovery::refused(Address address) {
    refs_.port_ended(address);
    rescan_ = true;
}

void DestinationDiscovery::apply(const snd_seq_event_t& event) {
    if (!DestinationList::is_announcement(event)) return;
    const Address address = DestinationList::announced_address(event);
    if (event.type == SND_SEQ_EVENT_PORT_EXIT) refs_.port_ended(address);
    if (event.type == SND_SEQ_EVENT_CLIENT_EXIT) refs_.client_changed(address.client);
    if (rescan_) return;  // the scan to come reads everything afresh
    note(address.client, list_.apply(query_of(*clients_.first_open()), event));
}

// The kernel dropped announcements: any port may have ended meanwhile. A
// destination one of our ports is still connected to is the port it was (a
// connection ends with either of its ports, and only we connect our ports;
// see alsa_midi.h for what a third party could do); every other reference
// ends.
void DestinationDiscovery::survive_lost_announcements() {
    rescan_ = true;
    std::array<Address, kAlsaMidiMaxClients * kAlsaMidiMaxPortsPerClient> standing{};
    std::size_t standing_count = 0;
    for (const SequencerClient& client : clients_.all()) {
        if (!client.is_open()) continue;
        for (std::size_t i = 0; i < client.port_count; ++i) {
            const OutputPort& port = client.ports[i];
            Address to{};
            if (port.id < 0 || !refs_.current(port.connected, &to)) continue;
            if (connection_stands(client, port, to)) standing[standing_count++] = to;
        }
    }
    refs_.all_ended_except(std::span(standing.data(), standing_count));
}

// Reads every event queued for `client` without blocking.
void DestinationDiscovery::drain(SequencerClient& client) {
    for (;;) {
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(client.seq, &event);
        if (result == -ENOSPC) {
            // The kernel has cleared the queue; what came after is read on.
            survive_lost_announcements();
            continue;
        }
        if (result < 0) return;  // -EAGAIN: nothing more
        if (event != nullptr) apply(*event);
    }
}

void DestinationDiscovery::drain_all() {
    bool any_open = false;
    for (SequencerClient& client : clients_.all()) {
        if (!client.is_open()) continue;
        any_open = true;
        drain(client);
    }
    if (any_open && sleep_watch_.slept()) {
        refs_.all_ended();
        rescan_ = true;
    }
    if (any_open) drained_since_changes_read_ = true;
}

void DestinationDiscovery::scan(const SequencerClient& client) {
    rescan_ = false;  // what is announced from now on is applied to the new list
    const auto renamed = [](void* context, unsigned renamed_client) {
        static_cast<DestinationRefs*>(context)->client_changed(renamed_client);
    };
    list_.rescan(query_of(client), &refs_, renamed);
}

ItemCount DestinationDiscovery::count() {
    handles_changed(clients_.open_waiting());
    SequencerClient* client = clients_.first_open();
    if (client == nullptr) return 0;
    drain_all();
    if (rescan_) {
        scan(*client);
    } else {
        const auto differs = [](void* context, unsigned renamed_client) {
            auto* discovery = static_cast<DestinationDiscovery*>(context);
            const SequencerQuery query = discovery->query_of(*discovery->clients_.first_open());
            discovery->note(renamed_client, discovery->list_.refresh_name(query, renamed_client));
        };
        name_watch_.look(list_, this, differs);
        if (rescan_) scan(*client);
    }
    return static_cast<ItemCount>(list_.size());
}

MIDIEndpointRef DestinationDiscovery::at(ItemCount index) const {
    return index < list_.size() ? refs_.ref_at(list_.at(index)) : 0;
}

// "client:port", as aconnect and aplaymidi name the address.
OSStatus DestinationDiscovery::address(MIDIEndpointRef ref, StringRef* out_string) {
    if (clients_.first_open() == nullptr) return kMIDIStatusInvalidObject;
    drain_all();
    Address at{};
    if (!refs_.current(ref, &at)) return kMIDIStatusInvalidObject;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%u:%u", at.client, at.port);
    StringRef string = platform::string_create_utf8(text, static_cast<std::size_t>(length));
    if (string == nullptr) return kStatusNoResources;
    *out_string = string;
    return kMIDIStatusOK;
}

OSStatus DestinationDiscovery::name(MIDIEndpointRef ref, StringRef* out_string) {
    SequencerClient* client = clients_.first_open();
    Address at{};
    if (client == nullptr || !refs_.current(ref, &at)) return kMIDIStatusInvalidObject;
    if (StringRef known = list_.name_of(at.client); known != nullptr) {
        *out_string = platform::string_retain(known);
        return kMIDIStatusOK;
    }
    // Not in the last scan's list: asked of the kernel.
    if (snd_seq_get_any_client_info(client->seq, static_cast<int>(at.client), client->client_info) < 0) {
        return kMIDIStatusInvalidObject;
    }
    const char* text = snd_seq_client_info_get_name(client->client_info);
    StringRef string = platform::string_create_utf8(text, std::strlen(text));
    if (string == nullptr) return kStatusNoResources;
    *out_string = string;
    return kMIDIStatusOK;
}

OSStatus DestinationDiscovery::offline(MIDIEndpointRef ref, std::int32_t* out_value) {
    SequencerClient* client = clients_.first_open();
    if (client == nullptr) {
        *out_value = 1;
        return kMIDIStatusOK;
    }
    drain_all();
    Address at{};
    bool online = refs_.current(ref, &at);
    if (online && !port_exists(*client, at)) {
        // Gone without an announcement read yet: keep this reference offline
        // even if a port comes back at the address.
        refused(at);
        online = false;
    }
    if (online) {
        // The one rename that matters while a device is held: its own, which
        // the kernel may not announce.
        const DestinationList::Result named = list_.refresh_name(query_of(*client), at.client);
        if (named == DestinationList::Result::changed) refs_.client_changed(at.client);
        if (named == DestinationList::Result::failed) refused(at);
        online = refs_.current(ref, &at);
    }
    *out_value = online ? 0 : 1;
    return kMIDIStatusOK;
}

OSStatus DestinationDiscovery::unit_id(MIDIEndpointRef ref, StringRef* out_string) {
    const SequencerClient* client = clients_.first_open();
    Address at{};
    if (client == nullptr || !refs_.current(ref, &at)) return kMIDIStatusInvalidObject;
    return units_.id(query_of(*client), list_, refs_, at, out_string);
}

OSStatus DestinationDiscovery::unit_kind(MIDIEndpointRef ref, std::int32_t* out_value) {
    const SequencerClient* client = clients_.first_open();
    Address at{};
    if (client == nullptr || !refs_.current(ref, &at)) return kMIDIStatusInvalidObject;
    return units_.kind(query_of(*client), list_, refs_, at, out_value);
}

std::int32_t DestinationDiscovery::destination_changes() {
    if (SequencerClient* client = clients_.first_open(); client != nullptr) {
        if (!drained_since_changes_read_) drain_all();
        if (rescan_) scan(*client);
    }
    drained_since_changes_read_ = false;
    return static_cast<std::int32_t>(list_.changes());
}
