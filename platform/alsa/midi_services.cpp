#include "platform/midi_services.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/alsa/alsa_midi.h"
#include "platform/alsa/client_name_watch.h"
#include "platform/alsa/destination_list.h"
#include "platform/alsa/packet_list_reader.h"
#include "platform/alsa/sleep_watch.h"
#include "platform/midi_wake.h"

namespace {

// Statuses beyond those of the header, with the values the system gives them.
constexpr OSStatus kStatusParameterError = -50;
constexpr OSStatus kStatusServerStartError = -10840;  // the client cannot be set up
constexpr OSStatus kStatusNoResources = -10841;       // every client or port slot taken

// The kernel's sequencer device, which alsa-lib's "hw" sequencer opens.
constexpr const char* kSequencerDevice = "/dev/snd/seq";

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

struct OutputPort {
    std::string name;
    int id = -1;                    // sequencer port number while the handle is open
    MIDIEndpointRef connected = 0;  // the destination this port is connected to, or 0
};

struct Client {
    bool used = false;
    snd_seq_t* seq = nullptr;  // none until the sequencer could be opened
    int poll_fd = -1;
    int id = -1;  // sequencer client number, 1 to 191, while open
    std::string name;
    snd_midi_event_t* encoder = nullptr;  // MIDI bytes to events, 256-byte system exclusive buffer
    snd_seq_client_info_t* client_info = nullptr;
    snd_seq_port_info_t* port_info = nullptr;
    std::uint32_t serial = 0;
    std::array<OutputPort, kAlsaMidiMaxPortsPerClient> ports{};
    std::size_t port_count = 0;
};

// Generations of the sequencer's addresses (client 0..255, port 0..255). An
// address's generation is the sum of its port's, its client's and the epoch,
// so that the end of the port, the end of its client (a closing client's
// ports are announced too; either announcement is enough) and lost
// announcements each change it. 15 bits: an address reused 32768 times
// between two drains would read as its first incarnation.
struct Generations {
    std::uint16_t port[256][256];
    std::uint16_t client[256];
    std::uint16_t epoch;
};

std::array<Client, kAlsaMidiMaxClients> g_clients;
std::uint32_t g_next_serial = 1;
Generations g_generations;
// The destinations in address order with their clients' names, kept current
// from the announcements.
DestinationList g_list;
// The list cannot be trusted (announcements lost, a send refused, a port gone
// unannounced, a query failed, a handle opened): the next count scans afresh.
bool g_rescan = true;
// Renames the kernel does not announce, looked for at counts.
ClientNameWatch g_name_watch;
int g_wake_fd = -1;  // epoll descriptor over the open handles, made on first request
// Where the kernel would give a client but setting it up failed (alsa-lib's
// configuration, say), counts that skip the next try, so that a failure
// that lasts costs a full try once in up to 64 counts, not at every poll.
unsigned g_open_backoff = 0;
unsigned g_open_skips = 0;
// Looked at with each drain: a device may lose its state in a sleep while its
// port stays, so every reference made before a sleep reads offline after it.
SleepWatch g_sleep_watch;

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

unsigned generation_of(Address address) {
    return (unsigned{g_generations.port[address.client][address.port]} + g_generations.client[address.client] +
            g_generations.epoch) &
           kGenerationMask;
}

void bump(std::uint16_t& counter) { counter = static_cast<std::uint16_t>(counter + 1u); }

// The reference at `address` from now on is a new destination.
void end_incarnation(Address address) { bump(g_generations.port[address.client][address.port]); }

// The kernel refused to connect to or deliver to `address`: its reference
// reads offline from now on, and the next count scans again, since the port
// may have ended or changed in ways that are not announced.
void refuse(Address address) {
    end_incarnation(address);
    g_rescan = true;
}

MIDIEndpointRef destination_ref(Address address) {
    return kDestinationBit | generation_of(address) << 16 | address.client << 8 | address.port;
}

Address address_of(MIDIEndpointRef ref) { return {(ref >> 8) & 0xFFu, ref & 0xFFu}; }

// The address of a destination reference whose port has not ended since the
// reference was made (as far as the drained announcements tell).
bool current_address(MIDIEndpointRef ref, Address* address) {
    if ((ref & kDestinationBit) == 0) return false;
    const Address at = address_of(ref);
    if (((ref >> 16) & kGenerationMask) != generation_of(at)) return false;
    *address = at;
    return true;
}

bool is_open(const Client& client) { return client.seq != nullptr; }

// The handle that lists and queries, or none.
Client* first_open_client() {
    for (Client& client : g_clients) {
        if (is_open(client)) return &client;
    }
    return nullptr;
}

Client* client_from_ref(MIDIClientRef ref) {
    if ((ref & kTagMask) != kClientTag) return nullptr;
    const std::size_t slot = ref & 0xFu;
    if (slot >= g_clients.size()) return nullptr;
    Client& client = g_clients[slot];
    if (!client.used || ((ref >> 4) & 0xFF'FFFFu) != (client.serial & 0xFF'FFFFu)) return nullptr;
    return &client;
}

Client* client_from_port_ref(MIDIPortRef ref, OutputPort** port) {
    if ((ref & kTagMask) != kPortTag) return nullptr;
    const std::size_t slot = (ref >> 4) & 0xFu;
    const std::size_t index = ref & 0xFu;
    if (slot >= g_clients.size()) return nullptr;
    Client& client = g_clients[slot];
    if (!client.used || ((ref >> 8) & 0xF'FFFFu) != (client.serial & 0xF'FFFFu) || index >= client.port_count) {
        return nullptr;
    }
    *port = &client.ports[index];
    return &client;
}

bool is_ours(int sequencer_client) {
    return std::any_of(g_clients.begin(), g_clients.end(),
                       [&](const Client& client) { return is_open(client) && client.id == sequencer_client; });
}

bool is_announcement_type(int type) {
    switch (type) {
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_CLIENT_EXIT:
        case SND_SEQ_EVENT_CLIENT_CHANGE:
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_EXIT:
        case SND_SEQ_EVENT_PORT_CHANGE: return true;
        default: return false;
    }
}

bool excluded_client(int sequencer_client) {
    return sequencer_client == SND_SEQ_CLIENT_SYSTEM || is_ours(sequencer_client);
}

SequencerQuery query_of(const Client& client) {
    return {client.seq, client.client_info, client.port_info, excluded_client};
}

// A client that took another name: references to its destinations made
// before read offline, so that a held device that renamed itself away is let
// go, and one renamed back is found and set afresh.
void renamed(unsigned client) { bump(g_generations.client[client & 0xFFu]); }

// Only the kernel can send as the system client: an event from anyone else is
// not an announcement, whatever its type.
void apply_announcement(const snd_seq_event_t& event) {
    if (event.source.client != SND_SEQ_CLIENT_SYSTEM || event.source.port != SND_SEQ_PORT_SYSTEM_ANNOUNCE ||
        !is_announcement_type(event.type)) {
        return;
    }
    const Address address{event.data.addr.client, event.data.addr.port};
    if (event.type == SND_SEQ_EVENT_PORT_EXIT) end_incarnation(address);
    if (event.type == SND_SEQ_EVENT_CLIENT_EXIT) bump(g_generations.client[address.client]);
    if (g_rescan) return;  // the scan to come reads everything afresh
    const SequencerQuery query = query_of(*first_open_client());
    DestinationList::Result result = DestinationList::Result::same;
    switch (event.type) {
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_CHANGE: result = g_list.port_started(query, address); break;
        case SND_SEQ_EVENT_PORT_EXIT: g_list.port_ended(address); break;
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_CLIENT_CHANGE: result = g_list.client_changed(query, address.client); break;
        case SND_SEQ_EVENT_CLIENT_EXIT: g_list.client_ended(address.client); break;
        default: break;
    }
    if (result == DestinationList::Result::changed) renamed(address.client);
    if (result == DestinationList::Result::failed) g_rescan = true;
}

bool connection_stands(const Client& client, const OutputPort& port, Address to) {
    snd_seq_port_subscribe_t* subscription = nullptr;
    snd_seq_port_subscribe_alloca(&subscription);
    const snd_seq_addr_t sender{static_cast<unsigned char>(client.id), static_cast<unsigned char>(port.id)};
    const snd_seq_addr_t dest{static_cast<unsigned char>(to.client), static_cast<unsigned char>(to.port)};
    snd_seq_port_subscribe_set_sender(subscription, &sender);
    snd_seq_port_subscribe_set_dest(subscription, &dest);
    return snd_seq_get_port_subscription(client.seq, subscription) == 0;
}

// The kernel dropped announcements: any port may have ended meanwhile. A
// destination one of our ports is still connected to is the port it was (a
// connection ends with either of its ports, and only we connect our ports;
// see the header for what a third party could do); every other reference is
// taken offline.
void survive_lost_announcements() {
    g_rescan = true;
    std::array<Address, kAlsaMidiMaxClients * kAlsaMidiMaxPortsPerClient> kept{};
    std::size_t kept_count = 0;
    for (const Client& client : g_clients) {
        if (!is_open(client)) continue;
        for (std::size_t i = 0; i < client.port_count; ++i) {
            const OutputPort& port = client.ports[i];
            Address to{};
            if (port.id < 0 || !current_address(port.connected, &to)) continue;
            if (connection_stands(client, port, to)) kept[kept_count++] = to;
        }
    }
    bump(g_generations.epoch);
    // The new epoch counted once against each kept address's port counter
    // leaves that address's generation as it was.
    std::sort(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kept_count));
    const auto end = std::unique(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kept_count));
    for (auto it = kept.begin(); it != end; ++it) {
        std::uint16_t& counter = g_generations.port[it->client][it->port];
        counter = static_cast<std::uint16_t>(counter - 1u);
    }
}

// Reads every event queued for `client` without blocking.
void drain_announcements(Client& client) {
    for (;;) {
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(client.seq, &event);
        if (result == -ENOSPC) {
            // The kernel has cleared the queue; what came after is read on.
            survive_lost_announcements();
            continue;
        }
        if (result < 0) return;  // -EAGAIN: nothing more
        if (event != nullptr) apply_announcement(*event);
    }
}

void drain_all_announcements() {
    bool any_open = false;
    for (Client& client : g_clients) {
        if (!is_open(client)) continue;
        any_open = true;
        drain_announcements(client);
    }
    if (any_open && g_sleep_watch.slept()) {
        bump(g_generations.epoch);
        g_rescan = true;
    }
}

void watch_for_wake(const Client& client) {
    if (g_wake_fd < 0 || client.poll_fd < 0) return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = client.poll_fd;
    epoll_ctl(g_wake_fd, EPOLL_CTL_ADD, client.poll_fd, &event);
}

void close_handle(Client& client) {
    if (client.seq == nullptr) return;
    if (g_wake_fd >= 0 && client.poll_fd >= 0) epoll_ctl(g_wake_fd, EPOLL_CTL_DEL, client.poll_fd, nullptr);
    snd_seq_close(client.seq);
    client.seq = nullptr;
    client.poll_fd = -1;
    client.id = -1;
    for (OutputPort& port : client.ports) {
        port.id = -1;
        port.connected = 0;
    }
    g_rescan = true;
}

void release(Client& client) {
    close_handle(client);
    if (client.encoder != nullptr) snd_midi_event_free(client.encoder);
    if (client.client_info != nullptr) snd_seq_client_info_free(client.client_info);
    if (client.port_info != nullptr) snd_seq_port_info_free(client.port_info);
    client = Client{};
}

// Whether the kernel would give us a sequencer client now. One open(2) and no
// allocation when it would not, so that a machine without a sequencer (or
// with every client slot taken) can be asked on every poll; alsa-lib's own
// open reads its configuration and allocates.
bool sequencer_opens() {
    const int fd = open(kSequencerDevice, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool create_port(Client& client, OutputPort& port) {
    port.id =
        snd_seq_create_simple_port(client.seq, port.name.c_str(), SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    return port.id >= 0;
}

// Sets up the client's handle, its announcement port and the ports asked for
// so far; false, with nothing left open, when any of it fails.
bool open_handle(Client& client) {
    // With no handle open nobody read the announcements: references made
    // before may name ports that have ended since.
    const bool none_was_open = first_open_client() == nullptr;

    // alsa-lib prints a line when the open fails; the caller tries again.
    const snd_lib_error_handler_t saved_handler = snd_lib_error;
    snd_lib_error_set_handler(ignore_alsa_error);
    const int opened = snd_seq_open(&client.seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    snd_lib_error_set_handler(saved_handler);
    if (opened < 0) {
        client.seq = nullptr;
        return false;
    }
    client.id = snd_seq_client_id(client.seq);

    // Name, filter and pool before any port exists: an announcement is never
    // queued into a pool that a resize would empty. Only the announcement
    // types reach the queue, whoever sends them.
    snd_seq_client_info_t* info = client.client_info;
    bool ready = client.id >= 0 && snd_seq_get_client_info(client.seq, info) >= 0;
    if (ready) {
        snd_seq_client_info_set_name(info, client.name.c_str());
        for (int type : {SND_SEQ_EVENT_CLIENT_START, SND_SEQ_EVENT_CLIENT_EXIT, SND_SEQ_EVENT_CLIENT_CHANGE,
                         SND_SEQ_EVENT_PORT_START, SND_SEQ_EVENT_PORT_EXIT, SND_SEQ_EVENT_PORT_CHANGE}) {
            snd_seq_client_info_event_filter_add(info, type);
        }
        ready = snd_seq_set_client_info(client.seq, info) >= 0 &&
                snd_seq_set_client_pool_input(client.seq, kAlsaMidiInputPool) >= 0;
    }
    // Our own port for the announcements: writable (the kernel delivers only
    // to writable ports) but not exported, so that no one lists it.
    const int announce_port = ready ? snd_seq_create_simple_port(client.seq, "Announcements",
                                                                 SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                                 SND_SEQ_PORT_TYPE_APPLICATION)
                                    : -1;
    ready = announce_port >= 0 &&
            snd_seq_connect_from(client.seq, announce_port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) >= 0;
    for (std::size_t i = 0; ready && i < client.port_count; ++i) ready = create_port(client, client.ports[i]);
    pollfd descriptor{};
    if (ready) ready = snd_seq_poll_descriptors(client.seq, &descriptor, 1, POLLIN) == 1;
    if (!ready) {
        close_handle(client);
        return false;
    }
    client.poll_fd = descriptor.fd;
    watch_for_wake(client);
    g_name_watch.open();  // with the sequencer comes its listing, if /proc is there
    if (none_was_open) bump(g_generations.epoch);
    g_rescan = true;
    return true;
}

void open_waiting_handles() {
    if (g_open_skips > 0) {
        --g_open_skips;
        return;
    }
    for (Client& client : g_clients) {
        if (!client.used || is_open(client)) continue;
        if (!sequencer_opens()) return;  // the usual case: cheap, and tried again at the next count
        if (!open_handle(client)) {
            g_open_backoff = std::min(g_open_backoff * 2 + 1, 63u);
            g_open_skips = g_open_backoff;
            return;
        }
        g_open_backoff = 0;
    }
}

void scan(const Client& client) {
    g_rescan = false;  // what is announced from now on is applied to the new list
    g_list.rescan(query_of(client), renamed);
}

void name_differs(void* context, unsigned sequencer_client) {
    const auto* client = static_cast<const Client*>(context);
    const DestinationList::Result result = g_list.refresh_name(query_of(*client), sequencer_client);
    if (result == DestinationList::Result::changed) renamed(sequencer_client);
    if (result == DestinationList::Result::failed) g_rescan = true;  // gone, its exit not read yet
}

bool port_exists(Client& client, Address address) {
    return snd_seq_get_any_port_info(client.seq, static_cast<int>(address.client), static_cast<int>(address.port),
                                     client.port_info) >= 0;
}

// Makes `port` connected to `to` (reference `destination`), replacing the
// connection it had; false when the kernel refuses.
bool connect(Client& client, OutputPort& port, MIDIEndpointRef destination, Address to) {
    if (port.connected == destination) return true;
    if (port.connected != 0) {
        // Also where the old reference has ended but its port lives on (a
        // refused send): a new incarnation starts with a new connection.
        const Address old = address_of(port.connected);
        snd_seq_disconnect_to(client.seq, port.id, static_cast<int>(old.client), static_cast<int>(old.port));
        port.connected = 0;
    }
    if (snd_seq_connect_to(client.seq, port.id, static_cast<int>(to.client), static_cast<int>(to.port)) < 0 &&
        !connection_stands(client, port, to)) {  // someone else may have connected it for us
        return false;
    }
    port.connected = destination;
    return true;
}

// Writes what alsa-lib holds; a partial write leaves the refused event first
// in its buffer, so writing again reports the refusal.
bool drain_output(snd_seq_t* seq) {
    int left = snd_seq_drain_output(seq);
    while (left > 0) {
        const int before = left;
        left = snd_seq_drain_output(seq);
        if (left >= before) return false;
    }
    return left == 0;
}

// "client:port", as aconnect and aplaymidi name the address.
OSStatus address_property(MIDIObjectRef object, StringRef* out_string) {
    if (first_open_client() == nullptr) return kMIDIStatusInvalidObject;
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
    const auto free_slot = std::find_if(g_clients.begin(), g_clients.end(), [](const Client& c) { return !c.used; });
    if (free_slot == g_clients.end()) return kStatusNoResources;

    Client client;
    client.used = true;
    client.name = name;
    if (snd_midi_event_new(256, &client.encoder) < 0 || snd_seq_client_info_malloc(&client.client_info) < 0 ||
        snd_seq_port_info_malloc(&client.port_info) < 0) {
        release(client);
        return kStatusServerStartError;
    }
    client.serial = g_next_serial++;
    *free_slot = std::move(client);
    if (sequencer_opens()) open_handle(*free_slot);  // or at a later count
    const auto slot = static_cast<MIDIClientRef>(free_slot - g_clients.begin());
    *out_client = kClientTag | (free_slot->serial & 0xFF'FFFFu) << 4 | slot;
    return kMIDIStatusOK;
}

OSStatus MIDIOutputPortCreate(MIDIClientRef client_ref, const char* name, MIDIPortRef* out_port) {
    Client* client = client_from_ref(client_ref);
    if (client == nullptr) return kMIDIStatusInvalidObject;
    if (name == nullptr || out_port == nullptr) return kStatusParameterError;
    if (client->port_count == client->ports.size()) return kStatusNoResources;
    OutputPort& port = client->ports[client->port_count];
    port = OutputPort{name};
    if (is_open(*client) && !create_port(*client, port)) return kStatusNoResources;
    const std::size_t index = client->port_count++;
    const auto slot = static_cast<MIDIPortRef>(client - g_clients.data());
    *out_port = kPortTag | (client->serial & 0xF'FFFFu) << 8 | slot << 4 | static_cast<MIDIPortRef>(index);
    return kMIDIStatusOK;
}

ItemCount MIDIGetNumberOfDestinations() {
    open_waiting_handles();
    Client* client = first_open_client();
    if (client == nullptr) {
        g_list.clear();
        return 0;
    }
    drain_all_announcements();
    if (g_rescan) {
        scan(*client);
    } else {
        g_name_watch.look(g_list, client, name_differs);
        if (g_rescan) scan(*client);
    }
    return static_cast<ItemCount>(g_list.size());
}

MIDIEndpointRef MIDIGetDestination(ItemCount index) {
    return index < g_list.size() ? destination_ref(g_list.at(index)) : 0;
}

OSStatus MIDIObjectGetStringProperty(MIDIObjectRef object, MIDIPropertyID property, StringRef* out_string) {
    if (out_string == nullptr) return kStatusParameterError;
    if ((object & kDestinationBit) == 0) return kMIDIStatusInvalidObject;
    if (property == kMIDIPropertyAddress) return address_property(object, out_string);
    if (property != kMIDIPropertyName) return kMIDIStatusUnknownProperty;
    Client* client = first_open_client();
    Address address{};
    if (client == nullptr || !current_address(object, &address)) return kMIDIStatusInvalidObject;
    if (StringRef name = g_list.name_of(address.client); name != nullptr) {
        *out_string = platform::string_retain(name);
        return kMIDIStatusOK;
    }
    // Not in the last scan's list: asked of the kernel.
    if (snd_seq_get_any_client_info(client->seq, static_cast<int>(address.client), client->client_info) < 0) {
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
    // A client reads online while its sequencer handle is open: a client made
    // before the sequencer appeared reads offline until a count opens it.
    if ((object & kTagMask) == kClientTag && property == kMIDIPropertyOffline) {
        const Client* client = client_from_ref(object);
        if (client == nullptr) return kMIDIStatusInvalidObject;
        *out_value = is_open(*client) ? 0 : 1;
        return kMIDIStatusOK;
    }
    if ((object & kDestinationBit) == 0) return kMIDIStatusInvalidObject;
    if (property != kMIDIPropertyOffline) return kMIDIStatusUnknownProperty;
    Client* client = first_open_client();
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
        end_incarnation(address);
        g_rescan = true;
        online = false;
    }
    if (online) {
        // The one rename that matters while a device is held: its own, which
        // the kernel may not announce.
        const DestinationList::Result named = g_list.refresh_name(query_of(*client), address.client);
        if (named == DestinationList::Result::changed) renamed(address.client);
        if (named == DestinationList::Result::failed) {
            end_incarnation(address);
            g_rescan = true;
        }
        online = current_address(object, &address);
    }
    *out_value = online ? 0 : 1;
    return kMIDIStatusOK;
}

OSStatus MIDISend(MIDIPortRef port_ref, MIDIEndpointRef destination, const MIDIPacketList* list) {
    OutputPort* port = nullptr;
    Client* client = client_from_port_ref(port_ref, &port);
    if (client == nullptr) return kMIDIStatusInvalidObject;
    if (list == nullptr) return kStatusParameterError;
    if (!is_open(*client)) return kMIDIStatusNoConnection;
    // Trusts the announcements drained by the last count or offline read, so
    // that a send costs one write to the kernel (and a connection the first
    // time).
    Address address{};
    if (!current_address(destination, &address)) return kMIDIStatusNoConnection;
    if (!connect(*client, *port, destination, address)) {
        refuse(address);
        return kMIDIStatusNoConnection;
    }

    snd_seq_event_t event;
    const auto source_port = static_cast<unsigned char>(port->id);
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
    if (!written || !drain_output(client->seq)) {
        // Leaves nothing behind for the next send to repeat; the destination
        // reads offline, so the caller finds it again and starts afresh.
        snd_seq_drop_output(client->seq);
        refuse(address);
        return kMIDIStatusNoConnection;
    }
    return kMIDIStatusOK;
}

OSStatus MIDIClientDispose(MIDIClientRef client_ref) {
    Client* client = client_from_ref(client_ref);
    if (client == nullptr) return kMIDIStatusInvalidObject;
    release(*client);
    if (first_open_client() == nullptr) g_list.clear();
    return kMIDIStatusOK;
}

namespace platform {

int midi_wake_descriptor() {
    if (g_wake_fd < 0) {
        g_wake_fd = epoll_create1(EPOLL_CLOEXEC);
        for (const Client& client : g_clients) {
            if (is_open(client)) watch_for_wake(client);
        }
    }
    return g_wake_fd;
}

}  // namespace platform
