#pragma once

#include "shell/remote/control_request.h"

// What the command line does with --mix, --ring, --status and --quit:
//   a panel runs    the request goes to it over the one-panel socket, and
//                   the command ends once the panel has answered (within
//                   10 s; a panel that does not answer is an error)
//   none runs       the request is applied without a window (OfflineControl)
//                   while the one-panel lock is held, so a panel started at
//                   the same moment waits for it; a quit is then said to
//                   have nothing to end
// With `status`, the state after the change goes to standard output, one
// line (PanelState::text, or PanelState::json with `json`). Answers the exit
// status: 0 done, 1 when the change could not be made or saved, with the
// reason on standard error. Without a usable runtime folder no panel can be
// reached, and the request is applied as with none running. Main thread.
int run_control_command(const ControlRequest& request, bool status, bool json);
