# shellcheck shell=bash
# Sourced by the start-up benchmarks (measure_startup.sh, measure_displayless.sh),
# after scripts/lib.sh. Gives:
#   startup_bench NAME [BUILD_DIR]   the benchmark NAME (its messages begin
#            with it) on the bench preset's tree in BUILD_DIR (default
#            build-bench): installs what is missing and builds it; sets build,
#            tools, panel and probe, idle_seconds (IDLE_SECONDS, default 10)
#            and settle_seconds; makes `work`, a folder removed at exit once
#            every process in pid_of (NAME to pid), Xvfb and the bus are killed
#   startup_need FILE...   ends the benchmark, saying which, when a FILE is missing
#   startup_xvfb   an Xvfb of the benchmark's own; true once it runs, with its
#            display in `display` (its log in work/xvfb.log)
#   startup_bus    a session bus of the benchmark's own, as on a desktop; true
#            once it runs, with its address in `bus`
# Each start waits at most 5 s for its address.
startup_bench() {
  bench_name=$1
  build=$(realpath -m "${2:-$RIFFTAP_ROOT/build-bench}")
  idle_seconds=${IDLE_SECONDS:-10}
  settle_seconds=1
  rifftap_ensure_packages
  rifftap_build bench "$build" >/dev/null
  tools="$build/bench/startup"
  panel="$build/shell/rifftap-panel"
  probe="$tools/libstartup_probe.so"
  work=$(mktemp -d "${TMPDIR:-/tmp}/rifftap-$bench_name.XXXXXX")
  xvfb_pid=
  bus_pid=
  declare -gA pid_of=()
  trap startup_cleanup EXIT
}

startup_cleanup() {
  local pid
  for pid in "${pid_of[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  if [ -n "$bus_pid" ]; then kill "$bus_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}

startup_need() {
  local file
  for file in "$@"; do
    [ -e "$file" ] || { echo "$bench_name: $file is missing" >&2; exit 1; }
  done
}

# startup_wait_for_file FILE: true once FILE is not empty, false after 5 s.
startup_wait_for_file() {
  local i
  for ((i = 0; i < 500; i++)); do [ -s "$1" ] && return 0; sleep 0.01; done
  return 1
}

startup_xvfb() {
  command -v Xvfb >/dev/null || return 1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  startup_wait_for_file "$work/display" || return 1
  display=":$(head -n1 "$work/display")"
}

startup_bus() {
  bus=
  command -v dbus-daemon >/dev/null || return 1
  dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" &
  bus_pid=$!
  startup_wait_for_file "$work/bus" || return 1
  bus=$(head -n1 "$work/bus")
}
