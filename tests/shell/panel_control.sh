#!/usr/bin/env bash
# panel_control.sh PANEL HOSTILE_CLIENTS_PY: the real panel controlled from outside, on Qt's
# offscreen platform, under a session bus of its own (dbus-run-session):
#   no panel      with no display, --mix 7 saves 7 and keeps the other
#                 values; --status --json reports it, and reads a stored
#                 level above the range as 32 and a ring neither off nor on
#                 as on; --quit has nothing to end
#   the options   against a running panel, each change (--mix N, +N, -N past
#                 the ends, --ring on/off/toggle, together with --status) is
#                 read back through --status --json and through D-Bus
#                 Properties.Get, and is in the settings file
#   D-Bus         Properties.Set of Mix and Ring; PropertiesChanged for
#                 every change, seen by gdbus monitor; a Mix out of range
#                 answers InvalidArgs; read-only properties stay so; an
#                 unknown method answers UnknownMethod naming it
#   no unit       --list prints nothing, with and without a panel; Units
#                 and Unit read empty; a unit that is not there is refused
#                 (exit 1, InvalidArgs) and changes nothing
#   bad usage     --mix 33, --ring maybe: exit 2 and nothing changed
#   a hostile     a client that sends nothing, one that sends garbage and
#   client        one a line too long delay no request (hostile_clients.py)
#   unsaved       a settings file that cannot be written (a folder in its
#                 place): exit status 1, with and without a panel
#   --quit        the panel saves and exits 0
#   no bus        the panel runs and takes commands; it says so once
#   --device      alone, with no panel: an unknown unit starts nothing; a
#                 unit with stored values is chosen and the panel starts
#                 with them
# Waits are for events (a socket file, an exit, a line), each bounded by 10 s.
set -u
panel=${1:?usage: panel_control.sh PANEL HOSTILE_CLIENTS_PY}
hostile_clients=${2:?usage: panel_control.sh PANEL HOSTILE_CLIENTS_PY}
if [ -z "${RIFFTAP_IN_BUS:-}" ]; then
  RIFFTAP_IN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
export QT_QPA_PLATFORM=offscreen
source "$(dirname "$0")/../support/panel_cases.sh"
mkdir -p "$work/runtime" "$work/config/rifftap-panel"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
conf=$XDG_CONFIG_HOME/rifftap-panel/rifftap-panel.conf
socket=$XDG_RUNTIME_DIR/rifftap-panel.socket

bus=(--session --dest io.github.rifftap.panel --object-path /io/github/rifftap/panel)
interface=io.github.rifftap.panel.Panel
property() { gdbus call "${bus[@]}" --method org.freedesktop.DBus.Properties.Get "$interface" "$1"; }
set_property() { gdbus call "${bus[@]}" --method org.freedesktop.DBus.Properties.Set "$interface" "$1" "$2" 2>&1; }
# No device here: the state is no-sequencer, or looking where a sequencer is
# loaded; read once, then expected in every answer.
seq_state=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$panel" --status --json 2>/dev/null |
  sed -n 's/.*"state": "\([a-z-]*\)".*/\1/p')
[ "$seq_state" = no-sequencer ] || [ "$seq_state" = looking ] ||
  fail "no panel: --status --json gives the state '$seq_state'"
json() {
  printf '{"connected": false, "device": null, "unit": null, "mix": %s, "ring": %s, "state": "%s", "holder": null}' \
    "$1" "$2" "$seq_state"
}

# --- no panel, no display
printf '[General]\nmix=12\nring=0\nx=40\ny=50\nother=3\n' >"$conf"
if ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$panel" --mix 7 >"$work/offline.out" 2>&1; then
  fail "no panel: --mix 7 did not exit 0: $(cat "$work/offline.out")"
elif [ "$(value mix) $(value ring) $(value x) $(value y) $(value other)" != "7 0 40 50 3" ]; then
  fail "no panel: --mix 7 left $(tr '\n' ' ' <"$conf")"
elif [ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$panel" --status --json 2>/dev/null)" != "$(json 7 false)" ]; then
  fail "no panel: --status --json does not report mix 7 ring off"
elif ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$panel" --quit >/dev/null 2>"$work/quit.err" ||
  ! grep -q "no panel is running" "$work/quit.err"; then
  fail "no panel: --quit did not say that none runs, with exit status 0"
elif [ -e "$socket" ]; then
  fail "no panel: a command left a socket behind"
fi
# A level above the range and a ring neither off nor on read as the window
# reads them: 32 and the default ring.
printf '[General]\nmix=40\nring=7\n' >"$conf"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$panel" --status --json 2>&1)
[ "$answer" = "$(json 32 true)" ] || fail "no panel, mix=40 ring=7 stored: --status --json answered $answer"
printf '[General]\nmix=7\nring=0\nx=40\ny=50\nother=3\n' >"$conf"
mv "$conf" "$work/conf.kept"
mkdir "$conf"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$panel" --ring on >/dev/null 2>"$work/command.err"
status=$?
[ "$status" -eq 1 ] && grep -q "cannot save the settings" "$work/command.err" ||
  fail "no panel, an unwritable settings file: exit status $status, $(cat "$work/command.err")"
rmdir "$conf"
mv "$work/conf.kept" "$conf"
# No unit here: an empty list, and a unit named that is not there changes
# nothing (exit 1, saying that none is present).
offline() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$panel" "$@"; }
if [ -n "$(offline --list)" ] || [ "$(offline --list --json)" != "[]" ]; then
  fail "no panel: --list printed '$(offline --list)', --list --json '$(offline --list --json)'"
fi
offline --device RTP0009 --mix 3 >/dev/null 2>"$work/command.err"
status=$?
[ "$status" -eq 1 ] && grep -q "no unit RTP0009 is known, and none is present" "$work/command.err" ||
  fail "no panel, an unknown unit: exit status $status, $(cat "$work/command.err")"
[ "$(value mix)" = 7 ] || fail "no panel: an unknown unit changed the level to $(value mix)"

# --- a running panel
gdbus monitor --session --dest io.github.rifftap.panel >"$work/monitor.out" 2>&1 &
pids+=($!)
"$panel" >/dev/null 2>"$work/panel.err" &
panel_pid=$!
pids+=("$panel_pid")
if ! wait_until test -S "$socket" || ! wait_until grep -q "is owned by" "$work/monitor.out"; then
  fail "the panel made no socket or took no bus name: $(cat "$work/panel.err")"
  exit 1
fi

# change ARGS... EXPECTED-MIX EXPECTED-RING: the command with --status --json,
# then each way of reading the state back.
change() {
  local ring_json=$2 mix=$1
  shift 2
  local answer
  answer=$("$panel" "$@" --status --json 2>"$work/command.err")
  local status=$?
  local ring_bus=false ring_value=0
  [ "$ring_json" = true ] && ring_bus=true ring_value=1
  if [ "$status" -ne 0 ]; then
    fail "$*: exit status $status: $(cat "$work/command.err")"
  elif [ "$answer" != "$(json "$mix" "$ring_json")" ]; then
    fail "$*: answered $answer"
  elif [ "$("$panel" --status --json)" != "$(json "$mix" "$ring_json")" ]; then
    fail "$*: a later --status --json differs"
  elif [ "$(property Mix) $(property Ring)" != "(<$mix>,) (<$ring_bus>,)" ]; then
    fail "$*: D-Bus reads $(property Mix) $(property Ring)"
  elif [ "$(value mix) $(value ring)" != "$mix $ring_value" ]; then
    fail "$*: the settings file holds mix=$(value mix) ring=$(value ring)"
  fi
}
# The panel starts from mix 7, ring off.
change 10 false --mix 10
change 11 false --mix +1
change 8 false --mix -3
change 32 false --mix +40
change 0 false --mix -99
change 0 true --ring on
change 0 false --ring off
change 5 true --ring toggle --mix 5
if [ "$("$panel" --status)" != "No MIDI sequencer: load the snd-seq module; mix 5; ring on" ]; then
  fail "--status: $("$panel" --status)"
fi

# Bad usage: exit 2, and nothing changed.
for bad in "--mix 33" "--mix +1000" "--mix x" "--mix" "--ring maybe" "--json"; do
  # shellcheck disable=SC2086 # the words of the case
  "$panel" $bad >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || fail "$bad: exit status $status, not 2"
done
[ "$(property Mix) $(value mix)" = "(<5>,) 5" ] || fail "bad usage changed the level"

# D-Bus: Set, out of range, read only.
set_property Mix '<int32 17>' >/dev/null || fail "Set Mix 17 failed"
set_property Ring '<false>' >/dev/null || fail "Set Ring false failed"
[ "$("$panel" --status --json)" = "$(json 17 false)" ] || fail "Set: --status --json reads $("$panel" --status --json)"
[ "$(value mix) $(value ring)" = "17 0" ] || fail "Set: the settings file holds mix=$(value mix) ring=$(value ring)"
set_property Mix '<int32 40>' | grep -q org.freedesktop.DBus.Error.InvalidArgs || fail "Set Mix 40 was not InvalidArgs"
set_property Mix '<int32 -1>' | grep -q org.freedesktop.DBus.Error.InvalidArgs || fail "Set Mix -1 was not InvalidArgs"
set_property Connected '<true>' | grep -q Error || fail "Set Connected was not refused"
[ "$(property Mix) $(value mix)" = "(<17>,) 17" ] || fail "a refused Set changed the level"
[ "$(property Device) $(property Connected)" = "(<''>,) (<false>,)" ] ||
  fail "Device and Connected read $(property Device) $(property Connected)"
gdbus introspect "${bus[@]}" | grep -q "readwrite i Mix" || fail "the interface is not introspectable"
# No unit here: the running panel lists none, on the socket and on the bus,
# and a unit that is not there changes nothing, whoever names it.
if [ -n "$("$panel" --list)" ] || [ "$("$panel" --list --json)" != "[]" ]; then
  fail "a panel without a unit: --list printed '$("$panel" --list)', --list --json '$("$panel" --list --json)'"
fi
[ "$(property Units) $(property Unit)" = "(<@as []>,) (<''>,)" ] ||
  fail "Units and Unit read $(property Units) $(property Unit)"
"$panel" --device RTP0009 --mix 3 >/dev/null 2>"$work/command.err"
status=$?
[ "$status" -eq 1 ] && grep -q "no unit RTP0009 is known, and none is present" "$work/command.err" ||
  fail "a panel, an unknown unit: exit status $status, $(cat "$work/command.err")"
set_property Unit "<'RTP0009'>" | grep -q org.freedesktop.DBus.Error.InvalidArgs || fail "Set Unit RTP0009 was not InvalidArgs"
set_property Unit "<''>" | grep -q org.freedesktop.DBus.Error.InvalidArgs || fail "Set Unit '' was not InvalidArgs"
[ "$(property Mix) $(value mix)" = "(<17>,) 17" ] || fail "an unknown unit changed the level"
# Each error names what is wrong: a method the interface does not have, a
# Properties method called the wrong way, an interface the object does not
# have; the panel goes on answering.
while IFS='|' read -r method arguments expected; do
  # shellcheck disable=SC2086 # the words of the case
  answer=$(gdbus call "${bus[@]}" --method "$method" $arguments 2>&1)
  grep -Eq -- "$expected" <<<"$answer" || fail "$method $arguments answered $answer, not /$expected/"
done <<EOF
$interface.Frobnicate||org\.freedesktop\.DBus\.Error\.UnknownMethod: no method Frobnicate on $interface
$interface.Mix||org\.freedesktop\.DBus\.Error\.UnknownMethod: no method Mix on
org.freedesktop.DBus.Properties.Frobnicate|$interface|org\.freedesktop\.DBus\.Error\.UnknownMethod: no method Frobnicate
org.freedesktop.DBus.Properties.Get|$interface|org\.freedesktop\.DBus\.Error\.InvalidArgs: Get takes \(ss\), not \(s\)
org.example.Elsewhere.Frobnicate||org\.freedesktop\.DBus\.Error\.UnknownInterface
EOF
[ "$(property Mix)" = "(<17>,)" ] || fail "after the wrong calls, D-Bus reads $(property Mix)"

# A client that sends nothing, one that sends garbage, one too long: the
# next command is answered at once.
"$hostile_clients" "$socket" "$panel" || fail "a hostile client delayed the panel"

# --quit: saves as Quit does and the panel ends.
printf '[General]\nmix=1\nring=1\n' >"$conf"
if ! "$panel" --quit >/dev/null 2>"$work/command.err"; then
  fail "--quit: $(cat "$work/command.err")"
elif ! wait_until exited "$panel_pid"; then
  fail "--quit: the panel still runs 10 s later"
elif ! wait "$panel_pid"; then
  fail "--quit: the panel exited with a status other than 0"
elif [ "$(value mix) $(value ring)" != "17 0" ] || [ -z "$(value x)" ]; then
  fail "--quit: the settings file holds $(tr '\n' ' ' <"$conf")"
fi

# Every change was announced, once each, in order.
wait_until grep -q "does not have an owner" "$work/monitor.out" || fail "the bus name was not released"
changes=$(sed -n "s/.*PropertiesChanged ('$interface', {\(.*\)}, @as \[\])$/\1/p" "$work/monitor.out" | tr '\n' ' ')
expected="'Mix': <10> 'Mix': <11> 'Mix': <8> 'Mix': <32> 'Mix': <0> 'Ring': <true> 'Ring': <false> "
expected+="'Mix': <5> 'Ring': <true> 'Mix': <17> 'Ring': <false> "
[ "$changes" = "$expected" ] || fail "PropertiesChanged: $changes, not $expected"

# A settings file that cannot be written (a folder in its place) while a
# panel runs: the change is made, the command says it was not saved, exit 1.
"$panel" >/dev/null 2>"$work/panel.err" &
panel_pid=$!
pids+=("$panel_pid")
if ! wait_until test -S "$socket"; then
  fail "the second panel made no socket: $(cat "$work/panel.err")"
else
  rm "$conf"
  mkdir "$conf"
  "$panel" --mix 4 >/dev/null 2>"$work/command.err"
  status=$?
  if [ "$status" -ne 1 ] || ! grep -q "could not save" "$work/command.err"; then
    fail "an unwritable settings file: exit status $status, $(cat "$work/command.err")"
  elif [ "$(property Mix)" != "(<4>,)" ]; then
    fail "an unwritable settings file: the change was not made"
  fi
  kill -TERM "$panel_pid"
  wait_until exited "$panel_pid" || fail "the second panel still runs 10 s after SIGTERM"
fi

# No session bus, at an address that answers nothing or nowhere at all to look
# for one: the panel runs and takes commands as before, and says so once,
# however much happens.
for address in "unix:path=$work/no-bus" ""; do
no_bus=${address:-no address, no bus socket, no display}
bus_env=()
[ -z "$address" ] || bus_env=("DBUS_SESSION_BUS_ADDRESS=$address")
rm -rf "$conf"
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY "${bus_env[@]}" "$panel" >/dev/null 2>"$work/panel.err" &
panel_pid=$!
pids+=("$panel_pid")
if ! wait_until test -S "$socket"; then
  fail "no bus ($no_bus): the panel made no socket: $(cat "$work/panel.err")"
else
  for change in "--mix +1" "--ring toggle" "--mix 9"; do
    # shellcheck disable=SC2086 # the words of the change
    "$panel" $change >/dev/null 2>&1 || fail "no bus ($no_bus): $change failed"
  done
  "$panel" --quit >/dev/null 2>&1 || fail "no bus ($no_bus): --quit failed"
  wait_until exited "$panel_pid" || fail "no bus ($no_bus): the panel still runs 10 s after --quit"
  [ "$(value mix) $(value ring)" = "9 0" ] ||
    fail "no bus ($no_bus): the settings file holds $(tr '\n' ' ' <"$conf")"
  [ "$(grep -c 'no session bus' "$work/panel.err")" = 1 ] ||
    fail "no bus ($no_bus): the panel did not say so exactly once: $(cat "$work/panel.err")"
fi
done

# --device alone with no panel running: a unit that is nowhere starts
# nothing; one known by its stored values alone (as a panel that drove two
# units leaves them) is chosen, and the panel starts with its values, to
# drive it when it comes.
printf '[General]\ngeneral_unit=RTP0001\nmix=7\nring=0\nunit=RTP0001\n\n[unit.RTP0002]\nmix=3\nring=1\n' >"$conf"
"$panel" --device RTP0009 >/dev/null 2>"$work/launch.err"
status=$?
if [ "$status" -ne 1 ] || ! grep -q "no unit RTP0009 is known" "$work/launch.err" || [ -e "$socket" ]; then
  fail "--device RTP0009 with no panel: exit status $status, $(cat "$work/launch.err")"
fi
"$panel" --device RTP0002 >/dev/null 2>"$work/panel.err" &
panel_pid=$!
pids+=("$panel_pid")
if ! wait_until test -S "$socket"; then
  fail "--device RTP0002 with no panel: no panel started: $(cat "$work/panel.err")"
else
  answer=$("$panel" --status --json)
  [ "$answer" = "$(json 3 true)" ] || fail "--device RTP0002 with no panel: the panel started with $answer"
  grep -qx "unit=RTP0002" "$conf" || fail "--device RTP0002 with no panel: the choice is not kept: $(cat "$conf")"
  "$panel" --quit >/dev/null 2>&1 || fail "--device RTP0002 with no panel: --quit failed"
  wait_until exited "$panel_pid" || fail "--device RTP0002 with no panel: the panel still runs 10 s after --quit"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
