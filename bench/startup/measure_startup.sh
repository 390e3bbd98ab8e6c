#!/usr/bin/env bash
# The panel against a bare Qt program that loads and shows the same interface
# file (bare_panel), side by side in one run: time to the first event-loop
# iteration, peak RSS and idle CPU. A measurement, never a test.
#
# usage: bench/startup/measure_startup.sh [BUILD_DIR]    (default build-bench, Release)
#   STARTUP_RUNS  runs of each program in each environment (default 10)
#   IDLE_SECONDS  length of the idle window (default 10)
#   XVFB=0        only the offscreen platform, no run under Xvfb
#
# How each figure is taken, identically for every program:
#   start-up    startup_launch writes CLOCK_MONOTONIC just before it execs the
#               program (same PID: loading the libraries counts); the preloaded
#               libstartup_probe.so queues a zero-time single-shot QTimer while
#               QApplication is made and writes CLOCK_MONOTONIC when it fires,
#               that is when the event loop first runs, and again when the loop
#               is first about to wait ("first idle": the window's first expose
#               and paint done). The figure is the difference.
#   peak RSS    VmHWM of /proc/PID/status at the end of the idle window.
#   idle CPU    CPU time of the whole process (its CPU-time clock, nanoseconds;
#               process_cpu_time) over IDLE_SECONDS, starting 1 s after the
#               first idle, in % of one core; utime+stime of /proc/PID/stat
#               (10 ms ticks) is shown beside it.
# Each run has a fresh XDG_CONFIG_HOME and XDG_RUNTIME_DIR. The order of the
# programs rotates from run to run; the idle windows of one run overlap. The
# table gives medians over the runs and the ratio of the medians.
#
# "bare" is QUiLoader as Qt ships it, which loads every Qt Designer plugin it
# finds (Debian ships one, pulling in Qt Quick); "bare, no plugins" makes its
# QUiLoader with the library paths hidden, as the panel's loader does. The
# goals are judged against both. Each run's figures are left in
# BUILD_DIR/startup-figures (ENV.PROGRAM.METRIC, one line a run).
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
build=$(realpath -m "${1:-$RIFFTAP_ROOT/build-bench}")
runs=${STARTUP_RUNS:-10}
idle_seconds=${IDLE_SECONDS:-10}
settle_seconds=1

rifftap_ensure_packages
rifftap_build "$build" -DCMAKE_BUILD_TYPE=Release -DRIFFTAP_BUILD_TESTS=OFF -DRIFFTAP_BUILD_BENCHMARKS=ON >/dev/null

tools="$build/bench/startup"
panel="$build/shell/rifftap-panel"
ui="$RIFFTAP_ROOT/resources/rifftap-panel.ui"
probe="$tools/libstartup_probe.so"
for file in "$panel" "$tools/bare_panel" "$tools/startup_launch" "$tools/process_cpu_time" "$probe" "$ui"; do
  [ -e "$file" ] || { echo "measure_startup: $file is missing" >&2; exit 1; }
done
clock_ticks=$(getconf CLK_TCK)

programs=(panel bare bare_np)
declare -A command_of=(
  [panel]="$panel"
  [bare]="$tools/bare_panel $ui"
  [bare_np]="$tools/bare_panel --no-designer-plugins $ui"
)

work=$(mktemp -d "${TMPDIR:-/tmp}/rifftap-startup.XXXXXX")
xvfb_pid=
declare -A pid_of=()
cleanup() {
  local pid
  for pid in "${pid_of[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

now_ns() { local t=$EPOCHREALTIME; echo $(( ${t%.*} * 1000000000 + 10#${t#*.} * 1000 )); }

# utime + stime of /proc/PID/stat, in clock ticks (fields 14 and 15; the name
# in field 2 holds no spaces for these programs, but skip past its ")" anyway).
stat_ticks() {
  local rest
  rest=$(sed 's/.*) //' "/proc/$1/stat")
  awk '{ print $12 + $13 }' <<<"$rest"
}

# start ENV RUN PROGRAM: starts it under the probe and waits for its first idle.
start() {
  local env=$1 run=$2 name=$3 dir="$work/$1/$2/$3"
  mkdir -p "$dir/config" "$dir/runtime"
  chmod 700 "$dir/runtime"
  # shellcheck disable=SC2086  # the command is words on purpose
  XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" RIFFTAP_PROBE_FILE="$dir/probe" \
    LD_PRELOAD="$probe" "$tools/startup_launch" "$dir/start" ${command_of[$name]} \
    >"$dir/out" 2>&1 &
  pid_of[$name]=$!
  local deadline=$((SECONDS + 30))
  until [ -s "$dir/probe" ] && grep -q first_idle "$dir/probe"; do
    if ! kill -0 "${pid_of[$name]}" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
      echo "measure_startup: $name did not start ($env, run $run):" >&2
      cat "$dir/out" >&2
      exit 1
    fi
    sleep 0.01
  done
  local t0 first first_idle
  t0=$(head -n1 "$dir/start")
  first=$(awk '$1 == "first_iteration" { print $2 }' "$dir/probe")
  first_idle=$(awk '$1 == "first_idle" { print $2 }' "$dir/probe")
  echo "$(( (first - t0) / 1000 ))" >>"$work/$env.$name.startup_us"
  echo "$(( (first_idle - t0) / 1000 ))" >>"$work/$env.$name.idle_us"
}

# stop PROGRAM: SIGTERM (the panel closes its window and saves), then waits.
stop() {
  local pid=${pid_of[$1]} waited=0
  kill -TERM "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 500 ]; do sleep 0.01; waited=$((waited + 1)); done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  unset "pid_of[$1]"
}

# measure ENV: STARTUP_RUNS runs of every program in the current environment.
measure() {
  local env=$1 run i name
  for ((run = 0; run < runs; run++)); do
    local order=()
    for ((i = 0; i < ${#programs[@]}; i++)); do order+=("${programs[(run + i) % ${#programs[@]}]}"); done
    for name in "${order[@]}"; do start "$env" "$run" "$name"; done
    sleep "$settle_seconds"
    declare -A cpu0=() ticks0=()
    for name in "${order[@]}"; do
      cpu0[$name]=$("$tools/process_cpu_time" "${pid_of[$name]}")
      ticks0[$name]=$(stat_ticks "${pid_of[$name]}")
    done
    local began ended
    began=$(now_ns)
    sleep "$idle_seconds"
    for name in "${order[@]}"; do
      local cpu1 ticks1
      cpu1=$("$tools/process_cpu_time" "${pid_of[$name]}")
      ticks1=$(stat_ticks "${pid_of[$name]}")
      ended=$(now_ns)
      echo "$(( cpu1 - cpu0[$name] )) $(( ended - began ))" >>"$work/$env.$name.cpu"
      echo "$(( ticks1 - ticks0[$name] )) $(( ended - began ))" >>"$work/$env.$name.ticks"
      awk '/^VmHWM:/ { print $2 }' "/proc/${pid_of[$name]}/status" >>"$work/$env.$name.hwm_kb"
    done
    for name in "${order[@]}"; do stop "$name"; done
    printf '.' >&2
  done
  printf '\n' >&2
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# figure ENV PROGRAM METRIC: the median, in the table's unit.
figure() {
  local file="$work/$1.$2"
  case $3 in
    startup) median <"$file.startup_us" | awk '{ printf "%.1f", $1 / 1000 }' ;;
    idle) median <"$file.idle_us" | awk '{ printf "%.1f", $1 / 1000 }' ;;
    rss) median <"$file.hwm_kb" | awk '{ printf "%.1f", $1 / 1024 }' ;;
    cpu) awk '{ print 100 * $1 / $2 }' "$file.cpu" | median | awk '{ printf "%.4f", $1 }' ;;
    ticks) awk -v hz="$clock_ticks" '{ print 100 * ($1 / hz) / ($2 / 1e9) }' "$file.ticks" | median |
      awk '{ printf "%.3f", $1 }' ;;
  esac
}

# row LABEL UNIT METRIC ENV GOAL_KIND GOAL
#   GOAL_KIND ratio: panel / bare at most GOAL; absolute: panel at most GOAL; none.
row() {
  local label=$1 unit=$2 metric=$3 env=$4 kind=$5 goal=${6:-}
  local p b n
  p=$(figure "$env" panel "$metric")
  b=$(figure "$env" bare "$metric")
  n=$(figure "$env" bare_np "$metric")
  local goal_text=- r_b=- r_n=- met_b=- met_n=-
  r_b=$(awk -v p="$p" -v b="$b" 'BEGIN { if (b > 0) printf "%.2f", p / b; else print "-" }')
  r_n=$(awk -v p="$p" -v b="$n" 'BEGIN { if (b > 0) printf "%.2f", p / b; else print "-" }')
  case $kind in
    ratio)
      goal_text="<= ${goal}x"
      met_b=$(awk -v r="$r_b" -v g="$goal" 'BEGIN { print (r != "-" && r <= g) ? "yes" : "NO" }')
      met_n=$(awk -v r="$r_n" -v g="$goal" 'BEGIN { print (r != "-" && r <= g) ? "yes" : "NO" }')
      ;;
    absolute)
      goal_text="<= $goal$unit"
      met_b=$(awk -v p="$p" -v g="$goal" 'BEGIN { print (p <= g) ? "yes" : "NO" }')
      met_n=$met_b
      ;;
  esac
  printf '%-34s %10s %10s %6s %-9s %-4s | %10s %6s %-4s\n' "$label" "$p$unit" "$b$unit" "$r_b" "$goal_text" \
    "$met_b" "$n$unit" "$r_n" "$met_n"
}

table() {
  local env=$1 title=$2
  printf '\n%s: medians of %d runs, idle window %d s\n' "$title" "$runs" "$idle_seconds"
  printf '%-34s %10s %10s %6s %-9s %-4s | %10s %6s %-4s\n' metric panel bare ratio goal met? \
    "bare,no-pl" ratio met?
  row "start-up to first loop iteration" " ms" startup "$env" ratio 1.3
  row "start-up to first idle (info)" " ms" idle "$env" none
  row "peak RSS (VmHWM)" " MiB" rss "$env" ratio 1.1
  row "idle CPU, % of one core" "%" cpu "$env" absolute 0.05
  row "idle CPU, /proc stat ticks (info)" "%" ticks "$env" none
}

echo "offscreen (QT_QPA_PLATFORM=offscreen), $runs runs of each program:" >&2
QT_QPA_PLATFORM=offscreen measure offscreen

have_xvfb=0
if [ "${XVFB:-1}" != 0 ] && command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for ((i = 0; i < 500; i++)); do [ -s "$work/display" ] && break; sleep 0.01; done
  if [ -s "$work/display" ]; then
    have_xvfb=1
    display=":$(head -n1 "$work/display")"
    echo "Xvfb ($display, QT_QPA_PLATFORM=xcb), $runs runs of each program:" >&2
    DISPLAY=$display QT_QPA_PLATFORM=xcb measure xvfb
  else
    echo "measure_startup: Xvfb did not start; offscreen figures only" >&2
    cat "$work/xvfb.log" >&2
  fi
fi

rm -rf "$build/startup-figures"
mkdir -p "$build/startup-figures"
cp "$work"/*.startup_us "$work"/*.idle_us "$work"/*.hwm_kb "$work"/*.cpu "$work"/*.ticks "$build/startup-figures/"

echo
echo "RiffTap Panel start-up against a bare Qt program showing the same interface file"
echo "($(nproc) CPUs, Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo '?'), build $build)"
table offscreen "offscreen platform"
[ $have_xvfb = 1 ] && table xvfb "Xvfb (xcb platform)"
echo
echo "ratio = panel / bare (medians). bare: QUiLoader as shipped, loading the Qt Designer plugins it finds;"
echo "bare,no-pl: its QUiLoader made with the library paths hidden, as the panel's is."
