# shellcheck shell=bash
# Sourced by the tests that need a real X server: start_x_server starts Xvfb
# on a display of its own and exports DISPLAY; the caller ends it (its pid is
# in x_server_pid). A display is taken only when nothing holds it: neither a
# lock file in /tmp nor a socket in the abstract namespace, which every
# chroot on the machine shares (so that a test in a chroot never reaches the
# host's server). Two tests that pick the same display at once: the loser's
# Xvfb ends, and it takes the next.

# start_x_server LOG: true once the server answers, within 20 s.
start_x_server() {
  local log=$1 display
  for display in $(seq 20 99); do
    [ -e "/tmp/.X$display-lock" ] && continue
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
  return 1
}
