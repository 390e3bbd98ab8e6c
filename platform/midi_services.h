#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform_string.h"

// The MIDI services the panel needs: a client with one output port, the list
// of the system's destinations with their name and offline properties, and
// sending. Main thread only. Every operation answers a status (0 = success)
// that the panel never tests; out parameters are left untouched on failure.
// The program receives no MIDI notifications: it polls.

using OSStatus = std::int32_t;
using ItemCount = std::uint32_t;

// Opaque 32-bit references; 0 means none.
using MIDIObjectRef = std::uint32_t;
using MIDIClientRef = MIDIObjectRef;
using MIDIPortRef = MIDIObjectRef;
using MIDIEndpointRef = MIDIObjectRef;

// Host time at which a packet is to be sent; 0 means at once.
using MIDITimeStamp = std::uint64_t;

enum MIDIPropertyID : std::uint32_t {
    kMIDIPropertyName = 1,  // string: the destination's name
    // integer: of a destination, 0 while it is online; of a client, 0 while
    // the MIDI system it is a client of is there (a machine without a MIDI
    // system, or one that has not appeared yet, reads 1)
    kMIDIPropertyOffline = 2,
    // string: where the MIDI system has the destination, as its own tools
    // name the place (the ALSA sequencer's "client:port", e.g. "20:0")
    kMIDIPropertyAddress = 3,
    // integer: of a destination whose connection the MIDI system refused
    // because another program holds the device, that program's process id,
    // or 0 when it cannot be named (a program of another user, or none
    // found); -1 while the destination has not been refused for that reason
    kMIDIPropertyHolderPID = 4,
    // string: the name of the program whose process id kMIDIPropertyHolderPID
    // gives ("jackd"); the read fails unless that id is above 0
    kMIDIPropertyHolderName = 5,
    // string: the physical unit the destination belongs to, the same after a
    // replug or a restart whatever the plug order, so that identical units
    // (which share their name) can be told apart: the unit's USB serial
    // number; its USB port path as the card names it ("usb-0000:00:14.0-1.2")
    // when it has none or another unit present shares it; else its client's
    // name and number ("Velmorant RiffTap Pro (client 24)"), which can change
    // with plug order. At most 63 bytes of valid UTF-8 without control
    // characters: a longer serial number or name is cut at a character
    // boundary (a client's id keeps its number), and each byte that is a
    // control character or not UTF-8 reads '?'. The read fails when none is
    // known.
    kMIDIPropertyUnitID = 6,
    // integer: what kMIDIPropertyUnitID is made of (UnitIDKind); the read
    // fails where that fails
    kMIDIPropertyUnitIDKind = 7,
    // integer: of a client, how many times the list of destinations has
    // changed (one added, removed or renamed, the MIDI system appearing or
    // going) as far as the MIDI system has told it; two equal reads mean the
    // list is as it was, so a caller can keep what it learnt from it without
    // a scan. Wraps around; reads 0 until the first change.
    kMIDIPropertyDestinationChanges = 8,
};

enum UnitIDKind : std::int32_t {
    kUnitIDSerialNumber = 1,
    kUnitIDPortPath = 2,
    kUnitIDClient = 3,
};

constexpr OSStatus kMIDIStatusOK = 0;
constexpr OSStatus kMIDIStatusInvalidObject = -10830;
constexpr OSStatus kMIDIStatusUnknownProperty = -10835;
constexpr OSStatus kMIDIStatusNoConnection = -10833;

using MIDINotifyProc = void (*)(const void* notification, void* context);

// One packet list with room for one packet of up to 256 bytes, in the
// little-endian layout packed to 4 bytes that the MIDI services have always
// used: 272 bytes in all.
#pragma pack(push, 4)
struct MIDIPacket {
    MIDITimeStamp timeStamp;
    std::uint16_t length;  // bytes of `data` in use, 0 to 256
    std::uint8_t data[256];
};

struct MIDIPacketList {
    std::uint32_t numPackets;
    MIDIPacket packet[1];
};
#pragma pack(pop)

static_assert(sizeof(MIDIPacket) == 268);
static_assert(sizeof(MIDIPacketList) == 272);
static_assert(offsetof(MIDIPacketList, numPackets) == 0);
static_assert(offsetof(MIDIPacketList, packet) == 4);
static_assert(offsetof(MIDIPacketList, packet) + offsetof(MIDIPacket, timeStamp) == 4);
static_assert(offsetof(MIDIPacketList, packet) + offsetof(MIDIPacket, length) == 12);
static_assert(offsetof(MIDIPacketList, packet) + offsetof(MIDIPacket, data) == 14);
static_assert(offsetof(MIDIPacketList, packet) + offsetof(MIDIPacket, data) + 256 == 270);

// Creates a client named `name` (UTF-8) and writes it to `out_client`.
OSStatus MIDIClientCreate(const char* name, MIDINotifyProc notify, void* context, MIDIClientRef* out_client);

// Creates an output port named `name` on `client` and writes it to `out_port`.
OSStatus MIDIOutputPortCreate(MIDIClientRef client, const char* name, MIDIPortRef* out_port);

// The number of destinations present now.
ItemCount MIDIGetNumberOfDestinations();

// The destination at `index` (0 to count - 1) of the list as it is now, or 0.
MIDIEndpointRef MIDIGetDestination(ItemCount index);

// Writes a new string, which the caller releases with platform::string_release.
OSStatus MIDIObjectGetStringProperty(MIDIObjectRef object, MIDIPropertyID property, StringRef* out_string);

OSStatus MIDIObjectGetIntegerProperty(MIDIObjectRef object, MIDIPropertyID property, std::int32_t* out_value);

// Sends the packets of `list` to `destination` at once, in call order. Reads
// no more than sizeof(MIDIPacketList) bytes of the list: packets that would
// reach past it are not sent.
OSStatus MIDISend(MIDIPortRef port, MIDIEndpointRef destination, const MIDIPacketList* list);

// Ends the client and the ports created on it.
OSStatus MIDIClientDispose(MIDIClientRef client);
