#pragma once

#include <alsa/asoundlib.h>

#include <string>
#include <utility>
#include <vector>

namespace test_support {

using Bytes = std::vector<unsigned char>;

inline constexpr unsigned kWritable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// client << 8 | port, the form every address takes in these tests.
inline int address_of(int client, int port) { return client << 8 | port; }

// A sequencer client of a test's own, on the kernel's sequencer: a device, a
// receiver, a patchbay or an observer, with ports of chosen capabilities,
// that reads what reaches them. A failure of the sequencer fails the test.
class SequencerTestClient {
public:
    explicit SequencerTestClient(const std::string& name);
    ~SequencerTestClient();
    SequencerTestClient(const SequencerTestClient&) = delete;
    SequencerTestClient& operator=(const SequencerTestClient&) = delete;
    SequencerTestClient(SequencerTestClient&&) = delete;
    SequencerTestClient& operator=(SequencerTestClient&&) = delete;

    int id() const { return snd_seq_client_id(seq_); }

    // A port named `name` with `caps`, at `number` when it is not -1; its
    // port number, or -1.
    int add_port(unsigned caps, int number = -1, const char* name = "port");
    void delete_port(int port) { snd_seq_delete_simple_port(seq_, port); }

    // Takes another name, which 6.1 kernels do not announce.
    void rename(const std::string& name);
    // Gives `port` new capabilities, which the kernel does not announce.
    void set_port_caps(int port, unsigned caps);
    // The kernel holds at most `events` events for this client to read.
    void set_input_pool(std::size_t events);

    // Sends a direct event of `type` from `port` to `dest`, without
    // connecting; the kernel's answer. A controller is channel 1's controller
    // 12 at value 1; an announcement type names the address `about`.
    int send_event(int port, int dest, snd_seq_event_type_t type, int about = 0);
    // Sends one whole MIDI message from `port` to `dest` as a direct event,
    // as the panel's backend does; the kernel's answer.
    int send_message(int port, int dest, const Bytes& message);

    // Connects `port` of ours to `dest`, as a patchbay does.
    bool connect_to(int port, int dest);
    bool disconnect_to(int port, int dest);
    // Connects `source` to `port` of ours, as a listener of `source` does.
    bool connect_from(int port, int source);

    // The senders connected to `dest`, as `aconnect -l` lists them.
    std::vector<int> senders_to(int dest);

    // The MIDI messages received since the last call. Direct events are
    // queued to this client while the sender's write runs, so everything
    // sent before the call is here.
    std::vector<Bytes> take_messages();

    // The address of the port named `port` of the client named `client`, or -1.
    int address_named(const std::string& client, const std::string& port);
    // "client:port name" of every writable, exported port of the clients
    // other than the system and the one named `except`, in address order:
    // what a full scan lists.
    std::vector<std::string> destinations_except(const std::string& except);
    // Name and capabilities of every port of the client named `name`.
    std::vector<std::pair<std::string, unsigned>> ports_of(const std::string& name);

private:
    snd_seq_t* seq_ = nullptr;
    snd_midi_event_t* decoder_ = nullptr;
    snd_midi_event_t* encoder_ = nullptr;
};

}  // namespace test_support
