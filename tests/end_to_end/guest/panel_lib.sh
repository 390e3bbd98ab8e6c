# Shared by the panel's guest scripts (sourced, busybox sh): the panel and the
# emulator as background processes of the script, their output in files of
# the script's own folder, and waiting on that output with deadlines.
# Each script sets `work` (an empty folder) before sourcing this file;
# gadget_lib.sh adds the device on the kernel's USB-MIDI driver.

. /tests/lib/emulator_lib.sh

# How long a wait for an event (a client appearing, a resynchronisation
# arriving, an exit) may take before it fails, in ms: far more than a guest
# on a host with every core busy needs, so that only an event that never
# comes reaches it. How fast events come is the benchmarks' to measure.
patience_ms=60000

device_name="Velmorant RiffTap Pro"
panel_pid="" emulator_pid=""
# The pids of the programs a script runs beside the panel (a holder of the
# device, jackd, a bridge): fail() ends them (SIGKILL) first, end_neighbours
# as the script's own course does.
neighbours=""
# A command fail() runs before it ends the panel and the emulator, once the
# neighbours have ended (gadget_lib.sh sets one).
on_fail=""
mkdir -p "$work"
cd "$work" || exit 1
export XDG_CONFIG_HOME="$work/config"
conf=$XDG_CONFIG_HOME/rifftap-panel/rifftap-panel.conf

# Milliseconds since boot, without a process (/proc/uptime counts hundredths).
now_ms() {
  read -r _up _idle </proc/uptime
  _hundredths=${_up#*.}
  _hundredths=${_hundredths#0}
  echo $((${_up%.*} * 1000 + _hundredths * 10))
}

# Ends what the script started, then fails it.
fail() {
  echo "FAIL: $*"
  for _pid in $neighbours; do kill -KILL "$_pid" 2>/dev/null; done
  [ -z "$on_fail" ] || $on_fail
  if [ -n "$panel_pid" ]; then
    panel_alive || echo "(the panel is no longer running)"
    [ ! -s panel.log ] || { echo "panel.log:"; tail -n 40 panel.log; }
  fi
  for _pid in $emulator_pid $panel_pid; do kill -KILL "$_pid" 2>/dev/null; done
  exit 1
}

# wait_for FILE EXTENDED-REGEX MS: true as soon as a line of FILE matches,
# false once MS milliseconds have passed without one.
wait_for() {
  _deadline=$(($(now_ms) + $3))
  until grep -qE "$2" "$1" 2>/dev/null; do
    [ "$(now_ms)" -lt "$_deadline" ] || return 1
    sleep 0.02
  done
}

# end_neighbours: SIGTERM to the neighbours, all at once, and their exits
# awaited; fails when one still runs patience_ms later. None are left.
end_neighbours() {
  [ -n "$neighbours" ] || return 0
  # shellcheck disable=SC2086 # one word a pid
  kill -TERM $neighbours 2>/dev/null
  _deadline=$(($(now_ms) + patience_ms))
  for _pid in $neighbours; do
    while kill -0 "$_pid" 2>/dev/null; do
      [ "$(now_ms)" -lt "$_deadline" ] || fail "the program of pid $_pid still runs $((patience_ms / 1000)) s after SIGTERM"
      sleep 0.02
    done
    wait "$_pid" 2>/dev/null
  done
  neighbours=""
}

# write_settings MIX RING: the panel's settings file, as a user's last session left it.
write_settings() {
  mkdir -p "${conf%/*}"
  printf '[General]\nmix=%s\nring=%s\n' "$1" "$2" >"$conf"
}

# setting KEY: the value saved in the settings file, empty when absent.
setting() {
  sed -n "s/^$1=//p" "$conf" 2>/dev/null
}

is_integer() {
  case $1 in '' | - | *[!0-9-]* | ?*-*) return 1 ;; esac
}

# start_panel [OPTION...]: the real panel (QT_QPA_PLATFORM comes from the
# harness), with SIGINT as a terminal leaves it; true once its sequencer
# client exists.
start_panel() {
  default_signals rifftap-panel "$@" >panel.log 2>&1 &
  panel_pid=$!
  if ! wait_for /proc/asound/seq/clients '"BrixMidi"' $patience_ms; then
    cat panel.log
    fail "the panel did not open its sequencer client within $((patience_ms / 1000)) s"
  fi
}

panel_alive() {
  kill -0 "$panel_pid" 2>/dev/null
}

# stop_panel SIGNAL: sends SIGNAL and sets panel_status to the exit status;
# fails when the panel is still running patience_ms later.
stop_panel() {
  kill "-$1" "$panel_pid"
  _deadline=$(($(now_ms) + patience_ms))
  while panel_alive; do
    if [ "$(now_ms)" -ge "$_deadline" ]; then
      fail "the panel still runs $((patience_ms / 1000)) s after SIG$1"
    fi
    sleep 0.05
  done
  wait "$panel_pid"
  panel_status=$?
  panel_pid=""
}

# start_emulator NAME: the emulator (RIFFTAP_EMULATOR, rifftap-emulator by
# default) with --raw and its output in NAME.out; sets emulator_address and
# device_ready (ms) once its port exists.
start_emulator() {
  launch_emulator "$1.out" "$1.err" --raw || fail "the emulator did not register: $(cat "$1.err")"
  device_ready=$(now_ms)
}

# replug_emulator NAME: the emulator started as NAME unplugged and plugged
# back in one step (SIGUSR1); sets emulator_address and device_ready (ms) once
# its port is back. NAME.out then holds both plugs (see plug_lines).
replug_emulator() {
  replug_launched_emulator "$1.err" || fail "the emulator's port did not come back: $(cat "$1.err")"
  device_ready=$(now_ms)
}

# stop_panel_cleanly SIGNAL: stop_panel, and fails (with the panel's log)
# unless the panel exited 0.
stop_panel_cleanly() {
  stop_panel "$1"
  [ "$panel_status" = 0 ] || { cat panel.log; fail "the panel exited $panel_status after SIG$1"; }
}

# stop_emulator: SIGTERM, and waits for its exit so that its output is complete.
stop_emulator() {
  [ -n "$emulator_pid" ] || return 0
  kill -TERM "$emulator_pid" 2>/dev/null
  wait "$emulator_pid"
  emulator_pid=""
}

# expect_resync MIX RING: the messages of a full resynchronisation to level
# MIX with the ring RING (1 on, 0 off), as raw lines (the emulator's and
# gadget_midi_reader's).
expect_resync() {
  _i=0
  while [ $_i -lt 32 ]; do echo 'raw B0 0C 00'; _i=$((_i + 1)); done
  _i=0
  while [ $_i -lt "$1" ]; do echo 'raw B0 0C 01'; _i=$((_i + 1)); done
  if [ "$2" = 1 ]; then echo 'raw B0 0C 03'; else echo 'raw B0 0C 02'; fi
}

# state_line MIX RING: what the emulator prints once it is at that state.
state_line() {
  if [ "$2" = 1 ]; then echo "level $1 ring on"; else echo "level $1 ring off"; fi
}

# plug_lines FILE [BACK]: the lines of the device's last plug in FILE, or of
# the plug BACK plugs before it: an emulator replugged in one step prints
# "replugged" between two plugs.
plug_lines() {
  awk -v back="${2:-0}" '$0 == "replugged" { plug++; next } { line[NR] = $0; of[NR] = plug + 0 }
    END { for (i = 1; i <= NR; i++) if ((i in line) && of[i] == plug - back) print line[i] }' "$1" 2>/dev/null
}

# check_received NAME EXPECTED MESSAGE [BACK]: the raw lines of the last plug
# in NAME.out (or of the plug BACK plugs before it) are exactly the file
# EXPECTED; prints both otherwise and fails with MESSAGE.
check_received() {
  plug_lines "$1.out" "${4:-0}" | grep '^raw' >"$1.raw"
  if ! cmp -s "$1.raw" "$2"; then
    echo "expected:"; uniq -c "$2"
    echo "received:"; uniq -c "$1.raw"
    fail "$3"
  fi
}

# wait_for_resync NAME MIX RING MS: true once the last plug of the device
# NAME (an emulator or a plug of the gadget) has received every message of a
# full resynchronisation (32 + MIX + 1), within MS of its port appearing
# (device_ready); sets resync_ms to the time since then.
wait_for_resync() {
  _deadline=$((device_ready + $4))
  until [ "$(plug_lines "$1.out" | grep -c '^raw')" -ge $((32 + $2 + 1)) ]; do
    [ "$(now_ms)" -lt "$_deadline" ] || return 1
    sleep 0.02
  done
  resync_ms=$(($(now_ms) - device_ready))
}

# receive_one_resync NAME MIX RING WHAT: the last plug of the device NAME
# receives a full resynchronisation to MIX and RING within patience_ms of its
# port appearing (sets resync_ms), and nothing more in the two polls after
# it: exactly the lines of the file `expected` (expect_resync MIX RING
# >expected). Fails with WHAT otherwise.
receive_one_resync() {
  if ! wait_for_resync "$1" "$2" "$3" $patience_ms; then
    check_received "$1" expected "$4: no full resynchronisation"
    fail "$4: no full resynchronisation"
  fi
  sleep 1.2
  check_received "$1" expected "$4: not one full resynchronisation and nothing more"
}

# check_connected_status MIX WHAT: rifftap-panel --status --json reports the
# device connected, at level MIX with the ring on; the answer goes to
# `status`, and the script fails with WHAT and the answer otherwise.
check_connected_status() {
  status=$(rifftap-panel --status --json)
  case $status in
    '{"connected": true, "device": "'"$device_name"' ('*'"mix": '"$1"', "ring": true, "state": "connected", "holder": null}') ;;
    *) fail "$2: $status" ;;
  esac
}

# check_state NAME MIX RING [BACK]: the emulator's last state line in its
# last plug (or in the plug BACK plugs before it) is MIX and RING.
check_state() {
  _last=$(plug_lines "$1.out" "${4:-0}" | grep -v '^raw' | tail -n 1)
  [ "$_last" = "$(state_line "$2" "$3")" ] || fail "$1: the emulator ends at \"$_last\", not \"$(state_line "$2" "$3")\""
}
