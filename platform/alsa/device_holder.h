#pragma once

#include <cstdint>

// Which program holds the raw MIDI device behind a port of a card's kernel
// client, once the kernel refused a connection to that port because the
// device is in use (EAGAIN, or EBUSY). Reads /proc, so it is asked only
// after such a refusal; allocates only the directory streams of the search
// through /proc/PID/fd, when the raw MIDI information names no holder.
struct DeviceHolder {
    // The holder's process id; 0 when none was found or when it belongs to
    // another user (whose programs are not named).
    std::int32_t pid = 0;
    // Its name as /proc/PID/comm gives it (at most 15 bytes), control
    // characters as '?'; "" when the pid is 0.
    char name[16] = {};
};

// The kernel's sequencer client of a card (snd-seq-midi) numbers the port of
// raw MIDI device D, subdevice S as D x 32 + S. The holder is the "Owner PID"
// of the device's output in /proc/asound/card<card>/midi<D>, else a process
// of this user with /dev/snd/midiC<card>D<D> open (/proc/PID/fd).
DeviceHolder find_device_holder(int card, unsigned port);

// The same lookup with `proc` standing for /proc and `dev` for /dev (a test's
// tree of files): "<proc>/asound/card1/midi0", links in "<proc>/812/fd" to
// "<dev>/snd/midiC1D0". A holder whose paths do not fit in 512 bytes is not
// found.
DeviceHolder find_device_holder_under(const char* proc, const char* dev, int card, unsigned port);
