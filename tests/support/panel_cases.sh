# shellcheck shell=bash
# Sourced by the shell tests that run the real panel, each case in folders of
# its own. Gives:
#   work     a folder removed at exit, once every process in pids that is
#            still this shell's child is killed (continued first, should one
#            be stopped)
#   ours PID   PID is still this shell's child: safe to signal
#   passes, failures, fail REASON...   the cases' count; a failure shows the
#            logs of its case's folder (*.err, *.out) and the work folder's
#            (*.log)
#   new_case NAME   fresh runtime and config folders; sets case, dir, conf,
#            socket and exports XDG_RUNTIME_DIR and XDG_CONFIG_HOME
#   each_case NAME   for a test whose cases count themselves: ends the case
#            before (a pass when it failed nothing), then new_case NAME; the
#            last case ends with each_case ""
#   start NAME [OPTION...]   $panel in the background, its stderr in
#            NAME.err; sets pid and adds it to pids
#   wait_until COMMAND...   true once COMMAND succeeds, false after
#            wait_seconds (10 unless the test sets it), polled every poll_ms
#            (50 unless the test sets it; 1 to 999)
#   exited PID, said LOG TEXT, value KEY   an ended process, a text in a log
#            of the case, a key's last value in the settings file
#   x_session   an X session of the test's own (Xvfb and openbox, their logs
#            in work), so that runs side by side never meet; it ends with the
#            test, which ends at once, saying why, when it does not start
# Waits are for events, never for a time that is hoped to be enough.
work=$(mktemp -d)
pids=()
passes=0
failures=0
case=
dir=$work

# ours PID: PID is still a child of this shell, not yet reaped. A pid that
# ended earlier may have been given to any other program since (pids wrap
# quickly while the whole suite runs), which must not be signalled.
ours() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "$(cut -d ' ' -f 2 <<<"$stat")" = "$$" ]
}

cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    ours "$pid" || continue
    kill -CONT "$pid" 2>/dev/null
    kill -KILL "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: ${case:+$case: }$*"
  local log
  for log in "$dir"/*.err "$dir"/*.out "$work"/*.log; do [ -s "$log" ] && { echo "--- $log:"; cat "$log"; }; done
  failures=$((failures + 1))
}

new_case() {
  case=$1
  dir=$work/case$((passes + failures + ${skips:-0}))
  mkdir -p "$dir/runtime" "$dir/config/rifftap-panel"
  chmod 700 "$dir/runtime"
  export XDG_RUNTIME_DIR=$dir/runtime XDG_CONFIG_HOME=$dir/config
  conf=$XDG_CONFIG_HOME/rifftap-panel/rifftap-panel.conf
  socket=$XDG_RUNTIME_DIR/rifftap-panel.socket
}

failures_before=0
each_case() {
  [ -z "$case" ] || [ "$failures" -ne "$failures_before" ] || passes=$((passes + 1))
  failures_before=$failures
  new_case "$1"
}

start() {
  local name=$1
  shift
  "$panel" "$@" >/dev/null 2>"$dir/$name.err" &
  pid=$!
  pids+=("$pid")
}

wait_until() {
  local poll=${poll_ms:-50} pause
  local tries=$((${wait_seconds:-10} * 1000 / poll))
  pause=0.$(printf %03d "$poll")
  # A counter rather than a loop over a list: each check follows its pause
  # at once, however long the wait may be.
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep "$pause"
  done
}

exited() { ! kill -0 "$1" 2>/dev/null; }
said() { grep -q "$2" "$dir/$1" 2>/dev/null; }
value() { sed -n "s/^$1=//p" "$conf" | tail -n 1; }

source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_session() {
  local started=0
  x_server_pid="" window_manager_pid=""
  start_x_session "$work" || started=1
  # shellcheck disable=SC2206  # an empty pid (a server that never started) is left out
  pids+=($x_server_pid $window_manager_pid)
  [ "$started" = 0 ] || exit 1
}
