#include "platform/alsa/sequencer_clients.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/alsa/destination_list.h"
#include "platform/alsa/midi_statuses.h"

namespace {

// The kernel's sequencer device, which alsa-lib's "hw" sequencer opens.
constexpr const char* kSequencerDevice = "/dev/snd/seq";

static_assert(kAlsaMidiMaxClients <= 16 && kAlsaMidiMaxPortsPerClient <= 16,
              "slots must fit a nibble of the references");

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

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

bool create_port(SequencerClient& client, OutputPort& port) {
    port.id =
        snd_seq_create_simple_port(client.seq, port.name.c_str(), SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    return port.id >= 0;
}

}  // namespace

bool connection_stands(const SequencerClient& client, const OutputPort& port, Address to) {
    snd_seq_port_subscribe_t* subscription = nullptr;
    snd_seq_port_subscribe_alloca(&subscription);
    const snd_seq_addr_t sender{static_cast<unsigned char>(client.id), static_cast<unsigned char>(port.id)};
    const snd_seq_addr_t dest{static_cast<unsigned char>(to.client), static_cast<unsigned char>(to.port)};
    snd_seq_port_subscribe_set_sender(subscription, &sender);
    snd_seq_port_subscribe_set_dest(subscription, &dest);
    return snd_seq_get_port_subscription(client.seq, subscription) == 0;
}

SequencerClients::~SequencerClients() {
    HandleChanges changes;
    for (SequencerClient& client : slots_) release(client, changes);
    if (wake_fd_ >= 0) close(wake_fd_);
}

SequencerClient* SequencerClients::first_open() {
    for (SequencerClient& client : slots_) {
        if (client.is_open()) return &client;
    }
    return nullptr;
}

SequencerClient* SequencerClients::from_ref(MIDIClientRef ref) {
    if ((ref & tag_mask) != client_tag) return nullptr;
    const std::size_t slot = ref & 0xFu;
    if (slot >= slots_.size()) return nullptr;
    SequencerClient& client = slots_[slot];
    if (!client.used || ((ref >> 4) & 0xFF'FFFFu) != (client.serial & 0xFF'FFFFu)) return nullptr;
    return &client;
}

SequencerClient* SequencerClients::from_port_ref(MIDIPortRef ref, OutputPort** port) {
    if ((ref & tag_mask) != port_tag) return nullptr;
    const std::size_t slot = (ref >> 4) & 0xFu;
    const std::size_t index = ref & 0xFu;
    if (slot >= slots_.size()) return nullptr;
    SequencerClient& client = slots_[slot];
    if (!client.used || ((ref >> 8) & 0xF'FFFFu) != (client.serial & 0xF'FFFFu) || index >= client.port_count) {
        return nullptr;
    }
    *port = &client.ports[index];
    return &client;
}

bool SequencerClients::is_ours(int sequencer_client) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const SequencerClient& client) {
        return client.is_open() && client.id == sequencer_client;
    });
}

void SequencerClients::watch_for_wake(const SequencerClient& client) const {
    if (wake_fd_ < 0 || client.poll_fd < 0) return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = client.poll_fd;
    epoll_ctl(wake_fd_, EPOLL_CTL_ADD, client.poll_fd, &event);
}

int SequencerClients::wake_descriptor() {
    if (wake_fd_ < 0) {
        wake_fd_ = epoll_create1(EPOLL_CLOEXEC);
        for (const SequencerClient& client : slots_) {
            if (client.is_open()) watch_for_wake(client);
        }
    }
    return wake_fd_;
}

void SequencerClients::close_handle(SequencerClient& client, HandleChanges& changes) {
    if (client.seq == nullptr) return;
    if (wake_fd_ >= 0 && client.poll_fd >= 0) epoll_ctl(wake_fd_, EPOLL_CTL_DEL, client.poll_fd, nullptr);
    snd_seq_close(client.seq);
    client.seq = nullptr;
    client.poll_fd = -1;
    client.id = -1;
    for (OutputPort& port : client.ports) {
        port.id = -1;
        port.connected = 0;
    }
    changes.any = true;
}

void SequencerClients::release(SequencerClient& client, HandleChanges& changes) {
    close_handle(client, changes);
    if (client.encoder != nullptr) snd_midi_event_free(client.encoder);
    if (client.client_info != nullptr) snd_seq_client_info_free(client.client_info);
    if (client.port_info != nullptr) snd_seq_port_info_free(client.port_info);
    client = SequencerClient{};
}

// Sets up the client's handle, its announcement port and the ports asked for
// so far; false, with nothing left open, when any of it fails.
bool SequencerClients::open_handle(SequencerClient& client, HandleChanges& changes) {
    const bool none_was_open = first_open() == nullptr;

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
        for (int type : DestinationList::announcement_types) snd_seq_client_info_event_filter_add(info, type);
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
        close_handle(client, changes);
        return false;
    }
    client.poll_fd = descriptor.fd;
    watch_for_wake(client);
    changes.any = true;
    changes.opened = true;
    // With no handle open nobody read the announcements: references made
    // before may name ports that have ended since.
    if (none_was_open) changes.first = true;
    return true;
}

HandleChanges SequencerClients::open_waiting() {
    HandleChanges changes;
    if (open_skips_ > 0) {
        --open_skips_;
        return changes;
    }
    for (SequencerClient& client : slots_) {
        if (!client.used || client.is_open()) continue;
        if (!sequencer_opens()) return changes;  // the usual case: cheap, and tried again at the next count
        if (!open_handle(client, changes)) {
            open_backoff_ = std::min(open_backoff_ * 2 + 1, 63u);
            open_skips_ = open_backoff_;
            return changes;
        }
        open_backoff_ = 0;
    }
    return changes;
}

OSStatus SequencerClients::create(const char* name, MIDIClientRef* out_client, HandleChanges* changes) {
    if (name == nullptr || out_client == nullptr) return kStatusParameterError;
    const auto free_slot = std::find_if(slots_.begin(), slots_.end(), [](const SequencerClient& c) { return !c.used; });
    if (free_slot == slots_.end()) return kStatusNoResources;

    SequencerClient client;
    client.used = true;
    client.name = name;
    if (snd_midi_event_new(256, &client.encoder) < 0 || snd_seq_client_info_malloc(&client.client_info) < 0 ||
        snd_seq_port_info_malloc(&client.port_info) < 0) {
        release(client, *changes);
        return kStatusServerStartError;
    }
    client.serial = next_serial_++;
    *free_slot = std::move(client);
    if (sequencer_opens()) open_handle(*free_slot, *changes);  // or at a later count
    const auto slot = static_cast<MIDIClientRef>(free_slot - slots_.begin());
    *out_client = client_tag | (free_slot->serial & 0xFF'FFFFu) << 4 | slot;
    return kMIDIStatusOK;
}

OSStatus SequencerClients::add_port(SequencerClient& client, const char* name, MIDIPortRef* out_port) {
    if (name == nullptr || out_port == nullptr) return kStatusParameterError;
    if (client.port_count == client.ports.size()) return kStatusNoResources;
    OutputPort& port = client.ports[client.port_count];
    port = OutputPort{name};
    if (client.is_open() && !create_port(client, port)) return kStatusNoResources;
    const std::size_t index = client.port_count++;
    const auto slot = static_cast<MIDIPortRef>(&client - slots_.data());
    *out_port = port_tag | (client.serial & 0xF'FFFFu) << 8 | slot << 4 | static_cast<MIDIPortRef>(index);
    return kMIDIStatusOK;
}

HandleChanges SequencerClients::dispose(SequencerClient& client) {
    HandleChanges changes;
    release(client, changes);
    return changes;
}
