#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>

#include "platform/alsa/client_name_watch.h"
#include "platform/alsa/destination_list.h"
#include "platform/alsa/destination_refs.h"
#include "platform/alsa/sequencer_clients.h"
#include "platform/alsa/sleep_watch.h"
#include "platform/alsa/unit_ids.h"
#include "platform/midi_services.h"

// The destinations and their references as the MIDI services answer for
// them: the list (DestinationList) kept current from the announcements that
// the open handles of `clients` drain, read afresh by a full scan whenever
// it cannot be trusted, renames found by a ClientNameWatch, and the
// references' lives (DestinationRefs) ended by port and client exits,
// renames, refusals, sleeps (SleepWatch) and lost announcements, and the
// destinations' units (UnitIDs). See
// platform/alsa/alsa_midi.h for what each call costs. Main thread only.
class DestinationDiscovery {
public:
    explicit DestinationDiscovery(SequencerClients& clients) : clients_(clients) {}

    // To be told of every change to the handles of `clients`.
    void handles_changed(const HandleChanges& changes);

    // Opens the handles waiting for the sequencer, reads what was announced
    // and, where the list cannot be trusted, scans: the number listed.
    ItemCount count();
    // The reference to the destination at `index` of the last count, or 0.
    MIDIEndpointRef at(ItemCount index) const;

    // The address of `ref` while its life has not ended as far as the
    // announcements read so far tell; no system call.
    bool current(MIDIEndpointRef ref, Address* address) const { return refs_.current(ref, address); }
    // The kernel refused to connect or deliver to `address`: its references
    // end, and the next count scans, since the port may have ended or
    // changed in ways that are not announced.
    void refused(Address address);

    // The destination's properties (kMIDIPropertyName, kMIDIPropertyAddress,
    // kMIDIPropertyOffline), with the statuses of platform/midi_services.h.
    OSStatus name(MIDIEndpointRef ref, StringRef* out_string);
    OSStatus address(MIDIEndpointRef ref, StringRef* out_string);
    OSStatus offline(MIDIEndpointRef ref, std::int32_t* out_value);
    // kMIDIPropertyUnitID and kMIDIPropertyUnitIDKind (UnitIDs), as far as
    // the announcements read so far tell; no drain.
    OSStatus unit_id(MIDIEndpointRef ref, StringRef* out_string);
    OSStatus unit_kind(MIDIEndpointRef ref, std::int32_t* out_value);
    // kMIDIPropertyDestinationChanges: reads what was announced, as an
    // offline read does, unless a count or an offline read has since the
    // last call (a caller that reads the list or its device each tick pays
    // nothing more, and gets the count of the list it has just read); then,
    // when the list cannot be trusted, scans.
    std::int32_t destination_changes();

private:
    SequencerQuery query_of(const SequencerClient& client) const;
    void drain_all();
    void drain(SequencerClient& client);
    void apply(const snd_seq_event_t& event);
    void survive_lost_announcements();
    void scan(const SequencerClient& client);
    void note(unsigned client, DestinationList::Result result);

    SequencerClients& clients_;
    DestinationRefs refs_;
    // The destinations in address order with their clients' names.
    DestinationList list_;
    // The list cannot be trusted (announcements lost, a send refused, a port
    // gone unannounced, a query failed, a handle opened or closed): the next
    // count scans afresh.
    bool rescan_ = true;
    // Renames the kernel does not announce, looked for at counts.
    ClientNameWatch name_watch_;
    // The destinations' units, read when asked.
    UnitIDs units_;
    // A drain since the last destination_changes.
    bool drained_since_changes_read_ = false;
    // Looked at with each drain: a device may lose its state in a sleep while
    // its port stays, so every reference made before a sleep ends with it.
    SleepWatch sleep_watch_;
};
