/*
 * Compares successive snapshots of the sequencer's client listing and reports clients whose name
 * there no longer matches the destination list. After `open` has sized two buffers, each due
 * `look` swaps them, reads the listing into one and compares it with the other. Only a changed
 * text is parsed line by line, and a mismatch goes to the callback as a client number. Without a
 * successful `open`, `look` returns at once.
 */
#include "platform/alsa/client_name_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string_view>

namespace {

constexpr const char* kListing = "/proc/asound/seq/clients";
// Bytes read at the first look; about 60 per port and 250 per client.
constexpr std::size_t kFirstRoom = std::size_t{64} * 1024;

std::int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The client number and name of a listing line after its "Client ", or false
// for lines of another form ("Client info").
bool parse_client_line(std::string_view line, unsigned* client, std::string_view* name) {
    std::size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    unsigned number = 0;
    const std::size_t digits = at;
    // The bound stops the number before it can overflow: "2559" ends the loop at 2559, which the
    // range check below then rejects.
    while (at < line.size() && line[at] >= '0' && line[at] <= '9' && number < 256) {
        number = number * 10 + static_cast<unsigned>(line[at++] - '0');
    }
    if (at == digits || number > 255 || line.substr(at, 4) != " : \"") return false;
    const std::size_t start = at + 4;
    // Searching from the end keeps a quote inside the name: `20 : "A" [B" [User]` gives `A" [B`.
    const std::size_t end = line.rfind("\" [");
    if (end == std::string_view::npos || end < start) return false;
    *client = number;
    *name = line.substr(start, end - start);
    return true;
}

}  // namespace

bool ClientNameWatch::open() {
    if (fd_ >= 0) return true;
    fd_ = ::open(kListing, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    // The size must not be zero, since `read_listing` grows the buffer by doubling it.
    text_.resize(kFirstRoom);
    previous_.resize(kFirstRoom);
    length_ = previous_length_ = 0;
    started_ = false;
    return true;
}

void ClientNameWatch::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// The whole listing into `text_`; a listing that fills the buffer may be
// longer, so it is read again into one twice as large.
bool ClientNameWatch::read_listing() {
    for (;;) {
        const ssize_t got = pread(fd_, text_.data(), text_.size(), 0);
        if (got < 0) {
            // With a length of 0, the next successful look finds any non-empty listing changed and
            // parses it.
            length_ = 0;  // nothing read
            return false;
        }
        if (static_cast<std::size_t>(got) < text_.size()) {
            length_ = static_cast<std::size_t>(got);
            return true;
        }
        text_.resize(text_.size() * 2);
        // Both buffers grow together because `look` swaps them; resizing keeps the earlier text
        // for the comparison.
        previous_.resize(text_.size());
    }
}

void ClientNameWatch::look(const DestinationList& list, void* context,
                           void (*differs)(void* context, unsigned client)) {
    if (fd_ < 0) return;
    const std::int64_t now = monotonic_ns();
    if (started_ && now - last_look_ns_ < interval_ns) return;
    started_ = true;
    // Set before the read, so a failed look also waits out the interval.
    last_look_ns_ = now;
    text_.swap(previous_);
    std::swap(length_, previous_length_);
    if (!read_listing()) return;
    if (length_ == previous_length_ && std::memcmp(text_.data(), previous_.data(), length_) == 0) return;

    const std::string_view text(text_.data(), length_);
    // The leading line break ties the match to a line's start, so "Client " inside a line is
    // passed over.
    constexpr std::string_view kLineStart = "\nClient ";
    for (std::size_t at = text.find(kLineStart); at != std::string_view::npos; at = text.find(kLineStart, at + 1)) {
        const std::size_t start = at + kLineStart.size();
        const std::size_t end = text.find('\n', start);
        unsigned client = 0;
        std::string_view name;
        if (!parse_client_line(text.substr(start, end == std::string_view::npos ? text.npos : end - start), &client,
                               &name)) {
            continue;
        }
        const StringRef known = list.name_of(client);
        if (known != nullptr && std::string_view(platform::string_utf8(known)) != name) differs(context, client);
    }
}
