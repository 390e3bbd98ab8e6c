#!/usr/bin/env bash
# displayless.sh PANEL: the real panel with no display at all (no DISPLAY, no
# WAYLAND_DISPLAY, no QT_QPA_PLATFORM), under a session bus of its own:
#   runs          --hidden starts with no window, silently; --status, --mix
#                 and --ring reach it over the socket, the bus reads the
#                 same, --quit ends it with exit status 0 and the values
#                 saved, and the window position of the last desktop session
#                 kept
#   plain         without --hidden it says once that it runs with no window
#   one panel     a second launch with no display finds it and ends, without
#                 taking over; a launch with no display beside a windowed
#                 panel ends the same way
#   hand-over     a launch with a display (Qt's offscreen platform here)
#                 takes over: the panel with no display exits 0, the new one
#                 is the only one, on the socket and the bus, with the values
#                 the other had
# Waits are for events (a socket, an exit, a bus name), each bounded by 10 s.
set -u
panel=${1:?usage: displayless.sh PANEL}
if [ -z "${RIFFTAP_IN_BUS:-}" ]; then
  RIFFTAP_IN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
source "$(dirname "$0")/../support/panel_cases.sh"

# No device here: whatever the state (no-sequencer, or looking where a
# sequencer is loaded), no holder.
json() { printf '{"connected": false, "device": null, "unit": null, "mix": %s, "ring": %s, "state": "' "$1" "$2"; }
bus_mix() {
  gdbus call --session --dest io.github.rifftap.panel --object-path /io/github/rifftap/panel \
    --method org.freedesktop.DBus.Properties.Get io.github.rifftap.panel.Panel Mix 2>/dev/null
}
# The pid owning the panel's bus name, empty while none does.
bus_owner() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID io.github.rifftap.panel 2>/dev/null |
    sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'
}
answers() {
  local answer
  answer=$("$panel" --status --json 2>/dev/null)
  [[ $answer == "$(json "$1" "$2")"*'", "holder": null}' ]]
}
owns_bus() { [ "$(bus_owner)" = "$1" ]; }
# ended_with PID STATUS: PID has exited, with STATUS.
ended_with() {
  wait_until exited "$1" || return 1
  wait "$1"
  [ $? = "$2" ]
}
# quit_ends_case PID [KEY=VALUE...]: the case's last checks: --quit ends the
# panel PID with exit status 0, and the settings file then holds each VALUE.
quit_ends_case() {
  local quit_pid=$1 setting
  shift
  if ! "$panel" --quit >/dev/null 2>&1 || ! ended_with "$quit_pid" 0; then
    fail "--quit did not end the panel with exit status 0"
    return
  fi
  for setting in "$@"; do
    if [ "$(value "${setting%%=*}")" != "${setting#*=}" ]; then
      fail "--quit left $(tr '\n' ' ' <"$conf")"
      return
    fi
  done
  passes=$((passes + 1))
}
settings() { printf '[General]\nmix=%s\nring=%s\nx=1500\ny=700\n' "$1" "$2" >"$conf"; }
# finish PID...: the case's panels gone, also after a failure, so that the
# next case has the bus name and the socket to itself.
finish() {
  local pid
  for pid in "$@"; do
    kill -TERM "$pid" 2>/dev/null
    wait_until exited "$pid" || kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}

# --- runs, reached by the command line and the bus, ended by --quit
new_case runs
settings 12 1
start hidden --hidden
hidden=$pid
if ! wait_until test -S "$socket" || ! wait_until owns_bus "$hidden"; then
  fail "no socket or no bus name"
elif ! wait_until answers 12 true; then
  fail "--status --json: $("$panel" --status --json 2>&1)"
elif [ "$("$panel" --mix 5 --ring off --status 2>&1)" != "No MIDI sequencer: load the snd-seq module; mix 5; ring off" ]; then
  fail "--mix 5 --ring off --status did not answer mix 5 ring off"
elif [ "$(bus_mix)" != "(<5>,)" ] || [ "$(value mix) $(value ring)" != "5 0" ]; then
  fail "after --mix 5: the bus reads $(bus_mix), the file mix=$(value mix) ring=$(value ring)"
elif said hidden.err "no display" || said hidden.err "propagateSizeHints"; then
  fail "--hidden with no display said more than it should"
else
  quit_ends_case "$hidden" mix=5 ring=0 x=1500 y=700
fi
finish "$hidden"

# --- plain: one line says there is no window; a second launch does not take over
new_case plain
settings 3 1
start plain
plain=$pid
if ! wait_until test -S "$socket" || ! wait_until answers 3 true; then
  fail "no socket, or no answer on it"
elif [ "$(grep -c "no display: running without a window" "$dir/plain.err")" != 1 ]; then
  fail "the panel did not say once that it runs without a window"
elif ! "$panel" --hidden >/dev/null 2>"$dir/second.err" || ! said second.err "already running"; then
  fail "a second launch with no display did not end as the second, with exit status 0"
elif exited "$plain" || ! answers 3 true; then
  fail "a second launch with no display took the panel's place"
else
  quit_ends_case "$plain"
fi
finish "$plain"

# --- hand-over to a launch with a display
new_case hand-over
settings 12 1
start displayless --hidden
displayless=$pid
if ! wait_until test -S "$socket" || ! wait_until owns_bus "$displayless" || ! wait_until answers 12 true; then
  fail "the panel with no display made no socket, took no bus name or did not answer"
else
  # A change it holds when the windowed launch comes: the new panel starts from it.
  "$panel" --mix 21 --ring off >/dev/null 2>&1
  QT_QPA_PLATFORM=offscreen start windowed
  windowed=$pid
  if ! ended_with "$displayless" 0; then
    fail "the panel with no display did not end with exit status 0"
  elif ! wait_until owns_bus "$windowed"; then
    fail "the windowed panel did not take the bus name (owner: $(bus_owner))"
  elif ! wait_until answers 21 false; then
    fail "the windowed panel answers $("$panel" --status --json 2>&1), not the values handed over"
  elif exited "$windowed" || ! said windowed.err "took over"; then
    fail "the windowed panel did not take over"
  elif [ "$(bus_mix)" != "(<21>,)" ]; then
    fail "the bus reads $(bus_mix) after the hand-over"
  else
    # One panel: a launch with no display now finds the windowed one, which stays.
    "$panel" >/dev/null 2>"$dir/late.err"
    status=$?
    if [ "$status" != 0 ] || ! said late.err "already running" || exited "$windowed" || ! answers 21 false; then
      fail "a launch with no display beside the windowed panel: exit status $status, or the panel changed"
    else
      quit_ends_case "$windowed" mix=21 ring=0
    fi
  fi
fi
finish "$displayless" "${windowed:-}"

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
