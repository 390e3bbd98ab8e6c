#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/alsa/destination_list.h"

// Finds the clients that renamed themselves without an announcement (kernels
// before 6.5 announce no change of a client's name; later ones announce a
// client change). One look is one pread(2) of the sequencer's own listing,
// /proc/asound/seq/clients, which names every client on one line each:
//   Client  20 : "Velmorant RiffTap Pro" [User]
// Each client whose name there differs from the one a DestinationList knows
// is reported, for the caller to read its name from the sequencer itself (the
// listing is only a hint: a name holding a line break or `" [` may be read
// wrongly, which costs that one query at each look). A text the same as at
// the previous look is not parsed again.
//
// Looks are spaced by at least `interval_ns` of the monotonic clock (read
// without a system call), so that a storm of wakes does not read the listing
// at each one. Where /proc or the listing is missing the watch finds nothing,
// and renames show at the next announcement or scan that reads the client.
// Allocates when it opens and when the listing outgrows every earlier one.
// Main thread only.
class ClientNameWatch {
public:
    static constexpr std::int64_t interval_ns = 400'000'000;

    ClientNameWatch() = default;
    ~ClientNameWatch() { close(); }
    ClientNameWatch(const ClientNameWatch&) = delete;
    ClientNameWatch& operator=(const ClientNameWatch&) = delete;
    ClientNameWatch(ClientNameWatch&&) = delete;
    ClientNameWatch& operator=(ClientNameWatch&&) = delete;

    // Opens the listing if it is not open; false when it cannot be read.
    bool open();
    void close();
    bool is_open() const { return fd_ >= 0; }

    // When a look is due, reads the listing and calls
    // `differs(context, client)` for each client whose listed name differs
    // from `list`'s; clients `list` has no name for are skipped.
    void look(const DestinationList& list, void* context, void (*differs)(void* context, unsigned client));

private:
    bool read_listing();

    int fd_ = -1;
    std::vector<char> text_;      // the latest listing, `length_` bytes
    std::vector<char> previous_;  // the one before, `previous_length_` bytes
    std::size_t length_ = 0;
    std::size_t previous_length_ = 0;
    bool started_ = false;
    std::int64_t last_look_ns_ = 0;
};
