#pragma once

// What lets an event loop poll the MIDI system as soon as it announces a
// change instead of at the next tick. Main thread only.

namespace platform {

// A file descriptor that reads ready while the MIDI system holds news for
// this process's clients (a destination appeared, went away or changed), or
// -1 when the system offers none. The same for the life of the process; not
// owned by the caller. It stays ready until the news is taken in, which the
// MIDI services do when the destinations are counted or a destination's
// offline property is read; a watcher must do one of those each time it sees
// it ready.
int midi_wake_descriptor();

}  // namespace platform
