#pragma once

// ALSA sequencer backend of platform/midi_services.h (alsa-lib, Linux).
//
// Implemented:
//  [x] MIDIClientCreate: one non-blocking sequencer handle per client, named
//      as passed. Up to kAlsaMidiMaxClients clients live at once.
//  [x] MIDIOutputPortCreate: a readable, subscribable port of the client
//      (SND_SEQ_PORT_CAP_READ | SUBS_READ), named as passed. Up to
//      kAlsaMidiMaxPortsPerClient ports per client.
//  [x] Destinations: the writable (WRITE and SUBS_WRITE), exportable ports of
//      other clients, neither the system client (0) nor one of ours, in client
//      then port order. The list is taken afresh by each
//      MIDIGetNumberOfDestinations, at most kAlsaMidiMaxDestinations entries;
//      MIDIGetDestination indexes the list taken at the last count.
//  [x] kMIDIPropertyName: the name of the destination's client (what the
//      kernel calls a USB MIDI device; its port names carry "MIDI 1" suffixes).
//  [x] kMIDIPropertyOffline: 0 while the destination's port lives. A port that
//      goes away and comes back at the same client:port address is a new
//      destination: references taken before read 1 for ever. Learnt from the
//      System Announce port, drained without blocking at each count and each
//      offline read; an announcement queue that overflowed takes every
//      reference offline (the caller finds the destinations again).
//  [x] kMIDIPropertyOffline of a client: 0 while it lives. A client exists
//      only with an open sequencer, so without one there is none to read.
//  [x] kMIDIPropertyAddress: the destination's "client:port" ("20:0"), while
//      its port lives.
//  [x] MIDISend: each packet's complete MIDI messages (running status within a
//      packet; system exclusive up to 256 bytes) go out as direct events from
//      the port to the destination's address, one write to the kernel per
//      packet list. Packets are laid out back to back, each 4-byte aligned after
//      its data; a packet reaching past sizeof(MIDIPacketList) (272 bytes) and
//      every packet after it are not sent.
//  [x] MIDIClientDispose: closes the handle, ending its ports.
//  [x] No sequencer (no /dev/snd/seq): MIDIClientCreate fails and leaves the
//      client 0, counts are 0; alsa-lib's message about the failed open is
//      silenced, so nothing is printed on any call.
// Not implemented:
//  [ ] Notifications: the notify procedure is never called; callers poll.
//  [ ] Time stamps: every packet is sent at once, whatever its timeStamp.
//  [ ] Sources, input ports, virtual endpoints, other properties.
//  [ ] Destinations without a live client of ours: counts are 0 until
//      MIDIClientCreate has succeeded.
// Main thread only. Nothing is allocated per message or per poll: each
// client's buffers are set up when it is created.

#include <cstddef>

inline constexpr std::size_t kAlsaMidiMaxClients = 4;
inline constexpr std::size_t kAlsaMidiMaxPortsPerClient = 4;
inline constexpr std::size_t kAlsaMidiMaxDestinations = 256;
