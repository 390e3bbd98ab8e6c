/*
 * Keeps a sorted array of destination addresses and one name per client in step with the kernel. A
 * full scan rebuilds both; after it, apply turns an announcement into an edit of one port or one
 * client's range, querying again for starts and changes but not for exits. Edits must keep address
 * order, because lookups are binary searches. A failed result means the edit was not made, so the
 * list needs a new scan before it is relied on.
 */
#include "platform/alsa/destination_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

constexpr unsigned kDestinationCaps = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// Comparing with the whole mask requires both bits; a plain non-zero test would also let in a port
// that has just one of them.
bool is_destination(const snd_seq_port_info_t* info) {
    const unsigned caps = snd_seq_port_info_get_capability(info);
    return (caps & kDestinationCaps) == kDestinationCaps && (caps & SND_SEQ_PORT_CAP_NO_EXPORT) == 0;
}

// What the kernel answers for a client or port that does not exist (any more).
bool is_absent(int error) { return error == -ENOENT || error == -ENXIO || error == -EINVAL; }

Address address_in(const snd_seq_port_info_t* info) {
    return {static_cast<unsigned>(snd_seq_port_info_get_client(info)) & 0xFFu,
            static_cast<unsigned>(snd_seq_port_info_get_port(info)) & 0xFFu};
}

}  // namespace

bool DestinationList::is_announcement(const snd_seq_event_t& event) {
    if (event.source.client != SND_SEQ_CLIENT_SYSTEM || event.source.port != SND_SEQ_PORT_SYSTEM_ANNOUNCE) return false;
    return std::find(std::begin(announcement_types), std::end(announcement_types), event.type) !=
           std::end(announcement_types);
}

DestinationList::Result DestinationList::apply(const SequencerQuery& query, const snd_seq_event_t& event) {
    const Address address = announced_address(event);
    switch (event.type) {
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_CHANGE: return port_started(query, address);
        case SND_SEQ_EVENT_PORT_EXIT: port_ended(address); return Result::same;
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_CLIENT_CHANGE: return client_changed(query, address.client);
        case SND_SEQ_EVENT_CLIENT_EXIT: client_ended(address.client); return Result::same;
        default: return Result::same;
    }
}

StringRef DestinationList::name_of(unsigned client) const { return names_.at(client & 0xFFu); }

// A first name is stored but returns false, since nothing was renamed. A replaced name returns
// true, yet adds to changes_ only when the client has listed ports, as otherwise no listed
// destination looks different.
bool DestinationList::set_name(unsigned client, const char* name) {
    StringRef& known = names_[client & 0xFFu];
    if (known != nullptr && std::strcmp(platform::string_utf8(known), name) == 0) return false;
    const bool renamed = known != nullptr;
    platform::string_release(known);
    known = platform::string_create_utf8(name, std::strlen(name));
    const auto [first, last] = client_range(client);
    if (renamed && first != last) ++changes_;
    return renamed;
}

// The range is half open: for client 20 it runs from 20:0 up to, not including, 21:0. For client
// 255 the bound is 256:0, deliberately unmasked, so it lies past every address. Edits to listed_
// can invalidate both iterators.
std::pair<std::vector<Address>::iterator, std::vector<Address>::iterator> DestinationList::client_range(
    unsigned client) {
    const auto first = std::lower_bound(listed_.begin(), listed_.end(), Address{client, 0});
    return {first, std::lower_bound(first, listed_.end(), Address{client + 1, 0})};
}

void DestinationList::drop_client_ports(unsigned client) {
    const auto [first, last] = client_range(client);
    if (first == last) return;
    listed_.erase(first, last);
    ++changes_;
}

void DestinationList::rescan(const SequencerQuery& query, void* context,
                             void (*renamed)(void* context, unsigned client)) {
    scanned_.clear();
    std::array<bool, 256> seen{};
    // The query looks for the next higher number, so starting from -1 makes client 0 the first
    // candidate; ports below start the same way. Ascending answers leave scanned_ in address order
    // without a sort.
    snd_seq_client_info_set_client(query.client_info, -1);
    while (snd_seq_query_next_client(query.seq, query.client_info) >= 0) {
        const int id = snd_seq_client_info_get_client(query.client_info);
        if (query.excludes(id)) continue;
        const unsigned client = static_cast<unsigned>(id) & 0xFFu;
        seen[client] = true;
        // The callback runs while listed_ still holds the list from before the scan.
        if (set_name(client, snd_seq_client_info_get_name(query.client_info))) renamed(context, client);
        snd_seq_port_info_set_client(query.port_info, id);
        snd_seq_port_info_set_port(query.port_info, -1);
        while (snd_seq_query_next_port(query.seq, query.port_info) >= 0) {
            if (is_destination(query.port_info)) scanned_.push_back(address_in(query.port_info));
        }
    }
    // Swapping keeps both buffers' capacity for later use. It comes before the loop so that an
    // unseen client, which has no ports in the new list, only loses its name there.
    listed_.swap(scanned_);
    for (unsigned client = 0; client < names_.size(); ++client) {
        if (!seen[client]) client_ended(client);
    }
    // Counted even when the list reads the same: a scan follows a loss of
    // trust, and the references to its destinations may have changed.
    ++changes_;
}

DestinationList::Result DestinationList::port_started(const SequencerQuery& query, Address address) {
    if (query.excludes(static_cast<int>(address.client))) return Result::same;
    const int got = snd_seq_get_any_port_info(query.seq, static_cast<int>(address.client),
                                              static_cast<int>(address.port), query.port_info);
    // An absent port is no failure: it goes on as "not a destination" and is erased below if it
    // was listed.
    if (got < 0 && !is_absent(got)) return Result::failed;
    const bool destination = got >= 0 && is_destination(query.port_info);
    Result result = Result::same;
    if (destination) {
        // Read again even when known: a client names itself after it starts,
        // which 6.1 does not announce, and before its first port.
        const int named = snd_seq_get_any_client_info(query.seq, static_cast<int>(address.client), query.client_info);
        if (named < 0) return is_absent(named) ? Result::same : Result::failed;
        // For a client with no listed port yet, a new name does not add to changes_; the insertion
        // below does, so the two together count once.
        if (set_name(address.client, snd_seq_client_info_get_name(query.client_info))) result = Result::changed;
    }
    const auto at = std::lower_bound(listed_.begin(), listed_.end(), address);
    const bool listed = at != listed_.end() && *at == address;
    if (destination && !listed) listed_.insert(at, address);
    if (!destination && listed) listed_.erase(at);
    // Both flags describe the state before the edit, so this counts exactly one insertion or
    // removal, and a port that stays as it was counts nothing.
    if (destination != listed) ++changes_;
    return result;
}

// An address that is not listed is ignored, so a repeated exit, or one for a port that was never a
// destination, leaves changes_ alone.
void DestinationList::port_ended(Address address) {
    const auto at = std::lower_bound(listed_.begin(), listed_.end(), address);
    if (at == listed_.end() || *at != address) return;
    listed_.erase(at);
    ++changes_;
}

DestinationList::Result DestinationList::client_changed(const SequencerQuery& query, unsigned client) {
    if (query.excludes(static_cast<int>(client))) return Result::same;
    const int got = snd_seq_get_any_client_info(query.seq, static_cast<int>(client), query.client_info);
    if (got < 0) {
        if (!is_absent(got)) return Result::failed;
        client_ended(client);  // gone already: its exit is announced too
        return Result::same;
    }
    const Result named =
        set_name(client, snd_seq_client_info_get_name(query.client_info)) ? Result::changed : Result::same;
    // The client's destinations before, kept in the scan's buffer (free
    // between scans), to tell whether they changed.
    auto [first, last] = client_range(client);
    // Copied before the erase, which invalidates the range.
    scanned_.assign(first, last);
    auto at = listed_.erase(first, last);
    snd_seq_port_info_set_client(query.port_info, static_cast<int>(client));
    snd_seq_port_info_set_port(query.port_info, -1);
    while (snd_seq_query_next_port(query.seq, query.port_info) >= 0) {
        // Insertion may reallocate, so the position is taken from its return value; stepping one
        // past it puts ports 0, 1, 3 in that order.
        if (is_destination(query.port_info)) at = listed_.insert(at, address_in(query.port_info)) + 1;
    }
    // The range is looked up again because the inserts moved it. However many ports differ, this
    // adds one change; a rename of a client with listed ports has already added its own.
    const auto [now_first, now_last] = client_range(client);
    if (!std::equal(now_first, now_last, scanned_.begin(), scanned_.end())) ++changes_;
    return named;
}

void DestinationList::client_ended(unsigned client) {
    drop_client_ports(client);
    StringRef& name = names_[client & 0xFFu];
    platform::string_release(name);
    name = nullptr;
}

// Unlike the start and change handlers, this reports an absent client as failed and leaves its
// ports and name in place.
DestinationList::Result DestinationList::refresh_name(const SequencerQuery& query, unsigned client) {
    const int got = snd_seq_get_any_client_info(query.seq, static_cast<int>(client), query.client_info);
    if (got < 0) return Result::failed;
    if (names_[client & 0xFFu] == nullptr) return Result::same;
    return set_name(client, snd_seq_client_info_get_name(query.client_info)) ? Result::changed : Result::same;
}

void DestinationList::clear() {
    // Tested before emptying, so clearing an already empty list counts no change.
    if (!listed_.empty()) ++changes_;
    listed_.clear();
    for (StringRef& name : names_) {
        platform::string_release(name);
        name = nullptr;
    }
}
