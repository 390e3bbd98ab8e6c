#!/usr/bin/env bash
# one_writer.sh PANEL GATED_SYNC HOLD_CONNECTIONS: every change the command
# line asks for is made once or refused, against the real panel (offscreen)
# and its command line, each case in fresh folders. GATED_SYNC is preloaded
# to hold a save in its fsync until the test lets it go, or to kill it
# between its link and its rename:
#   two changes       an offline --mix +1 held in its save, and one from an
#                     environment without XDG_RUNTIME_DIR: the second waits,
#                     saying so, and the level ends at 2
#   16 + 16           as many of each in parallel, from 0: 32, all exit 0
#   another           a panel runs with XDG_RUNTIME_DIR; a command without
#   environment       it changes nothing and fails, saying why; so does one
#                     with no runtime folder at all, which says that too; a
#                     launch from there ends; with no panel the command
#                     without a runtime folder changes the level
#   a panel starting  while an offline --mix 20 is held in its save: it
#                     waits, saying so, and starts with 20
#   a stopped panel   (SIGSTOP) three --mix +1 fail after their wait; once
#                     it runs again none of them is applied
#   a burst           12 request lines queued at a stopped panel are all
#                     answered when it runs again, and 30 parallel --mix +1
#                     all succeed
#   leftovers         a save killed before its rename leaves its temporary
#                     file; the next save and the next start remove it,
#                     and nothing else beside the settings
# Waits are for events (a file, a line, an exit), each bounded.
set -u
panel=${1:?usage: one_writer.sh PANEL GATED_SYNC HOLD_CONNECTIONS}
gated_sync=${2:?usage: one_writer.sh PANEL GATED_SYNC HOLD_CONNECTIONS}
hold=${3:?usage: one_writer.sh PANEL GATED_SYNC HOLD_CONNECTIONS}
export QT_QPA_PLATFORM=offscreen
source "$(dirname "$0")/../support/panel_cases.sh"
# No session bus: nothing answers at this address, so each panel says so and
# runs without one, apart from any other test's.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
# The sanitizers' runtime is then not the first library loaded.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
# A launch from another environment waits 10 s for the settings before it ends.
wait_seconds=30

# writer_case NAME MIX: fresh folders (new_case) with the level at MIX; a
# private temporary folder, for the runtime folder of a command without
# XDG_RUNTIME_DIR, and `elsewhere`, the command prefix of that environment.
writer_case() {
  new_case "$1"
  mkdir -p "$dir/tmp"
  chmod 700 "$dir/tmp"
  export TMPDIR=$dir/tmp XDG_CACHE_HOME=$dir/cache
  elsewhere=(env -u XDG_RUNTIME_DIR)
  printf '[General]\nmix=%s\nring=0\n' "$2" >"$conf"
}

# gated NAME ARGS...: the panel's command line in the background with its
# saves held at the gate $dir/NAME.gate; sets gated_pid once the save waits
# there, or fails.
gated() {
  local name=$1
  shift
  : >"$dir/$name.gate"
  RIFFTAP_SYNC_GATE=$dir/$name.gate LD_PRELOAD=$gated_sync "$panel" "$@" >"$dir/$name.out" 2>"$dir/$name.err" &
  gated_pid=$!
  pids+=("$gated_pid")
  wait_until test -e "$dir/$name.gate.waiting"
}

# mix_now: the level the running panel (or the settings, with none) reports.
mix_now() { "$panel" --status --json 2>/dev/null | sed -n 's/.*"mix": \([0-9]*\).*/\1/p'; }

# listening: a panel started with `start` takes connections, or ended. The
# socket's file is there from its bind, a moment before it listens.
listening() {
  exited "$pid" || /usr/bin/python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' "$socket" \
    2>/dev/null
}

# panel_listens: the panel started last takes connections at its socket.
panel_listens() { wait_until listening && [ -S "$socket" ]; }

# start_listening: `start panel`, and it listens; sets first too.
start_listening() {
  start panel
  first=$pid
  panel_listens
}

# no_runtime_folder_elsewhere: a command without XDG_RUNTIME_DIR finds no
# runtime folder at all: Qt's fallback and the cache's are files.
no_runtime_folder_elsewhere() {
  : >"$TMPDIR/runtime-$(id -un)"
  mkdir -p "$XDG_CACHE_HOME/rifftap-panel"
  : >"$XDG_CACHE_HOME/rifftap-panel/runtime"
}

# quit_panel PID: --quit, then PID has ended with status 0.
quit_panel() {
  "$panel" --quit >/dev/null 2>&1 && wait_until exited "$1" && wait "$1"
}

# ends_having_saved MIX: --quit ends the first panel, and the settings hold
# MIX; the case passes, or fails saying what they hold.
ends_having_saved() {
  if ! quit_panel "$first" || [ "$(value mix)" != "$1" ]; then
    fail "the panel ended with $(value mix) saved, not $1"
  else
    passes=$((passes + 1))
  fi
}

# start_apart: the panel, as `start panel`, in a session of its own, so that
# no SIGHUP or SIGCONT reaches it from a process group that becomes orphaned
# (guard_under_pressure.sh); sets first too.
start_apart() {
  setsid "$panel" >/dev/null 2>"$dir/panel.err" &
  pid=$!
  first=$pid
  pids+=("$pid")
}

# changes_at_once COUNT CHANGE: COUNT `--mix CHANGE` in parallel, their
# stderr in changes.err; sets failed to how many of them failed.
changes_at_once() {
  local changes=() change i
  for ((i = 0; i < $1; ++i)); do
    "$panel" --mix "$2" >/dev/null 2>>"$dir/changes.err" &
    changes+=($!)
  done
  pids+=("${changes[@]}")
  failed=0
  for change in "${changes[@]}"; do wait "$change" || failed=$((failed + 1)); done
}

# --- two offline changes, the first held in its save
writer_case "two changes" 0
if ! gated first --mix +1; then
  fail "the first --mix +1 did not reach its save"
else
  "${elsewhere[@]}" "$panel" --mix +1 >"$dir/second.out" 2>"$dir/second.err" &
  second=$!
  pids+=("$second")
  wait_until said second.err "waiting" || exited "$second" || true
  rm "$dir/first.gate"
  wait "$gated_pid"
  first_status=$?
  wait "$second"
  second_status=$?
  if [ "$first_status $second_status" != "0 0" ]; then
    fail "exit statuses $first_status and $second_status"
  elif [ "$(value mix)" != 2 ]; then
    fail "the level ended at $(value mix), not 2"
  elif ! said second.err "waiting"; then
    fail "the second change did not say that it waits for the first"
  else
    passes=$((passes + 1))
  fi
fi

# --- 16 with a runtime folder and 16 without, in parallel
writer_case "16 + 16" 0
changes=()
for ((i = 0; i < 16; ++i)); do
  "$panel" --mix +1 >/dev/null 2>>"$dir/changes.err" &
  changes+=($!)
  "${elsewhere[@]}" "$panel" --mix +1 >/dev/null 2>>"$dir/changes.err" &
  changes+=($!)
done
pids+=("${changes[@]}")
failed=0
for change in "${changes[@]}"; do wait "$change" || failed=$((failed + 1)); done
if [ "$failed" != 0 ] || [ "$(value mix)" != 32 ]; then
  fail "the level ended at $(value mix), not 32; $failed of 32 failed"
else
  passes=$((passes + 1))
fi

# --- a panel that runs in another environment
writer_case "another environment" 10
no_runtime_folder_elsewhere
if ! start_listening; then
  fail "the panel did not listen"
else
  "${elsewhere[@]}" "$panel" --mix 25 >"$dir/elsewhere.out" 2>"$dir/elsewhere.err"
  elsewhere_status=$?
  "${elsewhere[@]}" "$panel" >/dev/null 2>"$dir/launch.err" &
  launch=$!
  pids+=("$launch")
  if [ "$elsewhere_status" != 1 ] || ! said elsewhere.err "cannot be reached"; then
    fail "a command without XDG_RUNTIME_DIR: exit status $elsewhere_status, $(cat "$dir/elsewhere.err")"
  elif [ "$(mix_now) $(value mix)" != "10 10" ]; then
    fail "a command without XDG_RUNTIME_DIR: the panel reads $(mix_now), the settings hold $(value mix)"
  elif ! wait_until exited "$launch" || ! said launch.err "another panel runs"; then
    fail "a launch without XDG_RUNTIME_DIR did not end, saying why"
  elif ! quit_panel "$first"; then
    fail "the panel did not end on --quit"
  elif [ "$(value mix)" != 10 ]; then
    fail "the panel saved $(value mix) at its end, not 10"
  else
    passes=$((passes + 1))
  fi
fi

writer_case "no runtime folder" 10
no_runtime_folder_elsewhere
if ! start_listening; then
  fail "the panel did not listen"
else
  "${elsewhere[@]}" "$panel" --mix 3 >/dev/null 2>"$dir/unreached.err"
  unreached=$?
  quit_panel "$first"
  "${elsewhere[@]}" "$panel" --mix 3 >/dev/null 2>"$dir/offline.err"
  offline=$?
  if [ "$unreached" != 1 ] || ! said unreached.err "no private runtime folder" ||
    ! said unreached.err "cannot be reached"; then
    fail "with a panel: exit status $unreached, $(cat "$dir/unreached.err")"
  elif [ "$offline" != 0 ] || ! said offline.err "no private runtime folder" || [ "$(value mix)" != 3 ]; then
    fail "without a panel: exit status $offline, the level $(value mix), $(cat "$dir/offline.err")"
  else
    passes=$((passes + 1))
  fi
fi

# --- a panel that starts while an offline change saves
writer_case "a panel starting" 5
if ! gated change --mix 20; then
  fail "--mix 20 did not reach its save"
else
  start panel
  first=$pid
  wait_until said panel.err "is held" || fail "the panel did not say that it waits for the change"
  rm "$dir/change.gate"
  wait "$gated_pid" || fail "--mix 20: exit status $?"
  if ! panel_listens; then
    fail "the panel did not listen"
  elif [ "$(mix_now)" != 20 ]; then
    fail "the panel started with $(mix_now), not 20"
  else
    ends_having_saved 20
  fi
fi

# --- requests to a stopped panel
writer_case "a stopped panel" 0
start_apart
if ! panel_listens; then
  fail "the panel did not listen"
else
  kill -STOP "$first"
  changes_at_once 3 +1
  kill -CONT "$first"
  if [ "$failed" != 3 ]; then
    fail "$((3 - failed)) of 3 changes sent to the stopped panel succeeded"
  elif [ "$(mix_now)" != 0 ]; then
    fail "the changes reported as failed were applied: the level is $(mix_now)"
  else
    ends_having_saved 0
  fi
fi

# --- a burst of clients
writer_case "a burst" 0
start_apart
if ! panel_listens; then
  fail "the panel did not listen"
else
  kill -STOP "$first"
  "$hold" "$socket" 12 'control mix=+1\n' >"$dir/burst.out" 2>&1 &
  burst=$!
  pids+=("$burst")
  wait_until said burst.out '^held 12$' || fail "the burst did not connect: $(cat "$dir/burst.out")"
  kill -CONT "$first"
  wait_until exited "$burst" || fail "the burst's connections were not all closed"
  if [ "$(mix_now)" != 12 ]; then
    fail "12 queued lines: the level is $(mix_now), not 12"
  else
    changes_at_once 30 -1
    failed_down=$failed
    "$panel" --mix 0 >/dev/null 2>&1
    changes_at_once 30 +1
    failed=$((failed + failed_down))
    if [ "$failed" != 0 ] || [ "$(mix_now)" != 30 ]; then
      fail "60 parallel changes: $failed failed, the level is $(mix_now), not 30"
    elif ! quit_panel "$first"; then
      fail "the panel did not end on --quit"
    else
      passes=$((passes + 1))
    fi
  fi
fi

# --- what a killed save leaves behind
writer_case "leftovers" 4
leftovers() { find "${conf%/*}" -maxdepth 1 -regextype posix-extended -regex '.*\.conf\.saving-[A-Za-z0-9]{6}' | wc -l; }
# A user's own files beside the settings stay.
: >"$conf.orig"
: >"$conf.old-12"
: >"$conf.backup"
RIFFTAP_KILL_AT_RENAME=1 LD_PRELOAD=$gated_sync "$panel" --mix 6 >/dev/null 2>&1
killed=$?
if [ "$killed" != 137 ] || [ "$(leftovers)" != 1 ] || [ "$(value mix)" != 4 ]; then
  fail "the killed save: exit status $killed, $(leftovers) leftovers, the level $(value mix)"
else
  "$panel" --mix 7 >/dev/null 2>"$dir/save.err"
  after_save=$(leftovers)
  RIFFTAP_KILL_AT_RENAME=1 LD_PRELOAD=$gated_sync "$panel" --mix 6 >/dev/null 2>&1
  before_start=$(leftovers)
  start panel
  first=$pid
  if [ "$after_save" != 0 ] || [ "$(value mix)" != 7 ]; then
    fail "after a save: $after_save leftovers, the level $(value mix)"
  elif [ "$before_start" != 1 ] || ! panel_listens; then
    fail "the panel did not listen, or the second kill left $before_start leftovers"
  elif [ "$(leftovers)" != 0 ]; then
    fail "after a start: $(leftovers) leftovers"
  elif ! [ -e "$conf.orig" ] || ! [ -e "$conf.old-12" ] || ! [ -e "$conf.backup" ]; then
    fail "other files beside the settings were removed"
  elif ! quit_panel "$first"; then
    fail "the panel did not end on --quit"
  else
    passes=$((passes + 1))
  fi
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
