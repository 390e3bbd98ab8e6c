#!/usr/bin/env bash
# signals_and_limits.sh PANEL MUTE_LISTENER: the real panel and its command
# line (offscreen, each case in fresh folders) at the edges of what the
# system lets them do:
#   first signal   a command waiting for a stopped panel ends at the first
#                  SIGTERM, and at the first SIGINT
#   size limit     under a file size limit below the settings file's size
#                  (ulimit -f), a change is an error with a message, not a
#                  death by SIGXFSZ: the command without a panel exits 1,
#                  the running panel answers "unsaved" and runs on
#   full output    --status to /dev/full exits 1 and says so, with and
#                  without a panel
#   mute display   an X server that takes the connection and never answers:
#                  the panel ends with exit status 1 and a message
# Waits are for events (a socket, an exit, a line), each bounded by 10 s
# unless said.
set -u
panel=${1:?usage: signals_and_limits.sh PANEL MUTE_LISTENER}
mute_listener=${2:?usage: signals_and_limits.sh PANEL MUTE_LISTENER}
export QT_QPA_PLATFORM=offscreen
# No session bus: nothing here is about it.
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
source "$(dirname "$0")/../support/panel_cases.sh"

# ended_by PID SIGNAL: true once PID has ended, killed by SIGNAL.
ended_by() {
  wait_until exited "$1" || return 1
  wait "$1"
  [ $? -eq $((128 + $(kill -l "$2"))) ]
}
# connected PID: PID holds a socket beyond the two of its signal handling.
connected() { [ "$(find "/proc/$1/fd" -lname 'socket:*' 2>/dev/null | wc -l)" -ge 3 ]; }

for signal in TERM INT; do
  each_case "first SIG$signal"
  start panel
  panel_pid=$pid
  if ! wait_until test -S "$socket"; then
    fail "the panel made no socket"
    continue
  fi
  kill -STOP "$panel_pid"
  "$panel" --status >/dev/null 2>"$dir/command.err" &
  command=$!
  pids+=("$command")
  if ! wait_until connected "$command"; then
    ours "$panel_pid" || { wait "$panel_pid"; panel_status=$?; }
    wait "$command"
    fail "the command did not connect to the stopped panel (the panel's exit status ${panel_status:-none yet}," \
      "the command's $?)"
  else
    kill -"$signal" "$command"
    # The command's own wait for an answer is 10 s.
    wait_seconds=5 ended_by "$command" "$signal" || fail "the command did not end at the first SIG$signal"
  fi
  ours "$panel_pid" && kill -CONT "$panel_pid" && kill -TERM "$panel_pid"
  wait_until exited "$panel_pid" || fail "the panel still runs 10 s after SIGTERM"
done

# A settings file of 3,000 bytes, under a limit of one 1024-byte block.
big_settings() {
  printf '[General]\nmix=3\npadding=%s\n' "$(head -c 3000 /dev/zero | tr '\0' a)" >"$conf"
}

each_case "size limit, no panel"
big_settings
# stderr through a pipe, which the limit does not bound.
(ulimit -f 1 && exec "$panel" --mix 5) 2>&1 >/dev/null | cat >"$dir/command.err"
status=${PIPESTATUS[0]}
if [ "$status" -ne 1 ] || ! said command.err "cannot save the settings"; then
  fail "--mix 5: exit status $status"
elif [ "$(value mix)" != 3 ]; then
  fail "the settings file changed: mix=$(value mix)"
fi

each_case "size limit, a panel"
big_settings
(ulimit -f 1 && exec "$panel") >/dev/null 2> >(cat >"$dir/panel.err") &
panel_pid=$!
pids+=("$panel_pid")
if ! wait_until test -S "$socket"; then
  fail "the panel made no socket"
else
  "$panel" --mix 6 >/dev/null 2>"$dir/command.err"
  status=$?
  if [ "$status" -ne 1 ] || ! said command.err "could not save"; then
    fail "--mix 6: exit status $status"
  elif ! answer=$("$panel" --status 2>>"$dir/command.err") || [ "${answer##*; mix }" != "6; ring on" ]; then
    fail "the panel does not run on: --status answered '$answer'"
  elif ! said panel.err "File too large"; then
    fail "the panel did not say why it could not save"
  fi
  "$panel" --quit >/dev/null 2>&1
  wait_until exited "$panel_pid" || fail "the panel still runs 10 s after --quit"
fi

each_case "full output"
"$panel" --status >/dev/full 2>"$dir/offline.err"
status=$?
[ "$status" -eq 1 ] && said offline.err "cannot write the status" ||
  fail "no panel: --status >/dev/full: exit status $status"
start panel
panel_pid=$pid
if ! wait_until test -S "$socket"; then
  fail "the panel made no socket"
else
  "$panel" --status --json >/dev/full 2>"$dir/command.err"
  status=$?
  [ "$status" -eq 1 ] && said command.err "cannot write the status" ||
    fail "a panel: --status --json >/dev/full: exit status $status"
  kill -TERM "$panel_pid"
  wait_until exited "$panel_pid" || fail "the panel still runs 10 s after SIGTERM"
fi

each_case "mute display"
"$mute_listener" --x-display >"$dir/display.out" 2>&1 &
pids+=($!)
if ! wait_until grep -q listening "$dir/display.out"; then
  fail "the mute X server did not start: $(cat "$dir/display.out")"
else
  env -u QT_QPA_PLATFORM DISPLAY=":$(head -n 1 "$dir/display.out")" "$panel" >/dev/null 2>"$dir/panel.err" &
  pid=$!
  pids+=("$pid")
  # The panel gives the server 5 s.
  if ! wait_seconds=30 wait_until exited "$pid"; then
    fail "the panel still waits for the display 30 s later"
  else
    wait "$pid"
    status=$?
    [ "$status" -eq 1 ] && said panel.err "did not answer" || fail "exit status $status, and no message"
  fi
fi

each_case ""
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
