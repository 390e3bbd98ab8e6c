#pragma once

#include <QtCore/QString>

#include <optional>

#include "shell/remote/control_request.h"
#include "shell/remote/panel_state.h"

// A request applied with no panel running, and no window or display: the
// values are read from the settings file (a value the panel would not take
// reads as its default, as in the panel), changed, and saved as the panel
// saves them (atomically, keeping every other key). When the device is
// connected it is given the full resynchronisation to the saved values (32
// steps down, up to the level, the ring), since no one knows its state;
// without a change it is only looked for. Without a MIDI sequencer the change
// is still saved, and the state says so. The caller holds the one-panel lock.
// Main thread; needs no QCoreApplication.
class OfflineControl final {
public:
    // The state after the change, or none when the change could not be saved;
    // then `error` says why and the device is sent nothing.
    static std::optional<PanelState> apply(const ControlRequest& request, QString* error);
};
