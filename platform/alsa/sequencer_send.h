#pragma once

#include "platform/alsa/sequencer_address.h"
#include "platform/alsa/sequencer_clients.h"
#include "platform/midi_services.h"

// Makes `port` of `client` connected to `to` (reference `destination`),
// replacing the connection it had: one connection per port. 0 when
// connected; when the kernel refuses and no connection stands, its error
// (-EAGAIN or -EBUSY: another program holds the device open).
int connect_port(SequencerClient& client, OutputPort& port, MIDIEndpointRef destination, Address to);

// Sends each whole packet of `list` (platform/alsa/packet_list_reader.h) from
// `port` to `to` as direct events addressed to it alone, one write to the
// kernel for the list; running status holds within a packet only. False
// when the kernel refused any of it, with nothing left queued for the next
// send. No allocation.
bool send_packets(SequencerClient& client, const OutputPort& port, Address to, const MIDIPacketList* list);
