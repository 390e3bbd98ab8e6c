#!/usr/bin/env bash
# The panel against a bare Qt program that loads and shows the same interface
# file (bare_panel), side by side in one run: time to the first event-loop
# iteration, peak RSS and idle CPU. A measurement, never a test.
#
# usage: bench/startup/measure_startup.sh [BUILD_DIR]    (default build-bench, Release)
#   STARTUP_RUNS   runs of each program in each environment (default 10)
#   STARTUP_TRIES  starts of each program in each run, alternating (default 5)
#   IDLE_SECONDS   length of the idle window (default 10)
#   XVFB=0         only the offscreen platform, no run under Xvfb
#   OFFSCREEN=0    only the run under Xvfb
#   STARTUP_BASELINE=PROGRAM  measures the panel against PROGRAM instead of
#                  the bare program: another build of the panel (say, of an
#                  older commit, for a before and after in one run)
#
# How each figure is taken, identically for every program:
#   start-up    startup_launch writes CLOCK_MONOTONIC just before it execs the
#               program (same PID: loading the libraries counts); the preloaded
#               libstartup_probe.so queues a zero-time single-shot QTimer while
#               QApplication is made and writes CLOCK_MONOTONIC when it fires,
#               that is when the event loop first runs, and again when the loop
#               is first about to wait ("first idle": the window's first expose
#               and paint done). The figure is the difference. Within a run
#               each program starts STARTUP_TRIES times, the two alternating,
#               and the run's figure is each one's fastest start: the machine's
#               other work only ever adds to a start, so the fastest of a few is
#               the steadiest estimate of the program's own. The first start of
#               each run is shown beside it, and the CPU time the process had
#               used by its first loop iteration (all threads).
#   peak RSS    VmHWM of /proc/PID/status at the end of the idle window.
#   idle CPU    CPU time of the whole process (its CPU-time clock, nanoseconds;
#               process_cpu_time) over IDLE_SECONDS, starting 1 s after the
#               first idle, in % of one core; utime+stime of /proc/PID/stat
#               (10 ms ticks) is shown beside it.
# Each start has a fresh XDG_CONFIG_HOME and XDG_RUNTIME_DIR; under Xvfb, both
# programs share a private session bus, as on a desktop. The order of the
# programs alternates from run to run; they start one after the other, the
# last start of each stays up for the idle window, and their idle windows
# overlap. Each metric's figure is the median over the runs
# of the panel / bare ratio taken within one run, with the smallest and
# largest ratio; the medians of each program's own figures are shown beside.
#
# Like with like: the panel's interface loader loads no Qt Designer plugins
# (Debian ships one, which pulls in Qt Quick), so the bare program's
# QUiLoader is made with the library paths hidden too
# (bare_panel --no-designer-plugins). Each run checks, from /proc/PID/maps,
# that both programs have mapped the same number of Designer plugins, and
# stops otherwise. Each run's figures are left in BUILD_DIR/startup-figures
# (ENV.PROGRAM.METRIC, one line a run, in the runs' order; ENV.PROGRAM.starts,
# one line a start: run, try, start-up, start-up to first idle and CPU time,
# in microseconds).
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
source "$(dirname "$0")/startup_lib.sh"
runs=${STARTUP_RUNS:-10}
tries=${STARTUP_TRIES:-5}
startup_bench startup "${1:-}"
ui="$RIFFTAP_ROOT/resources/rifftap-panel.ui"
startup_need "$panel" "$tools/bare_panel" "$tools/startup_launch" "$tools/process_cpu_time" "$probe" "$ui"
clock_ticks=$(getconf CLK_TCK)

programs=(panel bare)
# The second column: the bare program, or the other build of the panel.
baseline_label=bare
[ -z "${STARTUP_BASELINE:-}" ] || baseline_label=before
declare -A command_of=(
  [panel]="$panel"
  [bare]="${STARTUP_BASELINE:-$tools/bare_panel --no-designer-plugins $ui}"
)

now_ns() { local t=$EPOCHREALTIME; echo $(( ${t%.*} * 1000000000 + 10#${t#*.} * 1000 )); }

# utime + stime of /proc/PID/stat, in clock ticks (fields 14 and 15; the name
# in field 2 holds no spaces for these programs, but skip past its ")" anyway).
stat_ticks() {
  local rest
  rest=$(sed 's/.*) //' "/proc/$1/stat")
  awk '{ print $12 + $13 }' <<<"$rest"
}

# start ENV RUN TRY PROGRAM: starts it under the probe, waits for its first
# idle and adds "RUN TRY STARTUP_US IDLE_US CPU_US" to ENV.PROGRAM.starts.
start() {
  local env=$1 run=$2 try=$3 name=$4 dir="$work/$1/$2.$3/$4"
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
  local t0 first first_idle first_cpu
  t0=$(head -n1 "$dir/start")
  first=$(awk '$1 == "first_iteration" { print $2 }' "$dir/probe")
  first_idle=$(awk '$1 == "first_idle" { print $2 }' "$dir/probe")
  first_cpu=$(awk '$1 == "first_iteration_cpu" { print $2 }' "$dir/probe")
  echo "$run $try $(( (first - t0) / 1000 )) $(( (first_idle - t0) / 1000 )) $(( first_cpu / 1000 ))" \
    >>"$work/$env.$name.starts"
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

# designer_plugins PID: how many Qt Designer plugins the process has mapped.
designer_plugins() {
  awk '$6 ~ /\/plugins\/designer\// { print $6 }' "/proc/$1/maps" | sort -u | wc -l
}

# check_like_with_like ENV RUN: both programs have loaded the same plugins.
check_like_with_like() {
  local panel_plugins bare_plugins
  panel_plugins=$(designer_plugins "${pid_of[panel]}")
  bare_plugins=$(designer_plugins "${pid_of[bare]}")
  if [ "$panel_plugins" != "$bare_plugins" ]; then
    echo "measure_startup: the panel has mapped $panel_plugins Qt Designer plugins and the bare program" \
      "$bare_plugins ($1, run $2): their start-ups would not compare like with like" >&2
    exit 1
  fi
  echo "$panel_plugins" >>"$work/$1.designer_plugins"
}

# measure ENV: STARTUP_RUNS runs of every program in the current environment.
measure() {
  local env=$1 run i name
  for ((run = 0; run < runs; run++)); do
    local order=()
    for ((i = 0; i < ${#programs[@]}; i++)); do order+=("${programs[(run + i) % ${#programs[@]}]}"); done
    for ((i = 1; i < tries; i++)); do
      for name in "${order[@]}"; do
        start "$env" "$run" "$i" "$name"
        stop "$name"
      done
    done
    for name in "${order[@]}"; do start "$env" "$run" "$tries" "$name"; done
    sleep "$settle_seconds"
    check_like_with_like "$env" "$run"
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

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit; if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# fastest FIELD < STARTS: each run's smallest FIELD of its starts, in ms, in the runs' order.
fastest() {
  awk -v f="$1" '{ if (!($1 in low) || $f < low[$1]) low[$1] = $f; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
    END { for (i = 1; i <= n; i++) print low[order[i]] / 1000 }'
}

# values ENV PROGRAM METRIC: one figure a run, in the runs' order, in the table's unit.
values() {
  local file="$work/$1.$2"
  case $3 in
    startup) fastest 3 <"$file.starts" ;;
    first_start) awk '$2 == 1 { print $3 / 1000 }' "$file.starts" ;;
    idle) fastest 4 <"$file.starts" ;;
    startup_cpu) fastest 5 <"$file.starts" ;;
    rss) awk '{ print $1 / 1024 }' "$file.hwm_kb" ;;
    cpu) awk '{ print 100 * $1 / $2 }' "$file.cpu" ;;
    ticks) awk -v hz="$clock_ticks" '{ print 100 * ($1 / hz) / ($2 / 1e9) }' "$file.ticks" ;;
  esac
}

# ratios ENV METRIC: panel / bare of each run.
ratios() {
  paste <(values "$1" panel "$2") <(values "$1" bare "$2") | awk '{ if ($2 > 0) print $1 / $2 }'
}

# row LABEL UNIT METRIC ENV GOAL_KIND [GOAL]
#   GOAL_KIND ratio: the median ratio at most GOAL; absolute: the panel's
#   median at most GOAL; none: shown for information.
row() {
  local label=$1 unit=$2 metric=$3 env=$4 kind=$5 goal=${6:-}
  local format=%.1f p b r spread goal_text=- met=-
  case $metric in cpu) format=%.4f ;; ticks) format=%.3f ;; esac
  p=$(values "$env" panel "$metric" | median | xargs printf "$format")
  b=$(values "$env" bare "$metric" | median | xargs printf "$format")
  # An absolute goal has no ratio: the bare program's idle CPU is about nothing.
  r= spread=-
  if [ "$kind" != absolute ]; then
    r=$(ratios "$env" "$metric" | median)
    spread=$(ratios "$env" "$metric" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { if (NR) printf "%.2f-%.2f", lo, hi }')
  fi
  if [ -n "$r" ]; then r=$(printf '%.2fx' "$r"); else r=- spread=-; fi
  case $kind in
    ratio)
      goal_text="<= ${goal}x"
      met=$(awk -v r="${r%x}" -v g="$goal" 'BEGIN { print (r != "-" && r <= g) ? "yes" : "NO" }')
      ;;
    absolute)
      goal_text="<= $goal$unit"
      met=$(awk -v p="$p" -v g="$goal" 'BEGIN { print (p <= g) ? "yes" : "NO" }')
      ;;
  esac
  printf '%-34s %11s %11s %7s %-11s %-10s %-4s\n' "$label" "$p$unit" "$b$unit" "$r" "$spread" "$goal_text" "$met"
}

table() {
  local env=$1 title=$2
  printf '\n%s: %d runs of %d starts, idle window %d s; Designer plugins mapped by each program: %s\n' \
    "$title" "$runs" "$tries" "$idle_seconds" "$(sort -u "$work/$env.designer_plugins" | tr '\n' ' ')"
  printf '%-34s %11s %11s %7s %-11s %-10s %-4s\n' metric "panel" "$baseline_label" ratio "min-max" goal met?
  row "start-up to first loop iteration" " ms" startup "$env" ratio 1.05
  row "  a run's first start (info)" " ms" first_start "$env" none
  row "start-up to first idle (info)" " ms" idle "$env" none
  row "CPU time to first iteration (info)" " ms" startup_cpu "$env" none
  row "peak RSS (VmHWM)" " MiB" rss "$env" ratio 1.05
  row "idle CPU, % of one core" "%" cpu "$env" absolute 0.05
  row "idle CPU, /proc stat ticks (info)" "%" ticks "$env" none
}

have_offscreen=0
if [ "${OFFSCREEN:-1}" != 0 ]; then
  have_offscreen=1
  echo "offscreen (QT_QPA_PLATFORM=offscreen), $runs runs of $tries starts of each program:" >&2
  QT_QPA_PLATFORM=offscreen measure offscreen
fi

have_xvfb=0
if [ "${XVFB:-1}" != 0 ] && command -v Xvfb >/dev/null; then
  if startup_xvfb; then
    have_xvfb=1
    # A desktop's session bus, private to the run: without one, every start of
    # a program that uses D-Bus on X would run dbus-launch to start a bus of
    # its own (X11 autolaunch), which no desktop session makes it do.
    startup_bus || echo "measure_startup: no session bus (dbus-daemon); the panel will autolaunch one" >&2
    echo "Xvfb ($display, QT_QPA_PLATFORM=xcb, ${bus:+a private session bus, }$runs runs of $tries starts of each" \
      "program):" >&2
    DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus QT_QPA_PLATFORM=xcb measure xvfb
  else
    echo "measure_startup: Xvfb did not start; offscreen figures only" >&2
    cat "$work/xvfb.log" >&2
  fi
fi

rm -rf "$build/startup-figures"
mkdir -p "$build/startup-figures"
cp "$work"/*.starts "$work"/*.hwm_kb "$work"/*.cpu "$work"/*.ticks "$work"/*.designer_plugins \
  "$build/startup-figures/"

echo
echo "RiffTap Panel start-up against a bare Qt program showing the same interface file"
echo "(bench/startup/measure_startup.sh; $(nproc) CPUs, Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo '?'), build $build)"
[ $have_offscreen = 1 ] && table offscreen "offscreen platform"
[ $have_xvfb = 1 ] && table xvfb "Xvfb (xcb platform)"
echo
echo "panel, bare: medians of each program's figures. ratio: the median over the runs of panel / bare within"
echo "one run; min-max: the smallest and largest of those ratios. start-up, first idle and CPU time: each"
echo "run's fastest of its $tries starts of each program. bare: QUiLoader made with the library paths"
echo "hidden, so that it loads no Qt Designer plugins, as the panel's loader does."
