#!/usr/bin/env bash
# The command line's own run time beside the panel's start-up: wall time from
# the fork to the exit of `rifftap-panel --status` with no panel running (it
# reads the settings and looks for the device itself) and of
# `rifftap-panel --mix +1` and `--mix -1` against a running panel (offscreen),
# which answers over the one-panel socket. A measurement, never a test.
#
# usage: bench/startup/measure_command.sh [PANEL]    (default build-bench/shell/rifftap-panel)
#   COMMAND_RUNS  runs of each command (default 20)
# Prints the median and the worst of the runs; the panel's own start-up is
# bench/startup/measure_startup.sh's.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
panel=$(realpath "${1:-$root/build-bench/shell/rifftap-panel}")
runs=${COMMAND_RUNS:-20}
work=$(mktemp -d)
panel_pid=""
cleanup() {
  [ -z "$panel_pid" ] || kill -TERM "$panel_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/runtime" "$work/config"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen

# timed NAME ARGS...: runs the panel with ARGS `runs` times; prints the median and worst in ms.
timed() {
  local name=$1
  shift
  : >"$work/times"
  for _ in $(seq "$runs"); do
    local started ended
    started=$(date +%s%N)
    "$panel" "$@" >/dev/null 2>&1
    ended=$(date +%s%N)
    echo $(((ended - started) / 1000)) >>"$work/times"
  done
  sort -n "$work/times" | awk -v name="$name" '{ t[NR] = $1 } END {
    printf "%-40s median %6.1f ms   worst %6.1f ms   (%d runs)\n", name, (t[int((NR + 1) / 2)] + t[int(NR / 2) + 1]) / 2000, t[NR] / 1000, NR }'
}

timed "--status, no panel running" --status
"$panel" >/dev/null 2>&1 &
panel_pid=$!
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/rifftap-panel.socket" ] && break; sleep 0.05; done
timed "--mix +1, to a running panel" --mix +1
timed "--status --json, to a running panel" --status --json
