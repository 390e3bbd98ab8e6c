#pragma once

#include <QtCore/QString>

#include <optional>

#include "shell/remote/control_request.h"
#include "shell/remote/panel_state.h"

// A request applied with no panel running, and no window or display, through
// the core's one entry (MainDialog::apply_change) on a dialog without a host:
// the values are read from the settings file by the window's rules (a level
// held to 0..32, a ring other than off or on read as the default), changed,
// and saved as the panel saves them (atomically, keeping every other key).
// When the device is connected it is given the full resynchronisation to the
// saved values (32 steps down, up to the level, the ring), since no one knows
// its state; without a change it is only looked for. Without a MIDI sequencer the change
// is still saved, and the state says so. The caller holds the settings
// lock and the writer lock (SettingsWriter::claim_for_change).
// Main thread; needs no QCoreApplication.
class OfflineControl final {
public:
    // The state after the change, or none when the change could not be saved;
    // then `error` says why and the device is sent nothing.
    static std::optional<PanelState> apply(const ControlRequest& request, QString* error);
};
