#include "platform/midi_services.h"

#include <alsa/asoundlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/alsa/alsa_midi.h"
#include "platform/alsa/packet_list_reader.h"

namespace {

// Statuses beyond those of the header, with the values the system gives them.
constexpr OSStatus kStatusParameterError = -50;
constexpr OSStatus kStatusServerStartError = -10840;  // no sequencer to open
constexpr OSStatus kStatusNoResources = -10841;       // every client or port slot taken

// Reference layout. Bit 31 set: a destination,
//   generation (15 bits) << 16 | sequencer client << 8 | sequencer port.
// Otherwise the top nibble tells clients from ports and a serial tells a
// disposed client's references from those of the client that reuses its slot:
//   client: kClientTag | serial (24 bits) << 4 | slot
//   port:   kPortTag   | serial (20 bits) << 8 | slot << 4 | port index
constexpr MIDIObjectRef kDestinationBit = 0x8000'0000u;
constexpr MIDIObjectRef kTagMask = 0xF000'0000u;
constexpr MIDIObjectRef kClientTag = 0x1000'0000u;
constexpr MIDIObjectRef kPortTag = 0x2000'0000u;
constexpr unsigned kGenerationMask = 0x7FFFu;

static_assert(kAlsaMidiMaxClients <= 16 && kAlsaMidiMaxPortsPerClient <= 16,
              "slots must fit a nibble of the references");

struct Client {
    snd_seq_t* seq = nullptr;
    snd_midi_event_t* encoder = nullptr;  // MIDI bytes to events, 256-byte system exclusive buffer
    snd_seq_client_info_t* client_info = nullptr;
    snd_seq_port_info_t* port_info = nullptr;
    int id = -1;  // sequencer client number, 1 to 191
    std::uint32_t serial = 0;
    std::array<int, kAlsaMidiMaxPortsPerClient> ports{};
    std::size_t port_count = 0;
};

// Generations of the sequencer's addresses (client 0..255, port 0..255). An
// address's generation is the sum of its port's, its client's and the epoch,
// so that the end of the port, the end of its client (a closing client's
// ports are announced too; either announcement is enough) and a lost
// announcement each change it. 15 bits: an address reused 32768 times in one
// poll period would read as its first incarnation.
struct Generations {
    std::uint16_t port[256][256];
    std::uint16_t client[256];
    std::uint16_t epoch;
};

std::array<Client, kAlsaMidiMaxClients> g_clients;
std::uint32_t g_next_serial = 1;
Generations g_generations;
std::array<MIDIEndpointRef, kAlsaMidiMaxDestinations> g_destinations;
ItemCount g_destination_count = 0;

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

unsigned generation_of(unsigned client, unsigned port) {
    return (unsigned{g_generations.port[client][port]} + g_generations.client[client] + g_generations.epoch) &
           kGenerationMask;
}

void bump(std::uint16_t& counter) { counter = static_cast<std::uint16_t>(counter + 1u); }

MIDIEndpointRef destination_ref(unsigned client, unsigned port) {
    return kDestinationBit | generation_of(client, port) << 16 | client << 8 | port;
}

struct Address {
    unsigned client;
    unsigned port;
};

// The address of a destination reference whose port has not ended since the
// reference was made (as far as the drained announcements tell).
bool current_address(MIDIEndpointRef ref, Address* address) {
    if ((ref & kDestinationBit) == 0) return false;
    const unsigned client = (ref >> 8) & 0xFFu;
    const unsigned port = ref & 0xFFu;
    if (((ref >> 16) & kGenerationMask) != generation_of(client, port)) return false;
    *address = {client, port};
    return true;
}

bool is_live(const Client& client) { return client.seq != nullptr; }

Client* first_live_client() {
    for (Client& client : g_clients) {
        if (is_live(client)) return &client;
    }
    return nullptr;
}

Client* client_from_ref(MIDIClientRef ref) {
    if ((ref & kTagMask) != kClientTag) return nullptr;
    const std::size_t slot = ref & 0xFu;
    if (slot >= g_clients.size()) return nullptr;
    Client& client = g_clients[slot];
    if (!is_live(client) || ((ref >> 4) & 0xFF'FFFFu) != (client.serial & 0xFF'FFFFu)) return nullptr;
    return &client;
}

Client* client_from_port_ref(MIDIPortRef ref, int* port) {
    if ((ref & kTagMask) != kPortTag) return nullptr;
    const std::size_t slot = (ref >> 4) & 0xFu;
    const std::size_t index = ref & 0xFu;
    if (slot >= g_clients.size()) return nullptr;
    Client& client = g_clients[slot];
    if (!is_live(client) || ((ref >> 8) & 0xF'FFFFu) != (client.serial & 0xF'FFFFu) || index >= client.port_count) {
        return nullptr;
    }
    *port = client.ports[index];
    return &client;
}

bool is_ours(int sequencer_client) {
    for (const Client& client : g_clients) {
        if (is_live(client) && client.id == sequencer_client) return true;
    }
    return false;
}

void apply_announcement(const snd_seq_event_t& event) {
    if (event.source.client != SND_SEQ_CLIENT_SYSTEM) return;
    switch (event.type) {
        case SND_SEQ_EVENT_PORT_EXIT: bump(g_generations.port[event.data.addr.client][event.data.addr.port]); break;
        case SND_SEQ_EVENT_CLIENT_EXIT: bump(g_generations.client[event.data.addr.client]); break;
        default: break;
    }
}

// Reads every announcement queued for `client` without blocking.
void drain_announcements(Client& client) {
    for (;;) {
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(client.seq, &event);
        if (result == -ENOSPC) {
            // The kernel dropped announcements (and cleared the queue): any
            // port may have ended meanwhile.
            bump(g_generations.epoch);
            continue;
        }
        if (result < 0) return;  // -EAGAIN: nothing more
        if (event != nullptr) apply_announcement(*event);
    }
}

void drain_all_announcements() {
    for (Client& client : g_clients) {
        if (is_live(client)) drain_announcements(client);
    }
}

void release(Client& client) {
    if (client.seq != nullptr) snd_seq_close(client.seq);
    if (client.encoder != nullptr) snd_midi_event_free(client.encoder);
    if (client.client_info != nullptr) snd_seq_client_info_free(client.client_info);
    if (client.port_info != nullptr) snd_seq_port_info_free(client.port_info);
    client = Client{};
}

bool port_exists(Client& client, Address address) {
    return snd_seq_get_any_port_info(client.seq, static_cast<int>(address.client), static_cast<int>(address.port),
                                     client.port_info) >= 0;
}

constexpr unsigned kDestinationCaps = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// "client:port", as aconnect and aplaymidi name the address.
OSStatus address_property(MIDIObjectRef object, StringRef* out_string) {
    if (first_live_client() == nullptr) return kMIDIStatusInvalidObject;
    drain_all_announcements();
    Address address{};
    if (!current_address(object, &address)) return kMIDIStatusInvalidObject;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%u:%u", address.client, address.port);
    StringRef string = platform::string_create_utf8(text, static_cast<std::size_t>(length));
    if (string == nullptr) return kStatusNoResources;
    *out_string = string;
    return kMIDIStatusOK;
}

}  // namespace

OSStatus MIDIClientCreate(const char* name, MIDINotifyProc, void*, MIDIClientRef* out_client) {
    if (name == nullptr || out_client == nullptr) return kStatusParameterError;
    Client* free_slot = nullptr;
    for (Client& client : g_clients) {
        if (!is_live(client)) {
            free_slot = &client;
            break;
        }
    }
    if (free_slot == nullptr) return kStatusNoResources;
    // With no live client nobody read the announcements: references made
    // before may name ports that have ended since.
    const bool no_client_was_live = first_live_client() == nullptr;

    // alsa-lib prints a line when /dev/snd/seq is missing; the failure is
    // reported by the status instead.
    const snd_lib_error_handler_t saved_handler = snd_lib_error;
    snd_lib_error_set_handler(ignore_alsa_error);
    Client client;
    const int opened = snd_seq_open(&client.seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    snd_lib_error_set_handler(saved_handler);
    if (opened < 0) return kStatusServerStartError;

    client.id = snd_seq_client_id(client.seq);
    const bool named = snd_seq_set_client_name(client.seq, name) >= 0;
    // Our own port for the announcements: writable (the kernel delivers only
    // to writable ports) but not exported, so that no one lists it.
    const int announce_port =
        snd_seq_create_simple_port(client.seq, "Announcements", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                   SND_SEQ_PORT_TYPE_APPLICATION);
    if (client.id < 0 || !named || announce_port < 0 ||
        snd_seq_connect_from(client.seq, announce_port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0 ||
        snd_midi_event_new(256, &client.encoder) < 0 || snd_seq_client_info_malloc(&client.client_info) < 0 ||
        snd_seq_port_info_malloc(&client.port_info) < 0) {
        release(client);
        return kStatusServerStartError;
    }
    if (no_client_was_live) bump(g_generations.epoch);

    client.serial = g_next_serial++;
    *free_slot = client;
    const auto slot = static_cast<MIDIClientRef>(free_slot - g_clients.data());
    *out_client = kClientTag | (client.serial & 0xFF'FFFFu) << 4 | slot;
    return kMIDIStatusOK;
}

OSStatus MIDIOutputPortCreate(MIDIClientRef client_ref, const char* name, MIDIPortRef* out_port) {
    Client* client = client_from_ref(client_ref);
    if (client == nullptr) return kMIDIStatusInvalidObject;
    if (name == nullptr || out_port == nullptr) return kStatusParameterError;
    if (client->port_count == client->ports.size()) return kStatusNoResources;
    const int port = snd_seq_create_simple_port(client->seq, name, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) return kStatusNoResources;
    const std::size_t index = client->port_count++;
    client->ports[index] = port;
    const auto slot = static_cast<MIDIPortRef>(client - g_clients.data());
    *out_port = kPortTag | (client->serial & 0xF'FFFFu) << 8 | slot << 4 | static_cast<MIDIPortRef>(index);
    return kMIDIStatusOK;
}

ItemCount MIDIGetNumberOfDestinations() {
    g_destination_count = 0;
    Client* client = first_live_client();
    if (client == nullptr) return 0;
    drain_all_announcements();

    snd_seq_client_info_t* client_info = client->client_info;
    snd_seq_port_info_t* port_info = client->port_info;
    snd_seq_client_info_set_client(client_info, -1);
    while (snd_seq_query_next_client(client->seq, client_info) >= 0) {
        const int id = snd_seq_client_info_get_client(client_info);
        if (id == SND_SEQ_CLIENT_SYSTEM || is_ours(id)) continue;
        snd_seq_port_info_set_client(port_info, id);
        snd_seq_port_info_set_port(port_info, -1);
        while (snd_seq_query_next_port(client->seq, port_info) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port_info);
            if ((caps & kDestinationCaps) != kDestinationCaps || (caps & SND_SEQ_PORT_CAP_NO_EXPORT) != 0) continue;
            if (g_destination_count == g_destinations.size()) return g_destination_count;
            g_destinations[g_destination_count++] =
                destination_ref(static_cast<unsigned>(id) & 0xFFu,
                                static_cast<unsigned>(snd_seq_port_info_get_port(port_info)) & 0xFFu);
        }
    }
    return g_destination_count;
}

MIDIEndpointRef MIDIGetDestination(ItemCount index) { return index < g_destination_count ? g_destinations[index] : 0; }

OSStatus MIDIObjectGetStringProperty(MIDIObjectRef object, MIDIPropertyID property, StringRef* out_string) {
    if (out_string == nullptr) return kStatusParameterError;
    if ((object & kDestinationBit) == 0) return kMIDIStatusInvalidObject;
    if (property == kMIDIPropertyAddress) return address_property(object, out_string);
    if (property != kMIDIPropertyName) return kMIDIStatusUnknownProperty;
    Client* client = first_live_client();
    if (client == nullptr) return kMIDIStatusInvalidObject;
    drain_all_announcements();
    Address address{};
    if (!current_address(object, &address) ||
        snd_seq_get_any_client_info(client->seq, static_cast<int>(address.client), client->client_info) < 0) {
        return kMIDIStatusInvalidObject;
    }
    const char* name = snd_seq_client_info_get_name(client->client_info);
    StringRef string = platform::string_create_utf8(name, std::strlen(name));
    if (string == nullptr) return kStatusNoResources;
    *out_string = string;
    return kMIDIStatusOK;
}

OSStatus MIDIObjectGetIntegerProperty(MIDIObjectRef object, MIDIPropertyID property, std::int32_t* out_value) {
    if (out_value == nullptr) return kStatusParameterError;
    // A client exists only while its sequencer is open.
    if ((object & kTagMask) == kClientTag && property == kMIDIPropertyOffline) {
        if (client_from_ref(object) == nullptr) return kMIDIStatusInvalidObject;
        *out_value = 0;
        return kMIDIStatusOK;
    }
    if ((object & kDestinationBit) == 0) return kMIDIStatusInvalidObject;
    if (property != kMIDIPropertyOffline) return kMIDIStatusUnknownProperty;
    Client* client = first_live_client();
    if (client == nullptr) {
        *out_value = 1;
        return kMIDIStatusOK;
    }
    drain_all_announcements();
    Address address{};
    bool online = current_address(object, &address);
    if (online && !port_exists(*client, address)) {
        // Gone without an announcement read yet: keep this reference offline
        // even if a port comes back at the address.
        bump(g_generations.port[address.client][address.port]);
        online = false;
    }
    *out_value = online ? 0 : 1;
    return kMIDIStatusOK;
}

OSStatus MIDISend(MIDIPortRef port_ref, MIDIEndpointRef destination, const MIDIPacketList* list) {
    int port = -1;
    Client* client = client_from_port_ref(port_ref, &port);
    if (client == nullptr) return kMIDIStatusInvalidObject;
    if (list == nullptr) return kStatusParameterError;
    // Trusts the announcements drained by the last count or offline read, so
    // that a send costs one write to the kernel.
    Address address{};
    if (!current_address(destination, &address)) return kMIDIStatusNoConnection;

    snd_seq_event_t event;
    const auto source_port = static_cast<unsigned char>(port);
    const auto dest_client = static_cast<unsigned char>(address.client);
    const auto dest_port = static_cast<unsigned char>(address.port);
    bool written = true;
    read_packet_list(list, [&](const unsigned char* data, std::size_t length) {
        if (!written) return;
        // A packet holds whole messages: running status never crosses packets.
        snd_midi_event_reset_encode(client->encoder);
        std::size_t done = 0;
        while (done < length) {
            snd_seq_ev_clear(&event);
            const long used =
                snd_midi_event_encode(client->encoder, data + done, static_cast<long>(length - done), &event);
            if (used <= 0) break;
            done += static_cast<std::size_t>(used);
            if (event.type == SND_SEQ_EVENT_NONE) continue;  // message not complete yet
            snd_seq_ev_set_source(&event, source_port);
            snd_seq_ev_set_dest(&event, dest_client, dest_port);
            snd_seq_ev_set_direct(&event);
            if (snd_seq_event_output(client->seq, &event) < 0) {
                written = false;
                return;
            }
        }
    });
    if (!written) {
        snd_seq_drop_output(client->seq);
        return kMIDIStatusNoConnection;
    }
    if (snd_seq_drain_output(client->seq) < 0) {
        // Leaves nothing behind for the next send to repeat.
        snd_seq_drop_output(client->seq);
        return kMIDIStatusNoConnection;
    }
    return kMIDIStatusOK;
}

OSStatus MIDIClientDispose(MIDIClientRef client_ref) {
    Client* client = client_from_ref(client_ref);
    if (client == nullptr) return kMIDIStatusInvalidObject;
    release(*client);
    return kMIDIStatusOK;
}
