#include "platform/alsa/sequencer_send.h"

#include <cstddef>

#include "platform/alsa/destination_refs.h"
#include "platform/alsa/packet_list_reader.h"

namespace {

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

}  // namespace

int connect_port(SequencerClient& client, OutputPort& port, MIDIEndpointRef destination, Address to) {
    if (port.connected == destination) return 0;
    if (port.connected != 0) {
        // Also where the old reference has ended but its port lives on (a
        // refused send): a new life starts with a new connection.
        const Address old = DestinationRefs::address_of(port.connected);
        snd_seq_disconnect_to(client.seq, port.id, static_cast<int>(old.client), static_cast<int>(old.port));
        port.connected = 0;
    }
    const int error = snd_seq_connect_to(client.seq, port.id, static_cast<int>(to.client), static_cast<int>(to.port));
    if (error < 0 && !connection_stands(client, port, to)) return error;  // someone else may have connected it for us
    port.connected = destination;
    return 0;
}

bool send_packets(SequencerClient& client, const OutputPort& port, Address to, const MIDIPacketList* list) {
    snd_seq_event_t event;
    const auto source_port = static_cast<unsigned char>(port.id);
    const auto dest_client = static_cast<unsigned char>(to.client);
    const auto dest_port = static_cast<unsigned char>(to.port);
    bool written = true;
    read_packet_list(list, [&](const unsigned char* data, std::size_t length) {
        if (!written) return;
        // A packet holds whole messages: running status never crosses packets.
        snd_midi_event_reset_encode(client.encoder);
        std::size_t done = 0;
        while (done < length) {
            snd_seq_ev_clear(&event);
            const long used =
                snd_midi_event_encode(client.encoder, data + done, static_cast<long>(length - done), &event);
            if (used <= 0) break;
            done += static_cast<std::size_t>(used);
            if (event.type == SND_SEQ_EVENT_NONE) continue;  // message not complete yet
            snd_seq_ev_set_source(&event, source_port);
            snd_seq_ev_set_dest(&event, dest_client, dest_port);
            snd_seq_ev_set_direct(&event);
            if (snd_seq_event_output(client.seq, &event) < 0) {
                written = false;
                return;
            }
        }
    });
    if (written && drain_output(client.seq)) return true;
    // Leaves nothing behind for the next send to repeat.
    snd_seq_drop_output(client.seq);
    return false;
}
