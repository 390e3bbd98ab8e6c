#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

#include "device/device_status.h"

// What the panel reports of itself to a script: the device's status, the
// level (0 to 32) and the ring, and whether the last change was saved.
// Plain values; no part of the desktop is needed.
//
// On the one-panel socket it is the answer line of a ControlRequest, at most
// 128 bytes with its '\n':
//   ("ok" | "unsaved") " " STATE " " MIX " " ("0" | "1") [" " ADDRESS]
// with STATE one of none, no-sequencer, looking, connected, refusing, and
// ADDRESS the device's sequencer address ("20:0") while it is connected.
// "unsaved": the change was made but the settings file could not be written.
struct PanelState {
    static constexpr int max_answer = 128;

    DeviceStatus::State state = DeviceStatus::State::none;
    QString address;  // "20:0", or empty
    int mix = 0;
    bool ring = false;
    bool saved = true;

    // Takes the level (0 to 32) and the ring (0 off, 1 on) as the core gives
    // them.
    void set_values(int core_mix, int core_ring);

    bool connected() const { return state == DeviceStatus::State::connected; }
    // "Velmorant RiffTap Pro (20:0)", without the brackets when there is no
    // address; empty unless connected. Never translated.
    QString device() const;

    QByteArray to_answer() const;
    // The state of an answer line (with or without its '\n'), or none.
    static std::optional<PanelState> from_answer(const QByteArray& line);

    // "Connected to Velmorant RiffTap Pro (20:0); mix 12; ring on", in the
    // user's language.
    QString text() const;
    // {"connected": true, "device": "Velmorant RiffTap Pro (20:0)", "mix": 12,
    // "ring": true}, with "device": null unless connected. Never translated.
    QString json() const;
};
