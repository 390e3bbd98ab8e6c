#!/usr/bin/env bash
# guard_under_pressure.sh PANEL HOLD_CONNECTIONS: the one-panel guard of the
# real panel (offscreen, each case in fresh folders) holds when its socket or
# its folder is attacked; in each case where it keeps a socket, a later launch
# finds the running panel and ends, instead of running as a second panel
# beside it:
#   idle crowd        1050 connections that send nothing, under a soft limit
#                     of 1024 descriptors; the panel still saves on SIGTERM
#   stalled lines     connections that send nothing, or 6 bytes and no line
#                     end, are closed by the panel
#   paused panel      SIGSTOP and a full queue: a launch cannot connect, and
#                     ends without removing the live panel's socket
#   foreign folder    XDG_RUNTIME_DIR unset and <tmp>/runtime-<user> made by
#                     another user (needs root, for setpriv); and the same
#                     with a relative HOME, so that the cache folder is
#                     missing too: the panel runs without its socket, names
#                     HOME once and makes nothing where HOME points
#   long folder       an XDG_RUNTIME_DIR too long for a socket address
# Waits are for events (a socket file, a line, an exit), each bounded by 10 s.
set -u
panel=${1:?usage: guard_under_pressure.sh PANEL HOLD_CONNECTIONS}
hold=${2:?usage: guard_under_pressure.sh PANEL HOLD_CONNECTIONS}
export QT_QPA_PLATFORM=offscreen
skips=0
source "$(dirname "$0")/../support/panel_cases.sh"
# Other users reach the cases' temporary folders (the foreign folder case).
chmod 755 "$work"

# guard_case NAME: a case's fresh folders, with a temporary folder of its own
# and values that a save changes (the level clamped to 32, the ring to its
# default).
guard_case() {
  new_case "$1"
  mkdir -p "$dir/tmp"
  chmod 755 "$dir"
  chmod 1777 "$dir/tmp"
  export XDG_CACHE_HOME=$dir/cache TMPDIR=$dir/tmp
  printf '[General]\nmix=40\nring=5\nx=100\ny=120\n' >"$conf"
}

# crowd NAME COUNT [BYTES]: the connection helper in the background, its
# output in NAME.out; sets crowd_pid.
crowd() {
  "$hold" "$socket" "${@:2}" >"$dir/$1.out" 2>&1 &
  crowd_pid=$!
  pids+=("$crowd_pid")
}

# stop PID: SIGTERM; true when PID then exits with status 0.
stop() {
  kill -TERM "$1"
  wait_until exited "$1" || { reason="still running 10 s after SIGTERM"; return 1; }
  wait "$1" || { reason="exit status $? after SIGTERM"; return 1; }
}

# found_by NAME: a launch that must find the running panel and end.
found_by() {
  start "$1"
  local launch=$pid
  wait_until exited "$launch" || { reason="the launch $1 still runs 10 s later: a second panel"; return 1; }
  wait "$launch" || { reason="the launch $1 exited with a status other than 0"; return 1; }
  said "$1.err" "already running" || { reason="the launch $1 did not find the running panel"; return 1; }
}

saved() { grep -q '^mix=32$' "$conf" && grep -q '^ring=1$' "$conf"; }

# --- 1050 idle connections under a soft limit of 1024 descriptors
guard_case "idle crowd"
(ulimit -Sn 1024 && exec "$panel" >/dev/null 2>"$dir/panel.err") &
pid=$!
pids+=("$pid")
first=$pid
if ! wait_until test -S "$socket"; then
  fail "the panel made no socket"
else
  # Each connection waits for room in the queue, as a blocking client would.
  crowd crowd 1050 '' 5
  if ! wait_until said crowd.out '^held 1050$'; then
    fail "the crowd did not connect"
  elif ! found_by launch; then
    fail "$reason"
  elif ! stop "$first"; then
    fail "the panel: $reason"
  elif ! saved; then
    fail "the values were not saved: $(tr '\n' ' ' <"$conf")"
  elif said panel.err "Too many open files"; then
    fail "the panel ran out of descriptors"
  else
    passes=$((passes + 1))
  fi
  kill "$crowd_pid" 2>/dev/null
fi

# --- connections that never finish a line
guard_case "stalled lines"
start panel
first=$pid
if ! wait_until test -S "$socket"; then
  fail "the panel made no socket"
else
  crowd silent 3
  silent=$crowd_pid
  crowd partial 3 'raise '
  partial=$crowd_pid
  if ! wait_until exited "$silent" || ! wait_until exited "$partial"; then
    fail "connections without a line end were held for more than 10 s"
  elif ! said silent.out '^closed 3$' || ! said partial.out '^closed 3$'; then
    fail "not every stalled connection was closed by the panel"
  elif ! found_by launch; then
    fail "$reason"
  elif ! stop "$first"; then
    fail "the panel: $reason"
  else
    passes=$((passes + 1))
  fi
fi

# --- a paused panel whose queue is full
guard_case "paused panel"
# In a session of its own: the kernel sends SIGHUP and SIGCONT to every
# process of a process group that becomes orphaned while one of them is
# stopped, which other programs of a busy suite can bring about; the paused
# panel would wake and end on the SIGHUP. (The shell's background job is no
# group leader, so setsid runs the panel in place: $! is the panel.)
setsid "$panel" >/dev/null 2>"$dir/panel.err" &
first=$!
pids+=("$first")
if ! wait_until test -S "$socket"; then
  fail "the panel made no socket"
else
  inode=$(stat -c %i "$socket")
  kill -STOP "$first"
  crowd crowd 300
  if ! wait_until said crowd.out 'queue full'; then
    fail "the crowd did not fill the queue"
  elif ! found_by launch; then
    kill -CONT "$first"
    fail "$reason"
  elif [ "$(stat -c %i "$socket" 2>/dev/null)" != "$inode" ]; then
    kill -CONT "$first"
    fail "the paused panel's socket was removed or replaced"
  else
    kill -CONT "$first"
    kill "$crowd_pid" 2>/dev/null
    if ! found_by resumed; then
      fail "after the pause: $reason"
    elif ! said resumed.err "brought to the front"; then
      fail "the resumed panel did not answer"
    elif ! stop "$first"; then
      fail "the panel: $reason"
    else
      passes=$((passes + 1))
    fi
  fi
fi

# foreign_fallback: XDG_RUNTIME_DIR unset, and Qt's fallback runtime folder
# (`foreign`) made by the user nobody; false when that cannot be (skipped
# without root, else failed).
foreign_fallback() {
  unset XDG_RUNTIME_DIR
  foreign=$TMPDIR/runtime-$(id -un)
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: $case: making a folder as another user needs root"
    skips=$((skips + 1))
    return 1
  fi
  setpriv --reuid=nobody --regid=nogroup --clear-groups -- mkdir -m 700 "$foreign" && return 0
  fail "the user nobody could not make $foreign"
  return 1
}

# --- Qt's fallback runtime folder made by another user
guard_case "foreign folder"
if foreign_fallback; then
  start panel
  first=$pid
  if ! wait_until test -S "$XDG_CACHE_HOME/rifftap-panel/runtime/rifftap-panel.socket"; then
    fail "the panel made no socket in its private folder"
  elif ! found_by launch; then
    fail "$reason"
  elif ! said panel.err "belongs to another user"; then
    fail "the panel did not say that it passed over $foreign"
  elif ! stop "$first"; then
    fail "the panel: $reason"
  elif [ -n "$(ls -A "$foreign")" ]; then
    fail "the panel put something in the other user's folder"
  else
    passes=$((passes + 1))
  fi
fi

# --- the same, and no cache folder either: HOME is relative
guard_case "foreign folder and a relative HOME"
if foreign_fallback; then
  unset XDG_CACHE_HOME
  mkdir "$dir/cwd"
  whole=$(realpath -- "$panel")
  (cd "$dir/cwd" && HOME=relative exec "$whole") >/dev/null 2>"$dir/panel.err" &
  first=$!
  pids+=("$first")
  if ! wait_until said panel.err "running without it"; then
    fail "the panel did not say that it runs without its socket"
  elif [ "$(grep -c 'HOME is "relative"' "$dir/panel.err")" != 1 ]; then
    fail "the panel did not name HOME once"
  elif ! stop "$first"; then
    fail "the panel: $reason"
  elif [ -n "$(find "$dir/cwd" "$foreign" -mindepth 1)" ]; then
    fail "the panel made $(find "$dir/cwd" "$foreign" -mindepth 1)"
  else
    passes=$((passes + 1))
  fi
fi

# --- an XDG_RUNTIME_DIR too long for a socket address
guard_case "long folder"
XDG_RUNTIME_DIR=$dir/runtime/$(printf 'r%.0s' $(seq 110))
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
start panel
first=$pid
if ! wait_until test -S "$TMPDIR/runtime-$(id -un)/rifftap-panel.socket"; then
  fail "the panel made no socket in the fallback folder"
elif ! found_by launch; then
  fail "$reason"
elif ! said panel.err "too long a path for a socket"; then
  fail "the panel did not say that its runtime folder is too long"
elif ! stop "$first"; then
  fail "the panel: $reason"
else
  passes=$((passes + 1))
fi

echo "$passes passed, $failures failed, $skips skipped"
[ "$failures" -eq 0 ]
