#!/usr/bin/env bash
# bus_under_pressure.sh PANEL MUTE_LISTENER DBUS_FLOOD SLOWED_SAVES: the real
# panel (offscreen, each case in fresh folders) when the session bus does not
# answer or floods it; nothing may freeze it:
#   mute bus       a bus socket that accepts and never answers: --mix and
#                  --status are answered, a second launch finds the panel,
#                  the panel says once that the bus is silent, and SIGTERM
#                  ends it with its settings saved
#   stopped bus    a dbus-daemon under SIGSTOP: the panel takes commands, and
#                  once the daemon goes on, it joins the bus and answers there
#   flood          10,000 pipelined Properties.Set of Mix, on a disk whose
#                  syncs take 5 ms more (slowed_saves): --status is answered
#                  while they queue, each is answered without an error, and
#                  the settings are saved a few times, not once per Set
#   SIGTERM in a   the panel ends at once, with its settings saved, though
#   flood          thousands of Sets still wait
#   saved at the   a Set applied and not yet saved is saved when SIGTERM
#   end            ends the panel
# The flood's cases run on a session bus of the test's own
# (dbus-run-session). Waits are for events (a socket, a line, an exit, an
# answer on the bus), each bounded by 10 s unless said.
set -u
usage="usage: bus_under_pressure.sh PANEL MUTE_LISTENER DBUS_FLOOD SLOWED_SAVES"
panel=${1:?$usage}
mute_listener=${2:?$usage}
dbus_flood=${3:?$usage}
slowed_saves=${4:?$usage}
if [ -z "${RIFFTAP_IN_BUS:-}" ]; then
  RIFFTAP_IN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
export QT_QPA_PLATFORM=offscreen
source "$(dirname "$0")/../support/panel_cases.sh"
session_bus=$DBUS_SESSION_BUS_ADDRESS

bus=(--session --dest io.github.rifftap.panel --object-path /io/github/rifftap/panel)
mix_on_bus() {
  gdbus call "${bus[@]}" --method org.freedesktop.DBus.Properties.Get io.github.rifftap.panel.Panel Mix 2>/dev/null
}
# stop PID: SIGTERM; true when PID then exits with status 0.
stop() {
  kill -TERM "$1"
  wait_until exited "$1" || { reason="still running 10 s after SIGTERM"; return 1; }
  wait "$1" || { reason="exit status $? after SIGTERM"; return 1; }
}
# listen NAME: the mute listener at $dir/NAME; sets listener.
listen() {
  "$mute_listener" "$dir/$1" >"$dir/$1.out" 2>&1 &
  listener=$!
  pids+=("$listener")
  wait_until grep -q listening "$dir/$1.out"
}

each_case "mute bus"
if ! listen bus; then
  fail "the mute listener did not start"
else
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
  start panel
  panel_pid=$pid
  if ! wait_until test -S "$socket"; then
    fail "the panel made no socket"
  elif ! answer=$("$panel" --mix 5 --status 2>"$dir/command.err") || [ "${answer##*; mix }" != "5; ring on" ]; then
    fail "--mix 5 --status answered '$answer'"
  else
    start second
    if ! wait_until exited "$pid" || ! wait "$pid"; then
      fail "a second launch did not find the running panel"
    elif ! wait_until said panel.err "the session bus has not answered"; then
      fail "the panel did not say that the bus is silent"
    elif ! stop "$panel_pid"; then
      fail "SIGTERM: $reason"
    elif [ "$(value mix)" != 5 ]; then
      fail "SIGTERM: the settings file holds $(tr '\n' ' ' <"$conf")"
    fi
  fi
  ! ours "$listener" || kill "$listener"
  export DBUS_SESSION_BUS_ADDRESS=$session_bus
fi

each_case "stopped bus"
dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/stopped-bus" --print-address=1 \
  >"$dir/daemon.out" 2>"$dir/daemon.err" &
daemon=$!
pids+=("$daemon")
if ! wait_until grep -q unix: "$dir/daemon.out"; then
  fail "the dbus-daemon did not start"
else
  kill -STOP "$daemon"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/daemon.out")
  start panel
  panel_pid=$pid
  if ! wait_until test -S "$socket"; then
    fail "the panel made no socket"
  elif ! "$panel" --mix 6 >/dev/null 2>"$dir/command.err"; then
    fail "--mix 6 failed while the bus was stopped"
  else
    kill -CONT "$daemon"
    if ! wait_seconds=30 wait_until eval '[ "$(mix_on_bus)" = "(<6>,)" ]'; then
      fail "the panel did not answer on the bus once it went on: $(mix_on_bus)"
    elif ! stop "$panel_pid"; then
      fail "SIGTERM: $reason"
    fi
  fi
  ! ours "$daemon" || { kill -CONT "$daemon" && kill "$daemon"; }
  export DBUS_SESSION_BUS_ADDRESS=$session_bus
fi

# flood_panel: the panel on the test's bus with slowed syncs, saves counted
# in $dir/saves; true once it answers on the bus.
flood_panel() {
  RIFFTAP_SYNC_DELAY_MS=5 RIFFTAP_SAVES_LOG=$dir/saves LD_PRELOAD=$slowed_saves \
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 start panel
  panel_pid=$pid
  wait_until test -S "$socket" && wait_until mix_on_bus >/dev/null && rm -f "$dir/saves"
}
# end_flood: the case's panel and flood ended, whatever became of them, so
# that the next case has the bus name to itself.
end_flood() {
  local pid
  for pid in "$panel_pid" "${flood_pid:-}"; do
    [ -z "$pid" ] || ! ours "$pid" || kill -KILL "$pid"
  done
  wait_until exited "$panel_pid" || fail "the panel outlived SIGKILL"
  flood_pid=
}
# flood COUNT: the flood in the background, its output in flood.out; true once
# it has sent every call.
flood() {
  "$dbus_flood" "$1" >"$dir/flood.out" 2>&1 &
  flood_pid=$!
  pids+=("$flood_pid")
  wait_until grep -q sent "$dir/flood.out"
}

each_case flood
if ! flood_panel; then
  fail "the panel did not come on the bus"
elif ! flood 10000; then
  fail "the flood did not start"
elif ! answer=$("$panel" --status 2>"$dir/command.err"); then
  fail "--status during the flood failed"
elif ! wait_seconds=60 wait_until exited "$flood_pid" || ! grep -qx "replies 10000 errors 0" "$dir/flood.out"; then
  fail "the flood was not answered in 60 s, or with errors: $(tail -n 1 "$dir/flood.out")"
elif saves=$(wc -l <"$dir/saves") && [ "$saves" -gt 200 ]; then
  fail "10,000 Sets cost $saves saves"
elif [ "$(value mix)" != 32 ] || [ "$(mix_on_bus)" != "(<32>,)" ]; then
  fail "after the flood: the settings file holds mix=$(value mix), the bus reads $(mix_on_bus)"
elif ! stop "$panel_pid"; then
  fail "SIGTERM: $reason"
fi
end_flood

each_case "SIGTERM in a flood"
if ! flood_panel; then
  fail "the panel did not come on the bus"
elif ! flood 10000; then
  fail "the flood did not start"
elif ! wait_until test -s "$dir/saves"; then
  fail "no Set was saved"
elif ! stop "$panel_pid"; then
  fail "SIGTERM: $reason"
elif [ -z "$(value mix)" ]; then
  fail "SIGTERM: the settings file holds no level"
fi
end_flood

each_case "saved at the end"
if ! flood_panel; then
  fail "the panel did not come on the bus"
elif ! flood 2000 || ! wait_until grep -q applied "$dir/flood.out"; then
  fail "the flood's last Set was not applied"
elif ! stop "$panel_pid"; then
  fail "SIGTERM: $reason"
elif [ "$(value mix)" != 32 ]; then
  fail "the settings file holds mix=$(value mix), not the last Set's 32"
fi
end_flood

each_case ""
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
