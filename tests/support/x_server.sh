# shellcheck shell=bash
# Sourced by the tests that need a real X server: start_x_server starts Xvfb
# on a display of its own and exports DISPLAY; start_window_manager starts
# openbox on it; start_x_session does both, for Qt programs to run there. The
# caller ends them (their pids are in x_server_pid and window_manager_pid). A
# display is taken only when nothing holds it: neither a lock file in /tmp
# naming a live process (a server that was killed leaves its lock behind,
# which Xvfb itself takes over) nor a socket in the abstract namespace, which
# every chroot on the machine shares (so that a test in a chroot never
# reaches the host's server). Two tests that pick the same display at once:
# the loser's Xvfb ends, and it takes the next.

# start_x_server LOG: true once the server answers, within 20 s.
start_x_server() {
  local log=$1 display holder
  for display in $(seq 20 99); do
    if [ -e "/tmp/.X$display-lock" ]; then
      holder=$(tr -d ' \n' <"/tmp/.X$display-lock" 2>/dev/null)
      [ -z "$holder" ] || kill -0 "$holder" 2>/dev/null && continue
    fi
    grep -q "@/tmp/.X11-unix/X$display\$" /proc/net/unix 2>/dev/null && continue
    Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >"$log" 2>&1 &
    x_server_pid=$!
    for _ in $(seq 400); do
      if ! kill -0 "$x_server_pid" 2>/dev/null; then break; fi
      # Answering, and the server that answers is this one (the lock holds
      # its pid), not another test's that took the display first.
      if DISPLAY=":$display" xprop -root >/dev/null 2>&1 &&
        [ "$(tr -d ' \n' <"/tmp/.X$display-lock" 2>/dev/null)" = "$x_server_pid" ]; then
        export DISPLAY=":$display"
        return 0
      fi
      sleep 0.05
    done
    kill "$x_server_pid" 2>/dev/null
    wait "$x_server_pid" 2>/dev/null
  done
  echo "no display from :20 to :99 could be taken" >>"$log"
  return 1
}

# start_window_manager LOG: true once openbox manages the display, within
# 20 s; an openbox that ends before (it can lose its first connection on a
# busy machine) is started again, three times at most.
start_window_manager() {
  local log=$1 attempt
  for attempt in 1 2 3; do
    openbox >"$log.$attempt" 2>&1 &
    window_manager_pid=$!
    for _ in $(seq 400); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        cat "$log".* >"$log"
        return 0
      fi
      kill -0 "$window_manager_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$window_manager_pid" 2>/dev/null
    wait "$window_manager_pid" 2>/dev/null
  done
  cat "$log".* >"$log"
  return 1
}

# start_x_session FOLDER: an X server and a window manager, their logs in
# FOLDER, and the environment for Qt programs to use them; says why and is
# false when either does not start.
start_x_session() {
  start_x_server "$1/xvfb.log" || { echo "FAIL: Xvfb did not start"; cat "$1/xvfb.log"; return 1; }
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  # Under the sanitizers: libxkbcommon-x11 strndup()s the server's
  # unterminated atom names, which strict string checks take for an
  # overflow; the check stays on for everything else.
  if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS=${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}; fi
  start_window_manager "$1/openbox.log" || { echo "FAIL: openbox did not start"; cat "$1/openbox.log"; return 1; }
}
