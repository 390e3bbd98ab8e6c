// seq_flood: floods the ALSA sequencer for a number of seconds, as a
// misbehaving neighbour of the panel would.
//
// usage:
//   seq_flood outsider CLIENT EVENTS PERIOD_MS SECONDS
//     Every PERIOD_MS milliseconds, sends EVENTS events straight (no
//     subscription) to each port of the client named CLIENT: in turn a
//     controller change and a forged port-exit announcement naming the
//     address of the client's first connection, or the client itself.
//   seq_flood ports RATE SECONDS
//     Creates a writable port and deletes it again, RATE times a second each
//     (2 x RATE real announcements a second), as a client named "Port storm".
//   seq_flood crowd DESTINATIONS SECONDS
//     Holds DESTINATIONS writable ports, 10 a client (clients named "Crowd"),
//     for SECONDS, as a studio full of other MIDI devices would; the panel's
//     work per announcement is measured among them.
//
// stderr: "seq_flood: started" once flooding, then at the end what was sent,
// "seq_flood: N events in S s (F refused)", "seq_flood: N ports in S s" or
// "seq_flood: N destinations for S s".
// Exits 0, 1 when the sequencer or CLIENT is not there, 2 on bad usage.

#include <alsa/asoundlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kUsage =
    "usage: seq_flood outsider CLIENT EVENTS PERIOD_MS SECONDS\n"
    "       seq_flood ports RATE SECONDS\n"
    "       seq_flood crowd DESTINATIONS SECONDS\n";

bool parse_count(const char* text, long* value) {
    char* end = nullptr;
    errno = 0;
    *value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && *value > 0;
}

timespec add_ns(timespec at, long ns) {
    at.tv_nsec += ns;
    while (at.tv_nsec >= 1'000'000'000L) {
        at.tv_nsec -= 1'000'000'000L;
        ++at.tv_sec;
    }
    return at;
}

timespec now() {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    return at;
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

struct Target {
    int client = -1;
    std::array<int, 16> ports{};
    int port_count = 0;
    snd_seq_addr_t forged{};  // the address named by the forged announcements
    bool connected = false;   // forged is the client's first connection
};

bool find_target(snd_seq_t* seq, const char* name, Target* target) {
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        if (std::strcmp(snd_seq_client_info_get_name(client), name) != 0) continue;
        target->client = snd_seq_client_info_get_client(client);
        target->forged = {static_cast<unsigned char>(target->client), 0};
        snd_seq_port_info_set_client(port, target->client);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0 && target->port_count < static_cast<int>(target->ports.size())) {
            const int id = snd_seq_port_info_get_port(port);
            target->ports[static_cast<std::size_t>(target->port_count++)] = id;
            // The destination of the client's first connection: its device.
            snd_seq_query_subscribe_t* query = nullptr;
            snd_seq_query_subscribe_alloca(&query);
            const snd_seq_addr_t root{static_cast<unsigned char>(target->client), static_cast<unsigned char>(id)};
            snd_seq_query_subscribe_set_root(query, &root);
            snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_READ);
            snd_seq_query_subscribe_set_index(query, 0);
            if (!target->connected && snd_seq_query_port_subscribers(seq, query) >= 0) {
                target->forged = *snd_seq_query_subscribe_get_addr(query);
                target->connected = true;
            }
        }
        return target->port_count > 0;
    }
    return false;
}

int flood_outsider(snd_seq_t* seq, const char* name, long events, long period_ms, long seconds) {
    Target target;
    if (!find_target(seq, name, &target)) {
        std::fprintf(stderr, "seq_flood: no client named \"%s\" with ports\n", name);
        return 1;
    }
    const int own_port =
        snd_seq_create_simple_port(seq, "Outsider", SND_SEQ_PORT_CAP_READ, SND_SEQ_PORT_TYPE_APPLICATION);
    if (own_port < 0) return 1;
    std::fputs("seq_flood: started\n", stderr);
    const timespec start = now();
    const timespec end = add_ns(start, seconds * 1'000'000'000L);
    timespec next = start;
    long sent = 0;
    long refused = 0;
    while (before(now(), end)) {
        for (long i = 0; i < events; ++i) {
            snd_seq_event_t event;
            snd_seq_ev_clear(&event);
            if (i % 2 == 0) {
                event.type = SND_SEQ_EVENT_CONTROLLER;  // channel 1, controller 12, value 0
                event.data.control.param = 12;
            } else {
                event.type = SND_SEQ_EVENT_PORT_EXIT;
                event.data.addr = target.forged;
            }
            snd_seq_ev_set_source(&event, static_cast<unsigned char>(own_port));
            snd_seq_ev_set_direct(&event);
            for (int p = 0; p < target.port_count; ++p) {
                snd_seq_ev_set_dest(&event, static_cast<unsigned char>(target.client),
                                    static_cast<unsigned char>(target.ports[static_cast<std::size_t>(p)]));
                ++sent;
                if (snd_seq_event_output_direct(seq, &event) < 0) ++refused;
            }
        }
        next = add_ns(next, period_ms * 1'000'000L);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    std::fprintf(stderr, "seq_flood: %ld events in %ld s (%ld refused)\n", sent, seconds, refused);
    return 0;
}

int flood_ports(snd_seq_t* seq, long rate, long seconds) {
    if (snd_seq_set_client_name(seq, "Port storm") < 0) return 1;
    std::fputs("seq_flood: started\n", stderr);
    const long period_ns = 1'000'000'000L / rate;
    const timespec start = now();
    const timespec end = add_ns(start, seconds * 1'000'000'000L);
    timespec next = start;
    long made = 0;
    while (before(now(), end)) {
        const int port = snd_seq_create_simple_port(seq, "Storm", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                    SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port >= 0) {
            ++made;
            snd_seq_delete_simple_port(seq, port);
        }
        next = add_ns(next, period_ns);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    std::fprintf(stderr, "seq_flood: %ld ports in %ld s\n", made, seconds);
    return 0;
}

int hold_crowd(long destinations, long seconds) {
    std::array<snd_seq_t*, 64> clients{};
    long made = 0;
    for (snd_seq_t*& seq : clients) {
        if (made == destinations) break;
        if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) break;
        snd_seq_set_client_name(seq, "Crowd");
        for (int port = 0; port < 10 && made < destinations; ++port) {
            if (snd_seq_create_simple_port(seq, "Crowd", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC) >= 0) {
                ++made;
            }
        }
    }
    std::fputs("seq_flood: started\n", stderr);
    const timespec end = add_ns(now(), seconds * 1'000'000'000L);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr);
    for (snd_seq_t* seq : clients) {
        if (seq != nullptr) snd_seq_close(seq);
    }
    std::fprintf(stderr, "seq_flood: %ld destinations for %ld s\n", made, seconds);
    return made == destinations ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    long a = 0;
    long b = 0;
    long c = 0;
    const bool outsider = argc == 6 && std::strcmp(argv[1], "outsider") == 0 && parse_count(argv[3], &a) &&
                          parse_count(argv[4], &b) && parse_count(argv[5], &c);
    const bool ports = argc == 4 && std::strcmp(argv[1], "ports") == 0 && parse_count(argv[2], &a) &&
                       parse_count(argv[3], &c) && a <= 100'000;
    const bool crowd = argc == 4 && std::strcmp(argv[1], "crowd") == 0 && parse_count(argv[2], &a) &&
                       parse_count(argv[3], &c) && a <= 640;
    if (!outsider && !ports && !crowd) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (crowd) return hold_crowd(a, c);
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
        std::fputs("seq_flood: no ALSA sequencer\n", stderr);
        return 1;
    }
    const int status = outsider ? flood_outsider(seq, argv[2], a, b, c) : flood_ports(seq, a, c);
    snd_seq_close(seq);
    return status;
}
