#!/usr/bin/env bash
# panel_launches.sh PANEL: the real panel started as a user starts it, on
# Qt's offscreen platform, each case in a fresh runtime and config folder:
#   two launches      the second brings the first to the front and exits 0
#                     without opening the settings or the sequencer; the
#                     first keeps running and saves on SIGTERM
#   a killed panel    its socket, left behind, stops neither of two launches
#                     after it: one runs, the other finds it
#   SIGHUP            closes the window as SIGTERM does: the values are saved
#   closed stderr     with XDG_RUNTIME_DIR unset Qt warns on stderr, here a
#                     pipe no one reads: the panel keeps running (no SIGPIPE)
# Waits are for events (a socket file, an exit), each bounded by a minute,
# which only a panel that never gets there reaches, however busy the machine.
set -u
panel=${1:?usage: panel_launches.sh PANEL}
export QT_QPA_PLATFORM=offscreen
wait_seconds=60
source "$(dirname "$0")/../support/panel_cases.sh"
either_exited() { exited "$1" || exited "$2"; }

# stop PID SIGNAL: sends SIGNAL; true when PID then exits with status 0,
# else false with the reason in `reason`.
stop() {
  kill "-$2" "$1"
  wait_until exited "$1" || { reason="still running a minute after SIG$2"; return 1; }
  wait "$1"
  local status=$?
  [ "$status" -eq 0 ] || { reason="exit status $status after SIG$2"; return 1; }
}

# --- two launches
new_case "two launches"
start first
first=$pid
if ! wait_until test -S "$socket"; then
  fail "the first panel made no socket"
else
  if command -v strace >/dev/null; then
    # LeakSanitizer cannot run under ptrace; the other launches keep it.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
      strace -f -qq -e trace=open,openat,creat -o "$dir/second.trace" "$panel" >/dev/null 2>"$dir/second.err" &
  else
    "$panel" >/dev/null 2>"$dir/second.err" &
  fi
  second=$!
  pids+=("$second")
  if ! wait_until exited "$second"; then
    fail "the second panel still runs a minute after its launch"
  elif ! wait "$second"; then
    fail "the second panel exited with a status other than 0"
  elif ! grep -q "already running: its window is brought to the front" "$dir/second.err"; then
    fail "the second panel did not say that the first came to the front"
  elif [ -f "$dir/second.trace" ] && grep -E 'rifftap-panel\.conf|/dev/snd/seq' "$dir/second.trace"; then
    fail "the second panel opened the settings or the sequencer"
  elif [ -e "$conf" ]; then
    fail "the settings file was written while the first panel ran"
  elif exited "$first"; then
    fail "the first panel ended"
  elif ! stop "$first" TERM; then
    fail "the first panel: $reason"
  elif [ "$(value ring)" != 1 ]; then
    fail "the first panel did not save its values"
  else
    passes=$((passes + 1))
  fi
fi

# --- a killed panel's socket
new_case "a killed panel"
start killed
if ! wait_until test -S "$socket"; then
  fail "the panel made no socket"
else
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  # Two launches over the socket left behind: one of them runs and the
  # other finds it (which one depends on who takes the lock first).
  start next
  next=$pid
  start later
  later=$pid
  if ! wait_until either_exited "$next" "$later"; then
    fail "two launches over a killed panel's socket both still run a minute later"
  else
    if exited "$later"; then gone=$later runs=$next name=later; else gone=$next runs=$later name=next; fi
    if ! wait "$gone" || ! grep -q "already running" "$dir/$name.err"; then
      fail "the launch that ended did not find the other"
    elif exited "$runs"; then
      fail "neither launch kept running"
    elif ! stop "$runs" TERM; then
      fail "$reason"
    else
      passes=$((passes + 1))
    fi
  fi
fi

# --- SIGHUP saves the values
new_case "SIGHUP"
# Values the panel cannot keep as they are, so a save shows: the level is
# clamped to 32, the ring becomes 1.
printf '[General]\nmix=40\nring=5\nx=100\ny=120\n' >"$conf"
start hup
if ! wait_until test -S "$socket"; then
  fail "the panel made no socket"
elif ! stop "$pid" HUP; then
  fail "$reason"
elif [ "$(value mix)" != 32 ] || [ "$(value ring)" != 1 ]; then
  fail "the values were not saved: $(tr '\n' ' ' <"$conf")"
else
  passes=$((passes + 1))
fi

# --- stderr a pipe no one reads
new_case "closed stderr"
unset XDG_RUNTIME_DIR
mkdir -p "$dir/tmp"
exec 4> >(exit 0)
wait $! # the reader has gone
TMPDIR=$dir/tmp "$panel" >/dev/null 2>&4 &
pid=$!
pids+=("$pid")
exec 4>&-
# Qt's warning comes before the socket is made, so a panel with a socket
# has written to the closed pipe and lived.
fallback_socket="$dir/tmp/runtime-$(id -un)/rifftap-panel.socket"
if ! wait_until test -S "$fallback_socket"; then
  exited "$pid" && { wait "$pid"; reason="it ended with status $?"; }
  fail "the panel made no socket in Qt's fallback runtime folder: ${reason:-}"
elif ! stop "$pid" TERM; then
  fail "$reason"
else
  passes=$((passes + 1))
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
