// Floods the panel's announcement port for SECONDS seconds, as the panel
// runs beside a device: "outsider" sends EVENTS events of the announcement
// types straight to the port every 100 ms (as any local client can); "storm"
// makes EVENTS real announcements every 100 ms by creating and deleting ports
// of its own (each port two announcements). The panel's client is found by
// its name, "BrixMidi".
//
// usage: announce_flood outsider|storm EVENTS SECONDS
#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The panel's announcement port: the one port of "BrixMidi" that takes events.
bool find_announcements(snd_seq_t* seq, snd_seq_addr_t& address) {
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        if (std::strcmp(snd_seq_client_info_get_name(client), "BrixMidi") != 0) continue;
        snd_seq_port_info_set_client(port, snd_seq_client_info_get_client(client));
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            if ((snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_WRITE) == 0) continue;
            address = *snd_seq_port_info_get_addr(port);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "outsider") != 0 && std::strcmp(argv[1], "storm") != 0)) {
        std::fputs("usage: announce_flood outsider|storm EVENTS SECONDS\n", stderr);
        return 2;
    }
    const bool outsider = std::strcmp(argv[1], "outsider") == 0;
    const int events = std::atoi(argv[2]);
    const int rounds = std::atoi(argv[3]) * 10;
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return 1;
    snd_seq_set_client_name(seq, "announce_flood");
    const int own_port = snd_seq_create_simple_port(seq, "flood", SND_SEQ_PORT_CAP_READ, SND_SEQ_PORT_TYPE_APPLICATION);
    snd_seq_addr_t target{};
    if (outsider && !find_announcements(seq, target)) {
        std::fputs("announce_flood: no BrixMidi client\n", stderr);
        return 1;
    }
    long sent = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < events; ++i) {
            if (outsider) {
                snd_seq_event_t event;
                snd_seq_ev_clear(&event);
                event.type = (i % 2) == 0 ? SND_SEQ_EVENT_PORT_EXIT : SND_SEQ_EVENT_PORT_START;
                event.data.addr = target;
                snd_seq_ev_set_source(&event, static_cast<unsigned char>(own_port));
                snd_seq_ev_set_dest(&event, target.client, target.port);
                snd_seq_ev_set_direct(&event);
                if (snd_seq_event_output_direct(seq, &event) >= 0) ++sent;
            } else if (i % 2 == 0) {
                const int port =
                    snd_seq_create_simple_port(seq, "storm", SND_SEQ_PORT_CAP_WRITE, SND_SEQ_PORT_TYPE_APPLICATION);
                if (port >= 0 && snd_seq_delete_simple_port(seq, port) >= 0) sent += 2;
            }
        }
        const timespec pause{0, 100'000'000L};
        nanosleep(&pause, nullptr);
    }
    std::printf("announce_flood %s: %ld events in %d s\n", argv[1], sent, rounds / 10);
    snd_seq_close(seq);
    return 0;
}
