#!/usr/bin/env bash
# The panel under a flood of D-Bus calls: COUNT pipelined Properties.Set of
# Mix (tests/support/dbus_flood), on a session bus of the measurement's own.
# Per run: the wall time of one `rifftap-panel --status` started once the
# flood is sent, the time until every Set is answered, the number of saves of
# the settings file (counted by the slowed_saves preload, with no delay), and
# in a second panel the time from SIGTERM to the exit during a flood twice as
# large. A measurement, never a test.
#
# usage: bench/dbus_flood.sh [PANEL...]   (default build-bench/shell/rifftap-panel)
#   FLOOD_COUNT  Sets per flood (default 10000)
#   FLOOD_RUNS   runs per panel (default 5)
# Prints each run and the medians, one block per panel, so that an older
# build (a worktree of another commit, built with the bench preset) can be
# measured beside this one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${RIFFTAP_IN_BUS:-}" ]; then
  RIFFTAP_IN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
tools=${FLOOD_TOOLS:-$root/build-bench/tests/support}
count=${FLOOD_COUNT:-10000}
runs=${FLOOD_RUNS:-5}
[ $# -gt 0 ] || set -- "$root/build-bench/shell/rifftap-panel"
work=$(mktemp -d)
panel_pid=""
cleanup() {
  [ -z "$panel_pid" ] || kill -KILL "$panel_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
median() { sort -n | awk '{ v[NR] = $1 } END { print (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }'; }
on_bus() {
  gdbus call --session --dest io.github.rifftap.panel --object-path /io/github/rifftap/panel \
    --method org.freedesktop.DBus.Properties.Get io.github.rifftap.panel.Panel Mix >/dev/null 2>&1
}

# start_panel PANEL DIR: a fresh panel, its saves counted in DIR/saves; once it is on the bus.
start_panel() {
  rm -rf "$2"
  mkdir -p "$2/runtime" "$2/config"
  chmod 700 "$2/runtime"
  export XDG_RUNTIME_DIR=$2/runtime XDG_CONFIG_HOME=$2/config
  RIFFTAP_SAVES_LOG=$2/saves LD_PRELOAD=$tools/libslowed_saves.so "$1" >/dev/null 2>"$2/panel.err" &
  panel_pid=$!
  until on_bus; do sleep 0.01; done
  rm -f "$2/saves"
}
# flood COUNT DIR: the flood in the background; once every call is sent.
flood() {
  "$tools/dbus_flood" "$1" >"$2/flood.out" 2>&1 &
  flood_pid=$!
  until grep -q sent "$2/flood.out"; do sleep 0.001; done
}

for panel in "$@"; do
  echo "$panel, $count Sets per flood:"
  : >"$work/status" && : >"$work/answered" && : >"$work/saves" && : >"$work/term"
  for run in $(seq "$runs"); do
    dir=$work/run
    start_panel "$panel" "$dir"
    started=$(date +%s%N)
    flood "$count" "$dir"
    asked=$(date +%s%N)
    "$panel" --status >/dev/null 2>&1 || echo "  (--status failed)"
    status_ms=$(ms "$asked")
    wait "$flood_pid" || echo "  (the flood had errors: $(tail -n 1 "$dir/flood.out"))"
    answered_ms=$(ms "$started")
    saves=$(cat "$dir/saves" 2>/dev/null | wc -l)
    kill -TERM "$panel_pid" && wait "$panel_pid" || true

    start_panel "$panel" "$dir"
    flood $((count * 2)) "$dir"
    termed=$(date +%s%N)
    kill -TERM "$panel_pid" && wait "$panel_pid" || true
    term_ms=$(ms "$termed")
    panel_pid=""
    kill "$flood_pid" 2>/dev/null || true
    wait "$flood_pid" 2>/dev/null || true
    printf '  run %d: --status %6d ms   all answered %6d ms   saves %5d   SIGTERM in %d Sets %6d ms\n' \
      "$run" "$status_ms" "$answered_ms" "$saves" $((count * 2)) "$term_ms"
    echo "$status_ms" >>"$work/status"
    echo "$answered_ms" >>"$work/answered"
    echo "$saves" >>"$work/saves"
    echo "$term_ms" >>"$work/term"
  done
  printf '  median: --status %s ms, all answered %s ms, saves %s, SIGTERM %s ms\n' "$(median <"$work/status")" \
    "$(median <"$work/answered")" "$(median <"$work/saves")" "$(median <"$work/term")"
done
