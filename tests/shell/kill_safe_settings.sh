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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
file="$XDG_CONFIG_HOME/rifftap-panel/rifftap-panel.conf"
socket="$XDG_RUNTIME_DIR/rifftap-panel.socket"
old=$'[General]\nmix=40\nring=5\nx=100\ny=120\n'

value() { sed -n "s/^$1=//p" "$file" | tail -n 1; }

# start_panel: the panel in the background (pid); true once it listens on its
# socket, when it is started and takes SIGTERM as a close, however long that
# took; false when it ended before. A killed panel's socket is removed first.
start_panel() {
  rm -f "$socket"
  "$panel" >/dev/null 2>"$work/stderr" &
  pid=$!
  until [ -S "$socket" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.01
  done
}

failures=0
old_seen=0
new_seen=0
for ((round = 0; round < rounds; ++round)); do
  mkdir -p "$(dirname "$file")"
  rm -f "$file"*
  printf '%s' "$old" > "$file"
  if ! start_panel; then
    echo "round $round: the panel ended before it started:"; cat "$work/stderr"
    failures=$((failures + 1))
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
    echo "round $round (kill after ${delay}s): torn or mixed settings file:"
    cat "$file" 2>/dev/null || echo "(no file)"
    failures=$((failures + 1))
  fi
done
echo "kill points: $rounds rounds; old values kept $old_seen, new values written $new_seen"

# A settings folder the panel cannot write: it still starts and closes.
# Permission bits do not stop root, so the configuration home is a plain
# file, under which no folder can be made by anyone.
rm -rf "$XDG_CONFIG_HOME"
: > "$XDG_CONFIG_HOME"
if ! start_panel; then
  echo "panel did not keep running with an unwritable settings folder:"; cat "$work/stderr"
  failures=$((failures + 1))
else
  kill -TERM "$pid"
  # A minute, however busy the machine: a panel that never closes is the fault.
  for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "panel did not close on SIGTERM with an unwritable settings folder"
    kill -KILL "$pid"; failures=$((failures + 1))
  else
    wait "$pid"; status=$?
    [ "$status" -eq 0 ] || { echo "panel exited $status with an unwritable settings folder"; failures=$((failures + 1)); }
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed, 0 passed"
  exit 1
fi
echo "1 passed, 0 failed"
