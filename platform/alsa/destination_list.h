#pragma once

#include <alsa/asoundlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/alsa/sequencer_address.h"
#include "platform/platform_string.h"

// What the list asks the kernel with: an open handle, its scratch buffers,
// and the clients that are never destinations (the system's, ours):
// `excluded(excluded_context, client)`.
struct SequencerQuery {
    snd_seq_t* seq;
    snd_seq_client_info_t* client_info;
    snd_seq_port_info_t* port_info;
    bool (*excluded)(const void* context, int client);
    const void* excluded_context;

    bool excludes(int client) const { return excluded(excluded_context, client); }
};

// The destinations: the writable (WRITE and SUBS_WRITE), exportable ports
// of other clients, in address order, each named by its client. Made by a
// full scan, then kept current one address at a time from the system's
// announcements, so that an announcement costs at most one query per port of
// the client it names, whatever the number of destinations:
//   port start or change  1 query, 2 when it is a destination (its client's
//                         name is read again)
//   port exit             none
//   client start, change  the client's ports + 2 queries
//   client exit           none
// Each query reads the kernel's state now, not at the announcement: applying
// a client's or an address's announcements in order leaves it as a scan would
// find it. A name is the one read last for the client (6.1 does not announce
// a rename: see refresh_name). Allocates only when the list grows beyond its
// largest size, a client has a new name, or a client's start or change finds
// it with more destinations than any client had at such a time before. Main
// thread only.
class DestinationList {
public:
    // Outcome of a query: `changed` when the client's name read differs from
    // the one known for it (a rename), `failed` when the kernel gave an error
    // other than "no such client or port", after which only a full scan can
    // be trusted.
    enum class Result { same, changed, failed };

    // The event types of the System Announce port that the list follows;
    // a handle's event filter lets only these in.
    static constexpr int announcement_types[] = {SND_SEQ_EVENT_CLIENT_START,  SND_SEQ_EVENT_CLIENT_EXIT,
                                                 SND_SEQ_EVENT_CLIENT_CHANGE, SND_SEQ_EVENT_PORT_START,
                                                 SND_SEQ_EVENT_PORT_EXIT,     SND_SEQ_EVENT_PORT_CHANGE};
    // Whether `event` is one of those from the kernel: only the kernel can
    // send as the system client, so an event of the same type from anyone
    // else is not an announcement.
    static bool is_announcement(const snd_seq_event_t& event);
    // The address an announcement names (its client's, port 0, for a
    // client's).
    static Address announced_address(const snd_seq_event_t& event) {
        return {event.data.addr.client, event.data.addr.port};
    }

    DestinationList() = default;
    ~DestinationList() { clear(); }
    DestinationList(const DestinationList&) = delete;
    DestinationList& operator=(const DestinationList&) = delete;
    DestinationList(DestinationList&&) = delete;
    DestinationList& operator=(DestinationList&&) = delete;

    // Lists every destination afresh; a client's name that differs from the
    // one known for it counts as a rename (`renamed(context, client)` is
    // called with it).
    void rescan(const SequencerQuery& query, void* context, void (*renamed)(void* context, unsigned client));

    // Applies the announcement `event` (is_announcement): the port or client
    // it names as it is now.
    Result apply(const SequencerQuery& query, const snd_seq_event_t& event);

    // The port at `address` as it is now: listed or dropped.
    Result port_started(const SequencerQuery& query, Address address);
    void port_ended(Address address);
    // The client's name and ports as they are now (start, change).
    Result client_changed(const SequencerQuery& query, unsigned client);
    void client_ended(unsigned client);

    // Reads the client's name now, one query: `changed` when it differs from
    // the name known for it (which it then becomes), `same` when it does not
    // or no name is known, `failed` when the kernel has no such client.
    Result refresh_name(const SequencerQuery& query, unsigned client);

    // Drops every destination and name.
    void clear();

    std::size_t size() const { return listed_.size(); }
    Address at(std::size_t index) const { return listed_[index]; }
    // The name known for `client`, or none; owned by the list.
    StringRef name_of(unsigned client) const;

    // How many times the list has changed: a destination added or dropped,
    // the client of one renamed, every scan (after one the references may
    // differ even where the addresses do not), a clear that emptied it.
    // Wraps around.
    std::uint32_t changes() const { return changes_; }

private:
    // Makes `name` the client's name; true when it replaced another one.
    bool set_name(unsigned client, const char* name);
    // The client's destinations in `listed_`.
    std::pair<std::vector<Address>::iterator, std::vector<Address>::iterator> client_range(unsigned client);
    void drop_client_ports(unsigned client);

    std::vector<Address> listed_;  // address order; keeps its capacity
    // What a full scan fills, then swapped in; between scans, where
    // client_changed keeps a client's destinations as they were.
    std::vector<Address> scanned_;
    // The name last read for each client the list has read (at a scan, its
    // start or change, a port start), one reference held until it ends; none
    // for others.
    std::array<StringRef, 256> names_{};
    std::uint32_t changes_ = 0;
};
