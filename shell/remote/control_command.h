#pragma once

#include "shell/remote/control_request.h"

// What the command line prints after the request: the state (--status, as
// JSON with --json), or instead the units present (--list, as JSON with
// --json), or nothing.
struct ControlOutput {
    bool status = false;
    bool list = false;
    bool json = false;
};

// What the command line does with --mix, --ring, --status, --quit, --list
// and --device:
//   a panel runs    the request goes to it over the one-panel socket, and
//                   the command ends once the panel has answered (within
//                   10 s; a panel that does not answer is an error)
//   none runs       the request is applied without a window (OfflineControl)
//                   while the settings lock and the writer lock are held
//                   (SettingsWriter), so that two such changes never lose
//                   one another's and a panel started at the same moment
//                   reads the result; a quit is then said to have nothing
//                   to end
//   one runs that   (its writer lock is held, but it does not listen in
//   is not reached  this runtime folder: another session or environment)
//                   nothing is changed, and the command fails
// With `status`, the state after the change goes to standard output, one
// line (PanelState::text, or PanelState::json with `json`); with `list`, the
// units present (UnitListing::text, or one line of UnitListing::json). A
// request that names a unit neither present nor remembered changes nothing
// and fails, naming the units present. Answers the exit status: 0 done, 1
// when the change could not be made or saved, with the reason on standard
// error. Without a usable runtime folder no panel can be reached: that is
// said, and the request is applied as with none running unless a panel
// holds the writer lock. `panel_reached`, when given, tells whether the
// request went to a running panel (false: it was applied as with none
// running). Main thread.
int run_control_command(const ControlRequest& request, const ControlOutput& output, bool* panel_reached = nullptr);
