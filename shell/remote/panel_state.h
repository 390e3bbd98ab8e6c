#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

#include "device/device_status.h"

class UnitList;

// What the panel reports of itself to a script: the device's status, the
// unit driven among those present, the level (0 to 32) and the ring, and
// whether the last change was saved. Plain values; no part of the desktop is
// needed.
//
// On the one-panel socket it is the answer line of a ControlRequest, at most
// 320 bytes with its '\n':
//   ("ok" | "unsaved" | "unknown") " " STATE " " MIX " " ("0" | "1")
//   [" unit=" NUMBER "/" COUNT "/" ID] [" " ADDRESS] [" " PID [" " NAME]]
// with STATE one of none, no-sequencer, looking, connected, refusing, busy,
// NUMBER the driven unit's place (1 to COUNT) among the COUNT units present
// and ID its id as shown (unit_word.h) while one is driven, ADDRESS the
// device's sequencer address ("20:0") while it is connected, and PID and
// NAME (the rest of the line) the program that holds the device while it is
// busy (PID 0 and no NAME when it cannot be named).
// "unsaved": the change was made but the settings file could not be written;
// "unknown": the request named a unit that is neither present nor
// remembered, and nothing was changed.
struct PanelState {
    static constexpr int max_answer = 320;

    DeviceStatus::State state = DeviceStatus::State::none;
    QString address;      // "20:0", or empty
    int holder_pid = -1;  // while busy: the holder's process id, 0 when unknown
    QString holder_name;  // while busy: the holder's name ("jackd"), or empty
    QString unit;         // the driven unit's id as shown (unit_text.h), or empty
    int unit_number = 0;  // its place among the units present, 1 to unit_count; 0 with none driven
    int unit_count = 0;   // the units present
    int mix = 0;
    bool ring = false;
    bool saved = true;
    bool unit_known = true;

    // Takes the level (0 to 32) and the ring (0 off, 1 on) as the core gives
    // them.
    void set_values(int core_mix, int core_ring);
    // Takes the units present and the index of the driven one (-1: none) as
    // the core gives them.
    void set_units(const UnitList& units, int driven);

    bool connected() const { return state == DeviceStatus::State::connected; }
    // Copies the state, address and holder of `status`.
    void set_status(const DeviceStatus& status);
    // "busy", "connected", ...: the state's word on the socket, in the JSON
    // and on D-Bus.
    QString state_name() const;
    // "Velmorant RiffTap Pro (20:0)", without the brackets when there is no
    // address; empty unless connected. Never translated.
    QString device() const;

    QByteArray to_answer() const;
    // The state of an answer line (with or without its '\n'), or none.
    static std::optional<PanelState> from_answer(const QByteArray& line);

    // "Connected to Velmorant RiffTap Pro (20:0); mix 12; ring on", in the
    // user's language, with the driven unit when more than one is present
    // (StatusLine::with_unit).
    QString text() const;
    // {"connected": true, "device": "Velmorant RiffTap Pro (20:0)", "unit":
    // "RTP0001", "mix": 12, "ring": true, "state": "connected", "holder":
    // null}, with "device": null unless connected, "unit": null while no unit
    // is driven, and "holder": {"pid": 812, "name": "jackd"} while busy and
    // held by a program that could be named. Never translated.
    QString json() const;

private:
    // The unit of an answer's "unit=" word, without its "unit="; false when
    // it is none.
    bool read_unit(const QByteArray& word);
};
