#pragma once

// ALSA sequencer backend of platform/midi_services.h and platform/midi_wake.h
// (alsa-lib, Linux).
//
// Implemented:
//  [x] MIDIClientCreate: a client reference with one non-blocking sequencer
//      handle, named as passed. Up to kAlsaMidiMaxClients clients live at
//      once. Where the sequencer cannot be opened yet (no /dev/snd/seq, every
//      client slot of the kernel taken) the reference is still made and its
//      handle opens at the first MIDIGetNumberOfDestinations that can open it;
//      a failed try costs one open(2) and allocates nothing.
//  [x] MIDIOutputPortCreate: a readable, subscribable port of the client
//      (SND_SEQ_PORT_CAP_READ | SUBS_READ), named as passed; made when the
//      handle opens if it is not open yet. Up to kAlsaMidiMaxPortsPerClient
//      ports per client.
//  [x] Destinations: the writable (WRITE and SUBS_WRITE), exportable ports of
//      other clients, neither the system client (0) nor one of ours, in client
//      then port order, as many as there are. Listed by a full scan when a
//      handle opens, then kept current from the System Announce port: each
//      announcement reads only the port or client it names
//      (platform/alsa/destination_list.h), so its cost does not grow with the
//      number of destinations. A full scan again only after announcements
//      were dropped, a send was refused, a port was found gone unannounced, a
//      query failed, or the machine slept. A count with nothing announced
//      costs one read(2) and, at most every 0.4 s, one pread(2) of the
//      sequencer's client listing that finds renamed clients
//      (platform/alsa/client_name_watch.h); it allocates nothing unless the
//      list outgrows its largest size or a client has a new name. A port's
//      capabilities changed without an announcement show at the next scan.
//  [x] kMIDIPropertyName: the name of the destination's client (what the
//      kernel calls a USB MIDI device; its port names carry "MIDI 1" suffixes),
//      as last read: the same string retained, no system call. Newer kernels
//      (6.12) announce a client's rename as a client change, read at once;
//      6.1 announces nothing, and the listing's look at counts finds it at
//      the first count 0.4 s after the rename. A client that took another name is a new
//      destination: references made before read offline.
//  [x] kMIDIPropertyOffline: 0 while the destination's port lives and its
//      client keeps the name it was listed under (each read asks the kernel
//      for the port and the client's name: two ioctl(2)). A port that
//      goes away and comes back at the same client:port address is a new
//      destination: references taken before read 1 for ever. Learnt from the
//      System Announce port (events from any other source are ignored, the
//      client's event filter keeps every other event type out), drained
//      without blocking at each count and each offline read, into an input
//      pool of kAlsaMidiInputPool events. When the kernel dropped
//      announcements (its queue overflowed), each destination that a port of
//      ours is connected to stays online if that connection still stands (a
//      connection ends with its port, so it names the same port), and every
//      other reference reads 1. What an overflow can still hide: a port that
//      ended and came back at the same address while its announcements were
//      lost passes for the old one if a third party (a patchbay restoring its
//      connections) has connected our port to the new one before we look;
//      otherwise it reads offline and is found afresh.
//  [x] kMIDIPropertyOffline of a client: 0 while its sequencer handle is
//      open, 1 while it is not (no sequencer yet); a client of 0 has none.
//  [x] kMIDIPropertyAddress: the destination's "client:port" ("20:0"), while
//      its port lives.
//  [x] kMIDIPropertyUnitID and kMIDIPropertyUnitIDKind, from the card of the
//      destination's client (platform/alsa/unit_ids.h): the USB serial
//      number (sysfs) unless another listed destination of the same name on
//      another card has the same one, else the USB port path of the card's
//      long name (/proc/asound/cards), else "<client name> (client N)" (a
//      program's client, a kernel client without a card, a card that is not
//      USB). Read when asked, never by a count. What the system gave is kept
//      for the client's life, so a repeated read makes no system call and
//      hands out the string given before, retained; a replug is a new
//      client, read afresh. No drain: as current as the last count or
//      offline read.
//  [x] kMIDIPropertyDestinationChanges of a client: the changes to the list
//      (a destination added or dropped, the client of one renamed, each full
//      scan, the list emptied when the last handle closes), one count for
//      every client. The read drains the announcements as an offline read
//      does, unless a count or an offline read has drained since the last
//      read of it: then it answers for the list as that call left it, at no
//      system call (the panel reads it after one each tick), and a change
//      announced since counts at the next read. It scans first when the list
//      cannot be trusted. A rename that 6.1 does not announce counts once a
//      count's look has found it.
//  [x] MIDISend: connects the port to the destination (a subscription, shown
//      by `aconnect -l`) on the first send to it, keeps it while both live and
//      replaces it when the port sends to another destination: one connection
//      per port. Each packet's complete MIDI messages (running status within a
//      packet; system exclusive up to 256 bytes) go out as direct events
//      addressed to the destination itself (other subscribers of the port get
//      nothing), one write to the kernel per packet list. Packets are laid out
//      back to back, each 4-byte aligned after its data; a packet reaching
//      past sizeof(MIDIPacketList) (272 bytes) and every packet after it are
//      not sent. A connection or a write that the kernel refuses takes the
//      destination offline (the caller finds it again and starts afresh).
//  [x] MIDIClientDispose: closes the handle, ending its ports and connections.
//  [x] platform::midi_wake_descriptor: an epoll descriptor, the same for the
//      life of the process, that reads ready while a handle has announcements
//      to drain; a count or an offline read drains them.
//  [x] No sequencer: the client reference is made, counts are 0, offline reads
//      1; alsa-lib is never asked to open, so nothing is printed on any call.
// Not implemented:
//  [ ] Notifications: the notify procedure is never called; callers poll.
//  [ ] Time stamps: every packet is sent at once, whatever its timeStamp.
//  [ ] Sources, input ports, virtual endpoints, other properties.
//  [ ] Port paths of cards whose long name does not name one as
//      snd-usb-audio's does (" at usb-BUS-PATH, full speed"): without a
//      serial number, such a unit reads by its client's name and number.
//  [ ] Destinations without an open handle of ours: counts are 0 until one
//      opens.
// Main thread only. What allocates, and when:
//  - MIDIClientCreate and MIDIOutputPortCreate: the client's buffers (its
//    encoder, its query buffers) and the names passed;
//  - a handle opening (at MIDIClientCreate, or at the count that finds the
//    sequencer): alsa-lib's own open, and the buffer for the client listing;
//  - a count or an offline read: only when the destination list outgrows
//    its largest size, when a client is listed under a name new to the list
//    (first seen, or renamed), or when the client listing outgrows every
//    earlier one; a full scan allocates for those reasons alone;
//  - kMIDIPropertyAddress, and kMIDIPropertyName of a destination that is
//    not listed: the string handed to the caller;
//  - kMIDIPropertyUnitID: the string, at the first read in the client's
//    life and when the id changed (another unit of the same serial number
//    came or went);
//  - a read of kMIDIPropertyDestinationChanges: as a count where it drains
//    or scans, nothing otherwise.
// Nothing else: no send, no count or offline read with nothing new to list,
// no call while there is no sequencer allocates anything.

#include <cstddef>

inline constexpr std::size_t kAlsaMidiMaxClients = 4;
inline constexpr std::size_t kAlsaMidiMaxPortsPerClient = 4;
// Announcements the kernel holds for a handle before it drops them: the most
// it allows (SNDRV_SEQ_MAX_CLIENT_EVENTS), about 80 KiB of kernel memory.
inline constexpr int kAlsaMidiInputPool = 2000;
