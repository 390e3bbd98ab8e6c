/*
 * Wraps one ALSA sequencer client that tests use to create ports, connect them, send events and
 * look at what other clients offer. Outgoing messages pass from bytes through the encoder into an
 * event that is sent directly; incoming events pass through the decoder back into bytes. Addresses
 * travel as client << 8 | port and are split again at each ALSA call. The lookups by name share
 * one walk over the sequencer's clients and ports, which reads the state afresh on each call.
 */
#include "tests/support/sequencer_test_client.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace test_support {
namespace {

// Calls `visit(client_info, port_info)` for each port of each client the
// sequencer lists, in address order.
template <class Visit>
void for_each_port(snd_seq_t* seq, Visit visit) {
    // Both queries look for the next number above the one stored, so -1 makes them start at 0, and
    // the port has to be set back to -1 for each client. The two structures are reused from step
    // to step: a visitor must copy what it wants to keep.
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        snd_seq_port_info_set_client(port, snd_seq_client_info_get_client(client));
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) visit(client, port);
    }
}

}  // namespace

SequencerTestClient::SequencerTestClient(const std::string& name) {
    // Non-blocking mode is what lets take_messages end when no event is waiting, instead of
    // sleeping in the read.
    if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
        seq_ = nullptr;
        ADD_FAILURE() << "cannot open the sequencer";
        return;
    }
    snd_seq_set_client_name(seq_, name.c_str());
    snd_midi_event_new(512, &decoder_);
    // Turns running status off in the decoder, so that each decoded message carries its status
    // byte and can be compared whole.
    snd_midi_event_no_status(decoder_, 1);
    snd_midi_event_new(512, &encoder_);
}

SequencerTestClient::~SequencerTestClient() {
    // After a failed open the constructor returned early and these pointers are still null.
    if (decoder_ != nullptr) snd_midi_event_free(decoder_);
    if (encoder_ != nullptr) snd_midi_event_free(encoder_);
    if (seq_ != nullptr) snd_seq_close(seq_);
}

int SequencerTestClient::add_port(unsigned caps, int number, const char* name) {
    snd_seq_port_info_t* info = nullptr;
    snd_seq_port_info_alloca(&info);
    snd_seq_port_info_set_name(info, name);
    snd_seq_port_info_set_capability(info, caps);
    snd_seq_port_info_set_type(info, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // Without the port_specified flag the kernel ignores the number and picks a free one. The
    // number the port really got is read back from info after the creation.
    if (number >= 0) {
        snd_seq_port_info_set_port(info, number);
        snd_seq_port_info_set_port_specified(info, 1);
    }
    if (snd_seq_create_port(seq_, info) < 0) {
        ADD_FAILURE() << "cannot create a port";
        return -1;
    }
    return snd_seq_port_info_get_port(info);
}

void SequencerTestClient::rename(const std::string& name) { ASSERT_GE(snd_seq_set_client_name(seq_, name.c_str()), 0); }

void SequencerTestClient::set_port_caps(int port, unsigned caps) {
    snd_seq_port_info_t* info = nullptr;
    snd_seq_port_info_alloca(&info);
    // The present settings are read first, so that writing them back changes the capabilities and
    // leaves the port's name and type as they were.
    ASSERT_GE(snd_seq_get_port_info(seq_, port, info), 0);
    snd_seq_port_info_set_capability(info, caps);
    ASSERT_GE(snd_seq_set_port_info(seq_, port, info), 0);
}

void SequencerTestClient::set_input_pool(std::size_t events) {
    ASSERT_GE(snd_seq_set_client_pool_input(seq_, events), 0);
}

int SequencerTestClient::send_event(int port, int dest, snd_seq_event_type_t type, int about) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    event.type = type;
    // The event's data is a union: for a controller event the block below writes over this
    // address, so `about` has no effect there. Otherwise an `about` of 32769 (128 << 8 | 1) names
    // client 128, port 1.
    event.data.addr.client = static_cast<unsigned char>(about >> 8);
    event.data.addr.port = static_cast<unsigned char>(about & 0xFF);
    snd_seq_ev_set_source(&event, static_cast<unsigned char>(port));
    snd_seq_ev_set_dest(&event, static_cast<unsigned char>(dest >> 8), static_cast<unsigned char>(dest & 0xFF));
    snd_seq_ev_set_direct(&event);
    if (type == SND_SEQ_EVENT_CONTROLLER) {
        event.data.control.channel = 0;
        event.data.control.param = 12;
        event.data.control.value = 1;
    }
    // Bypasses the output buffer, so no drain call is needed. Success returns a byte count, which
    // is turned into 0; a negative error code passes through unchanged.
    const int result = snd_seq_event_output_direct(seq_, &event);
    return result < 0 ? result : 0;
}

int SequencerTestClient::send_message(int port, int dest, const Bytes& message) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // Drops what an earlier incomplete message may have left in the encoder, which would otherwise
    // join this one.
    snd_midi_event_reset_encode(encoder_);
    // The encoder stops after the first complete message and returns the bytes it used: for B0 0C
    // 01 B0 0C 00 that is 3 of 6, which fails the first test. For B0 0C it uses both bytes but
    // leaves the type at NONE, which fails the second.
    if (snd_midi_event_encode(encoder_, message.data(), static_cast<long>(message.size()), &event) !=
            static_cast<long>(message.size()) ||
        event.type == SND_SEQ_EVENT_NONE) {
        ADD_FAILURE() << "not one whole MIDI message";
        return -EINVAL;
    }
    snd_seq_ev_set_source(&event, static_cast<unsigned char>(port));
    snd_seq_ev_set_dest(&event, static_cast<unsigned char>(dest >> 8), static_cast<unsigned char>(dest & 0xFF));
    snd_seq_ev_set_direct(&event);
    const int result = snd_seq_event_output_direct(seq_, &event);
    return result < 0 ? result : 0;
}

bool SequencerTestClient::connect_to(int port, int dest) {
    return snd_seq_connect_to(seq_, port, dest >> 8, dest & 0xFF) >= 0;
}

bool SequencerTestClient::disconnect_to(int port, int dest) {
    return snd_seq_disconnect_to(seq_, port, dest >> 8, dest & 0xFF) >= 0;
}

bool SequencerTestClient::connect_from(int port, int source) {
    return snd_seq_connect_from(seq_, port, source >> 8, source & 0xFF) >= 0;
}

std::vector<int> SequencerTestClient::senders_to(int dest) {
    std::vector<int> senders;
    snd_seq_query_subscribe_t* query = nullptr;
    snd_seq_query_subscribe_alloca(&query);
    const snd_seq_addr_t root{static_cast<unsigned char>(dest >> 8), static_cast<unsigned char>(dest & 0xFF)};
    snd_seq_query_subscribe_set_root(query, &root);
    // With the WRITE type the root is the receiving end, and the address each query returns is
    // that of a sender.
    snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_WRITE);
    // Subscribers are fetched one by one by index; the query fails at the first index past the
    // last, which ends the list.
    for (int index = 0;; ++index) {
        snd_seq_query_subscribe_set_index(query, index);
        if (snd_seq_query_port_subscribers(seq_, query) < 0) break;
        const snd_seq_addr_t* sender = snd_seq_query_subscribe_get_addr(query);
        senders.push_back(address_of(sender->client, sender->port));
    }
    return senders;
}

std::vector<Bytes> SequencerTestClient::take_messages() {
    std::vector<Bytes> messages;
    snd_seq_event_t* event = nullptr;
    // Any negative result ends the loop, the one for an empty queue included.
    while (snd_seq_event_input(seq_, &event) >= 0) {
        unsigned char bytes[512];
        const long length = snd_midi_event_decode(decoder_, bytes, sizeof bytes, event);
        // Events with no MIDI form, such as the sequencer's announcements, give a length that is
        // not positive and are left out.
        if (length > 0) messages.emplace_back(bytes, bytes + length);
    }
    return messages;
}

int SequencerTestClient::address_named(const std::string& client, const std::string& port) {
    int found = -1;
    for_each_port(seq_, [&](snd_seq_client_info_t* client_info, snd_seq_port_info_t* port_info) {
        // The walk cannot be stopped early, so the test on found keeps the first match, the one
        // with the lowest address, when names occur twice.
        if (found < 0 && client == snd_seq_client_info_get_name(client_info) &&
            port == snd_seq_port_info_get_name(port_info)) {
            found = address_of(snd_seq_port_info_get_client(port_info), snd_seq_port_info_get_port(port_info));
        }
    });
    return found;
}

std::vector<std::string> SequencerTestClient::destinations_except(const std::string& except) {
    std::vector<std::string> found;
    for_each_port(seq_, [&](snd_seq_client_info_t* client, snd_seq_port_info_t* port) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || except == snd_seq_client_info_get_name(client)) return;
        const unsigned caps = snd_seq_port_info_get_capability(port);
        // Both write bits must be set: a port that takes direct events but no subscriptions is
        // left out. The return skips this port alone, and the walk goes on.
        if ((caps & kWritable) != kWritable || (caps & SND_SEQ_PORT_CAP_NO_EXPORT) != 0) return;
        found.push_back(std::to_string(id) + ":" + std::to_string(snd_seq_port_info_get_port(port)) + " " +
                        snd_seq_client_info_get_name(client));
    });
    return found;
}

std::vector<std::pair<std::string, unsigned>> SequencerTestClient::ports_of(const std::string& name) {
    std::vector<std::pair<std::string, unsigned>> ports;
    for_each_port(seq_, [&](snd_seq_client_info_t* client, snd_seq_port_info_t* port) {
        // Client names need not be unique, so ports of several clients with this name end up in
        // one list.
        if (name == snd_seq_client_info_get_name(client)) {
            ports.emplace_back(snd_seq_port_info_get_name(port), snd_seq_port_info_get_capability(port));
        }
    });
    return ports;
}

}  // namespace test_support
