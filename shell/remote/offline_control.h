#pragma once

#include <QtCore/QString>

#include <optional>

#include "shell/remote/control_request.h"
#include "shell/remote/panel_state.h"
#include "shell/remote/unit_listing.h"

// A request applied with no panel running, and no window or display, through
// the core's one entry (MainDialog::apply_change) on a dialog without a host:
// the values are read from the settings file by the window's rules (a level
// held to 0..32, a ring other than off or on read as the default), changed,
// and saved as the panel saves them (atomically, keeping every other key).
// When the device is connected it is given the full resynchronisation to the
// saved values (32 steps down, up to the level, the ring), since no one knows
// its state; without a change it is only looked for. A request that names a
// unit drives it as the panel would: it is remembered as the one chosen and,
// when present, given the full resynchronisation to its own values. Without
// a MIDI sequencer the change is still saved, and the state says so. The
// caller holds the settings
// lock and the writer lock (SettingsWriter::claim_for_change).
// Main thread; needs no QCoreApplication.
class OfflineControl final {
public:
    // The state after the change, or none when the change could not be saved
    // or names a unit neither present nor remembered (then nothing is
    // changed); then `error` says why and the device is sent nothing.
    // `units`, when given, gets the units present, as the change found them.
    static std::optional<PanelState> apply(const ControlRequest& request, QString* error, UnitListing* units = nullptr);
};
