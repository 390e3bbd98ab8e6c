#pragma once

#include <alsa/asoundlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/alsa/alsa_midi.h"
#include "platform/alsa/sequencer_address.h"
#include "platform/midi_services.h"

struct OutputPort {
    std::string name;
    int id = -1;                    // sequencer port number while the handle is open
    MIDIEndpointRef connected = 0;  // the destination this port is connected to, or 0
};

struct SequencerClient {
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

    bool is_open() const { return seq != nullptr; }
};

// What a call did to the sequencer handles, for the destinations' bookkeeping.
struct HandleChanges {
    bool any = false;     // a handle opened or closed: the destination list is to be read afresh
    bool opened = false;  // a handle opened
    bool first = false;   // a handle opened while none was: announcements went unread
};

// The clients and output ports made through the MIDI services, each client
// with one non-blocking sequencer handle (opened when the kernel gives one),
// an announcement port connected to the System Announce port, and the
// epoll descriptor that wakes while a handle has something to read.
//
// Client reference: kClientTag | serial (24 bits) << 4 | slot; port
// reference: kPortTag | serial (20 bits) << 8 | slot << 4 | port index. The
// serial tells a disposed client's references from those of the client that
// reuses its slot.
//
// Where the kernel would give a handle but setting it up fails (alsa-lib's
// configuration, say), counts skip the next tries, twice as many after each
// failure up to 63, so that a failure that lasts costs a full try once in up
// to 64 counts, not at every poll; a count where the kernel would not give
// one costs one open(2) and allocates nothing. Allocates only when a client
// is created and when a handle opens. Main thread only.
class SequencerClients {
public:
    static constexpr MIDIObjectRef tag_mask = 0xF000'0000u;
    static constexpr MIDIObjectRef client_tag = 0x1000'0000u;
    static constexpr MIDIObjectRef port_tag = 0x2000'0000u;

    SequencerClients() = default;
    ~SequencerClients();
    SequencerClients(const SequencerClients&) = delete;
    SequencerClients& operator=(const SequencerClients&) = delete;
    SequencerClients(SequencerClients&&) = delete;
    SequencerClients& operator=(SequencerClients&&) = delete;

    // A client named `name`, its handle opened if the kernel gives one now.
    OSStatus create(const char* name, MIDIClientRef* out_client, HandleChanges* changes);
    // An output port named `name` on `client`, made at once if its handle is open.
    OSStatus add_port(SequencerClient& client, const char* name, MIDIPortRef* out_port);
    // Closes the client's handle and frees its slot.
    HandleChanges dispose(SequencerClient& client);
    // Opens the handles of clients made before the kernel would give them.
    HandleChanges open_waiting();

    SequencerClient* from_ref(MIDIClientRef ref);
    SequencerClient* from_port_ref(MIDIPortRef ref, OutputPort** port);
    // The handle that lists and queries, or none.
    SequencerClient* first_open();
    bool is_ours(int sequencer_client) const;
    // Every slot, open or not (not named slots(): Qt's tools take that word for theirs).
    std::span<SequencerClient> all() { return slots_; }

    // The epoll descriptor, made on the first call and the same from then on.
    int wake_descriptor();

private:
    bool open_handle(SequencerClient& client, HandleChanges& changes);
    void close_handle(SequencerClient& client, HandleChanges& changes);
    void release(SequencerClient& client, HandleChanges& changes);
    void watch_for_wake(const SequencerClient& client) const;

    std::array<SequencerClient, kAlsaMidiMaxClients> slots_{};
    std::uint32_t next_serial_ = 1;
    int wake_fd_ = -1;
    unsigned open_backoff_ = 0;
    unsigned open_skips_ = 0;
};

// Whether the sequencer has the connection from `port` of `client` to `to`.
bool connection_stands(const SequencerClient& client, const OutputPort& port, Address to);
