#!/usr/bin/env bash
# The panel with no display (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM:
# Qt's minimal platform, the window never shown) against the windowed panel
# under Xvfb (xcb, a private session bus, as on a desktop), side by side in
# each run: peak RSS and idle wake-ups; and the hand-over, a windowed launch
# while a panel with no display runs, timed to the new window's first idle. A
# measurement, never a test.
#
# usage: bench/startup/measure_displayless.sh [BUILD_DIR]    (default build-bench, Release)
#   DISPLAYLESS_RUNS  runs (default 7)
#   IDLE_SECONDS      length of the idle window (default 10)
#
# How each figure is taken, identically for both:
#   peak RSS    VmHWM of /proc/PID/status at the end of the idle window.
#   wake-ups    voluntary + nonvoluntary context switches of every thread
#               (/proc/PID/task/*/status) over IDLE_SECONDS, starting 1 s
#               after the window's first idle (the windowed panel) or the
#               socket's appearance (the one with no display); per second.
#   hand-over   startup_launch writes CLOCK_MONOTONIC just before it execs a
#               windowed panel while one with no display runs in the same
#               runtime folder; the preloaded libstartup_probe.so writes it
#               again when the new panel's loop is first about to wait, its
#               window shown: the difference. Beside it, the same windowed
#               start with no other panel, and whether the one with no
#               display ended with status 0.
# Each run has fresh XDG_CONFIG_HOME and XDG_RUNTIME_DIR folders for each
# program; the order of the two alternates from run to run and their idle
# windows overlap. Each ratio is the median over the runs of the one with no
# display / the windowed within one run, with the smallest and largest.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
source "$(dirname "$0")/startup_lib.sh"
runs=${DISPLAYLESS_RUNS:-7}
startup_bench displayless "${1:-}"
startup_need "$panel" "$tools/startup_launch" "$probe"
command -v Xvfb >/dev/null || { echo "measure_displayless: Xvfb is missing" >&2; exit 1; }
if ! startup_xvfb; then
  echo "measure_displayless: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
startup_bus || { echo "measure_displayless: no session bus (dbus-daemon)" >&2; exit 1; }

# folders DIR: fresh settings and runtime folders in DIR.
folders() {
  mkdir -p "$1/config" "$1/runtime"
  chmod 700 "$1/runtime"
}

# wait_for TEST... : until the test holds, at most 30 s; fails otherwise.
wait_for() {
  local deadline=$((SECONDS + 30))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || { echo "measure_displayless: timed out waiting for: $*" >&2; exit 1; }
    sleep 0.01
  done
}
has_first_idle() { [ -s "$1" ] && grep -q first_idle "$1"; }

# start_displayless NAME DIR: the panel with no display, in DIR's folders.
start_displayless() {
  folders "$2"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS="$bus" \
    XDG_CONFIG_HOME="$2/config" XDG_RUNTIME_DIR="$2/runtime" "$panel" --hidden >"$2/out" 2>&1 &
  pid_of[$1]=$!
  wait_for test -S "$2/runtime/rifftap-panel.socket"
}

# start_windowed NAME DIR: the windowed panel under Xvfb, in DIR's folders,
# under the probe; answers once its window is up, with DIR/startup (ms).
start_windowed() {
  [ -d "$2/runtime" ] || folders "$2"
  DISPLAY=$display QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CONFIG_HOME="$2/config" \
    XDG_RUNTIME_DIR="$2/runtime" RIFFTAP_PROBE_FILE="$2/probe" LD_PRELOAD="$probe" \
    "$tools/startup_launch" "$2/start" "$panel" >"$2/out" 2>&1 &
  pid_of[$1]=$!
  wait_for has_first_idle "$2/probe"
  awk -v t0="$(head -n1 "$2/start")" '$1 == "first_idle" { printf "%.1f\n", ($2 - t0) / 1e6 }' "$2/probe" >"$2/startup"
}

# stop NAME: --quit on its socket, then waits; the exit status.
stop() {
  local pid=${pid_of[$1]} status=0
  XDG_RUNTIME_DIR=$2/runtime "$panel" --quit >/dev/null 2>&1 || true
  wait "$pid" || status=$?
  unset "pid_of[$1]"
  return $status
}

switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

for ((run = 0; run < runs; run++)); do
  dir=$work/run$run
  # Side by side, each in folders of its own.
  if ((run % 2)); then order=(windowed displayless); else order=(displayless windowed); fi
  for name in "${order[@]}"; do "start_$name" "$name" "$dir/$name"; done
  sleep "$settle_seconds"
  declare -A before=()
  for name in "${order[@]}"; do before[$name]=$(switches "${pid_of[$name]}"); done
  sleep "$idle_seconds"
  for name in "${order[@]}"; do
    echo "$(($(switches "${pid_of[$name]}") - before[$name]))" >>"$work/$name.switches"
    awk '/^VmHWM:/ { print $2 }' "/proc/${pid_of[$name]}/status" >>"$work/$name.hwm_kb"
  done
  for name in "${order[@]}"; do stop "$name" "$dir/$name"; done
  cat "$dir/windowed/startup" >>"$work/alone.ms"

  # The hand-over: a windowed launch in the same folders as a running panel
  # with no display.
  start_displayless handing "$dir/handover"
  handing_pid=${pid_of[handing]}
  start_windowed taking "$dir/handover"
  status=0
  wait "$handing_pid" || status=$?
  unset "pid_of[handing]"
  echo "$status" >>"$work/handover.status"
  cat "$dir/handover/startup" >>"$work/handover.ms"
  stop taking "$dir/handover"
  printf '.' >&2
done
printf '\n' >&2

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
spread() { sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f-%.2f", lo, hi }'; }
ratios() { paste "$work/displayless.$1" "$work/windowed.$1" | awk '{ if ($2 > 0) print $1 / $2; else print ($1 > 0 ? 1e9 : 1) }'; }

rss_d=$(awk '{ print $1 / 1024 }' "$work/displayless.hwm_kb" | median)
rss_w=$(awk '{ print $1 / 1024 }' "$work/windowed.hwm_kb" | median)
wake_d=$(awk -v s="$idle_seconds" '{ print $1 / s }' "$work/displayless.switches" | median)
wake_w=$(awk -v s="$idle_seconds" '{ print $1 / s }' "$work/windowed.switches" | median)
rss_r=$(ratios hwm_kb | median)
wake_r=$(ratios switches | median)

echo
echo "RiffTap Panel with no display against the windowed panel under Xvfb"
echo "(bench/startup/measure_displayless.sh; $runs runs, idle window $idle_seconds s; $(nproc) CPUs," \
  "Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo '?'), build $build)"
printf '%-30s %12s %12s %7s %-11s %-8s %s\n' metric "no display" windowed ratio min-max goal met?
printf '%-30s %9.1f MiB %8.1f MiB %6.2fx %-11s %-8s %s\n' "peak RSS (VmHWM)" "$rss_d" "$rss_w" "$rss_r" \
  "$(ratios hwm_kb | spread)" "<= 0.6x" "$(awk -v r="$rss_r" 'BEGIN { print (r <= 0.6) ? "yes" : "NO" }')"
printf '%-30s %10.2f/s %10.2f/s %6.2fx %-11s %-8s %s\n' "idle wake-ups (ctxt switches)" "$wake_d" "$wake_w" \
  "$wake_r" "$(ratios switches | spread)" "<= 1x" "$(awk -v r="$wake_r" 'BEGIN { print (r <= 1) ? "yes" : "NO" }')"
printf '%-30s %9.1f ms  (min-max %s ms; the windowed start alone: %.1f ms); exit status of the one handing over: %s\n' \
  "hand-over to the window" "$(median <"$work/handover.ms")" "$(spread <"$work/handover.ms")" \
  "$(median <"$work/alone.ms")" "$(sort -u "$work/handover.status" | tr '\n' ' ')"
