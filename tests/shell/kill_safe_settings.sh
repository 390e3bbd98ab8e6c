#!/usr/bin/env bash
# kill_safe_settings.sh PANEL: the settings file survives the panel being
# killed at any moment around its close. Each round seeds the file with "old"
# values that the panel cannot keep as they are (a level past the slider's
# top, a ring value other than 0 or 1), asks the panel to close with SIGTERM
# and kills it with SIGKILL a varying moment later. Afterwards the file must
# parse and hold either the old values or the new ones (what the panel
# saves: the level clamped to 32, the ring as 1), never a mix or a torn file.
# Then, with the settings folder not writable, the panel must still start
# and close normally.
set -u
panel=${1:?usage: kill_safe_settings.sh PANEL}
rounds=${ROUNDS:-60}
export QT_QPA_PLATFORM=offscreen
source "$(dirname "$0")/../support/panel_cases.sh"
# A start takes as long as it takes on a busy machine; a panel that never
# listens is the fault. SIGTERM follows the socket closely, before the
# panel's first moments are over.
wait_seconds=60 poll_ms=10
old=$'[General]\nmix=40\nring=5\nx=100\ny=120\n'

listens_or_ended() { [ -S "$socket" ] || exited "$pid"; }

# start_panel: the panel in the background (pid); true once it listens on its
# socket, when it is started and takes SIGTERM as a close; false when it ended
# before, or did not listen within wait_seconds. A killed panel's socket is
# removed first, and the panels of earlier rounds, all reaped, are forgotten.
start_panel() {
  rm -f "$socket"
  pids=()
  start panel
  wait_until listens_or_ended && [ -S "$socket" ]
}

new_case "kill points"
old_seen=0
new_seen=0
for ((round = 0; round < rounds; ++round)); do
  rm -f "$conf"*
  printf '%s' "$old" > "$conf"
  if ! start_panel; then
    fail "round $round: the panel ended or did not listen before it was killed"
    continue
  fi
  # Started: close it and kill it somewhere inside the close.
  kill -TERM "$pid" 2>/dev/null
  # Even rounds probe the first milliseconds, where the file is written;
  # odd rounds the rest of the close.
  delay=$(awk -v r="$round" -v n="$rounds" 'BEGIN { printf "%.5f", (r / n) * (r % 2 ? 0.06 : 0.004) }')
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  mix=$(value mix) ring=$(value ring) x=$(value x) y=$(value y)
  if [ "$mix" = 40 ] && [ "$ring" = 5 ] && [ "$x" = 100 ] && [ "$y" = 120 ]; then
    old_seen=$((old_seen + 1))
  elif [ "$mix" = 32 ] && [ "$ring" = 1 ] && [ -n "$x" ] && [ -n "$y" ]; then
    new_seen=$((new_seen + 1))
  else
    torn=$(cat "$conf" 2>/dev/null) || torn="(no file)"
    fail "round $round (kill after ${delay}s): torn or mixed settings file: $torn"
  fi
done
echo "kill points: $rounds rounds; old values kept $old_seen, new values written $new_seen"
[ "$failures" -ne 0 ] || passes=$((passes + 1))

# A settings folder the panel cannot write: it still starts and closes.
# Permission bits do not stop root, so the configuration home is a plain
# file, under which no folder can be made by anyone.
new_case "an unwritable settings folder"
rm -rf "$XDG_CONFIG_HOME"
: > "$XDG_CONFIG_HOME"
if ! start_panel; then
  fail "the panel did not keep running"
else
  kill -TERM "$pid"
  # A minute, however busy the machine: a panel that never closes is the fault.
  if ! wait_until exited "$pid"; then
    fail "the panel did not close on SIGTERM"
  elif wait "$pid"; then
    passes=$((passes + 1))
  else
    fail "the panel exited $?"
  fi
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
