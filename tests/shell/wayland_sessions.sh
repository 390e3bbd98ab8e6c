#!/usr/bin/env bash
# wayland_sessions.sh PANEL: the real panel on Qt's Wayland platform under two
# headless compositors, each with a session bus of the test's own.
#   sway (WLR_BACKENDS=headless, WLR_RENDERER=pixman) with waybar, whose tray
#   module is the StatusNotifierItem host and watcher; sway's tree
#   (swaymsg -t get_tree) tells which windows are mapped and which has the
#   focus:
#     the window     mapped with the app id io.github.rifftap.panel and the
#                    focus; the tray item registers with the watcher, titled
#                    with the product's name; its activation hides the window
#                    and shows it again; closing the window (sway's kill, the
#                    compositor's close request) hides it and the panel runs
#                    on; a second launch says it asked the running panel to
#                    show its window, and the window is mapped with the focus;
#                    the position an X11 run saved stays as it was
#     --hidden       the item registers, no window is mapped
#     the looks      a grim screenshot of the window in English and in
#                    German (kept in $RIFFTAP_WAYLAND_SHOTS when that is set)
#   weston (headless backend, desktop shell) without a tray: the protocol log
#   of its debug stream (weston-debug proto) tells when the panel makes its
#   toplevel and when it destroys it (Qt does at every hide):
#     the window     made; a second launch says it asked, and makes no other
#     --hidden       no toplevel; the panel says it runs in the background;
#                    a second launch makes the toplevel
# In every case stderr holds nothing but what the panel tells the user (its
# "rifftap-panel: " lines and the status line of a machine without a
# sequencer): no warning of Qt's. sway 1.7 refuses to run as root, so as
# root the test runs a copy of itself and of the panel as nobody. A compositor that does not start fails the test, saying why.
# Waits are for events (a window in the tree, a line in a log, an exit), each
# bounded by 20 s.
set -u
panel=${1:?usage: wayland_sessions.sh PANEL}
panel=$(realpath "$panel")
if [ "$(id -u)" -eq 0 ]; then
  shots=${RIFFTAP_WAYLAND_SHOTS:-}
  if [ -n "$shots" ]; then mkdir -p "$shots" && chown nobody "$shots"; fi
  # The checkout may be where nobody cannot read (root's home): the panel,
  # this script and the helpers it sources run from a copy of their own.
  stage=$(mktemp -d)
  chmod 755 "$stage"
  mkdir -p "$stage/tests/shell" "$stage/tests/support"
  cp "$panel" "$stage/rifftap-panel"
  cp "$0" "$stage/tests/shell/"
  cp "$(dirname "$0")/../support/panel_cases.sh" "$(dirname "$0")/../support/x_server.sh" "$stage/tests/support/"
  chmod -R a+rX "$stage"
  setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
    env HOME=/tmp TMPDIR=/tmp RIFFTAP_WAYLAND_SHOTS="$shots" "$stage/tests/shell/$(basename "$0")" "$stage/rifftap-panel"
  status=$?
  rm -rf "$stage"
  exit $status
fi
wait_seconds=20
source "$(dirname "$0")/../support/panel_cases.sh"
export HOME=$work LANGUAGE=en QT_QPA_PLATFORM=wayland QT_NO_XDG_DESKTOP_PORTAL=1
# Qt 6.4's Wayland platform and its D-Bus tray item leave objects behind at
# exit (libwayland-client's proxies, QtDBus's adaptors), which the sanitized
# pass would report as leaks on stderr and in the exit status; the leaks of
# the panel's own code are the leak tests' to find, under X11 and offscreen.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
unset DISPLAY
identity=io.github.rifftap.panel

for tool in sway swaymsg waybar grim weston weston-debug dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
[ -x "$panel" ] || { echo "FAIL: $panel cannot be run by $(id -un)"; exit 1; }

# session_bus NAME: a session bus of the test's own, ended with it.
session_bus() {
  dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/$1.address" 2>"$work/$1-bus.log" &
  pids+=("$!")
  wait_until test -s "$work/$1.address" || { echo "FAIL: no session bus"; cat "$work/$1-bus.log"; exit 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/$1.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# quiet LOG: the log holds only what the panel tells the user.
quiet() {
  ! grep -v -e '^rifftap-panel: ' -e 'snd-seq' "$dir/$1" | grep -q .
}

# quit PID: --quit ends the panel, which exits, and its window has gone
# from the compositor (sway's tree; weston has none to ask).
quit() {
  "$panel" --quit >/dev/null 2>"$dir/quit.err" || return 1
  wait_until exited "$1" || return 1
  [ -z "${SWAYSOCK:-}" ] || [ "$WAYLAND_DISPLAY" != "$sway_display" ] || wait_until unmapped
}

# ends_quietly LOG...: --quit ends the panel and each LOG is quiet; the case
# passes, or fails saying which did not hold.
ends_quietly() {
  local log
  if ! quit "$pid"; then
    fail "--quit did not end the panel"
    return
  fi
  for log in "$@"; do
    quiet "$log" || { fail "stderr holds more than the panel's own lines"; return; }
  done
  passes=$((passes + 1))
}

# stop_panel: a panel that a failed case left running ends, so that the next
# case starts alone.
stop_panel() {
  kill "$pid" 2>/dev/null
  wait_until exited "$pid"
}

# ---- sway, with waybar's tray ----
session_bus sway
mkdir -p "$work/sway"
chmod 700 "$work/sway"
cat >"$work/sway/config" <<EOF
output HEADLESS-1 resolution 1024x768
focus_on_window_activation focus
exec sh -c 'echo "\$WAYLAND_DISPLAY \$SWAYSOCK" >$work/sway/env.new && mv $work/sway/env.new $work/sway/env'
EOF
cat >"$work/sway/waybar.json" <<'EOF'
{"position": "top", "height": 24, "modules-left": [], "modules-center": [], "modules-right": ["tray"]}
EOF
echo '* { font-size: 12px; }' >"$work/sway/waybar.css"
XDG_RUNTIME_DIR=$work/sway WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$work/sway/config" >"$work/sway.log" 2>&1 &
pids+=("$!")
if ! wait_until test -s "$work/sway/env"; then
  echo "FAIL: sway did not start"
  cat "$work/sway.log"
  exit 1
fi
read -r sway_socket SWAYSOCK <"$work/sway/env"
export SWAYSOCK
sway_display=$work/sway/$sway_socket
# GTK takes no path for a display: waybar finds it in the runtime folder.
XDG_RUNTIME_DIR=$work/sway WAYLAND_DISPLAY=$sway_socket waybar -c "$work/sway/waybar.json" -s "$work/sway/waybar.css" >"$work/waybar.log" 2>&1 &
pids+=("$!")

watcher_items() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems 2>/dev/null | sed -n 's/^ *string "\(.*\)"$/\1/p'
}
wait_until dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
  org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 || { echo "FAIL: waybar's tray watcher never came"; cat "$work/waybar.log"; exit 1; }

# The panel's window in sway's tree: "mapped" (and "focused") or nothing.
# One line per window of its app id: its focus and its rectangle.
panel_windows() {
  swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == sys.argv[1]:
        r = node["rect"]
        print("focused" if node.get("focused") else "unfocused", "%d,%d %dx%d" % (r["x"], r["y"], r["width"], r["height"]))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}
mapped() { [ -n "$(panel_windows "$identity")" ]; }
unmapped() { [ -z "$(panel_windows "$identity")" ]; }
focused() { panel_windows "$identity" | grep -q '^focused '; }
# The item of the panel's process with the watcher (its bus name is the
# panel's connection: one panel at a time here).
registered() { [ -n "$(watcher_items)" ]; }
item_call() {
  local item service path
  item=$(watcher_items | head -n 1)
  service=${item%%/*}
  path=/${item#*/}
  dbus-send --session --print-reply --dest="$service" "$path" "$@" 2>/dev/null
}
title() { item_call org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:Title | sed -n 's/^ *variant *string "\(.*\)"$/\1/p'; }
activate() { item_call org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null; }
close_window() { swaymsg "[app_id=\"$identity\"] kill" >/dev/null; }

export WAYLAND_DISPLAY=$sway_display

new_case "sway: the window"
# A position an X11 run saved: Wayland tells none, so it stays.
printf '[General]\nx=123\ny=321\n' >"$conf"
start first
if ! wait_until mapped; then
  fail "the window with app id $identity never mapped: $(swaymsg -t get_tree | grep -o '"app_id": "[^"]*"')"
elif ! wait_until focused; then
  fail "the window never had the focus"
elif ! wait_until registered; then
  fail "the tray item never registered with waybar's watcher"
elif [ "$(title)" != "RiffTap Panel" ]; then
  fail "the tray item's title is '$(title)'"
elif ! activate || ! wait_until unmapped; then
  fail "the item's activation did not hide the window"
elif ! activate || ! wait_until mapped; then
  fail "the item's activation did not show the window again"
elif ! close_window || ! wait_until unmapped; then
  fail "closing the window did not hide it"
elif exited "$pid"; then
  fail "the panel ended when its window closed"
elif ! "$panel" 2>"$dir/second.err" >/dev/null; then
  fail "the second launch failed"
elif ! said second.err "already running: asked the running panel to show its window"; then
  fail "the second launch said: $(cat "$dir/second.err")"
elif ! wait_until mapped || ! wait_until focused; then
  fail "the second launch did not show the window with the focus"
elif ! quit "$pid"; then
  fail "--quit did not end the panel"
elif [ "$(value x) $(value y)" != "123 321" ]; then
  fail "the saved position changed: $(tr '\n' ' ' <"$conf")"
elif ! quiet first.err || ! quiet second.err; then
  fail "stderr holds more than the panel's own lines"
else
  passes=$((passes + 1))
fi
stop_panel

new_case "sway: --hidden"
start first --hidden
if ! wait_until registered; then
  fail "the tray item never registered with waybar's watcher"
elif ! unmapped; then
  fail "a window was mapped"
else
  ends_quietly first.err
fi
stop_panel

# The window in LANGUAGE, screenshot into NAME.png.
shoot() {
  local language=$1 name=$2 geometry
  new_case "sway: the looks in $language"
  LANGUAGE=$language start first
  if ! wait_until mapped; then
    fail "the window never mapped"
    stop_panel
    return
  fi
  geometry=$(panel_windows "$identity" | head -n 1 | cut -d' ' -f2-)
  if ! grim -g "$geometry" "$work/$name.png" 2>"$dir/grim.log"; then
    fail "grim took no screenshot of $geometry"
  elif [ "$(head -c 8 "$work/$name.png" | od -An -tx1 | tr -d ' ')" != 89504e470d0a1a0a ]; then
    fail "the screenshot is no PNG"
  elif ! quit "$pid"; then
    fail "--quit did not end the panel"
  elif ! quiet first.err; then
    fail "stderr holds more than the panel's own lines"
  else
    [ -n "${RIFFTAP_WAYLAND_SHOTS:-}" ] && cp "$work/$name.png" "$RIFFTAP_WAYLAND_SHOTS/"
    passes=$((passes + 1))
  fi
  stop_panel
}
shoot en sway_en
shoot de sway_de
# The same pixels in both would be one language, or a window left over.
if cmp -s "$work/sway_en.png" "$work/sway_de.png"; then
  case="sway: the looks"
  fail "the English and the German window look the same"
fi

# ---- weston, without a tray (nor waybar's watcher: a bus of its own) ----
session_bus weston
mkdir -p "$work/weston"
chmod 700 "$work/weston"
XDG_RUNTIME_DIR=$work/weston weston --backend=headless-backend.so --shell=desktop-shell.so --socket=wayland-0 \
  --idle-time=0 --debug >"$work/weston.log" 2>&1 &
pids+=("$!")
export WAYLAND_DISPLAY=$work/weston/wayland-0
if ! wait_until test -S "$WAYLAND_DISPLAY"; then
  echo "FAIL: weston did not start"
  cat "$work/weston.log"
  exit 1
fi
weston-debug proto >"$work/weston-proto.out" 2>"$work/weston-debug.log" &
pids+=("$!")
# Its own requests come into the stream: once one is there, so is all that follows.
wait_until grep -q 'rq ' "$work/weston-proto.out" || { echo "FAIL: weston's protocol stream is empty"; exit 1; }

# How many toplevels the panel made and destroyed so far.
toplevels_made() { grep -c "set_app_id(\"$identity\")" "$work/weston-proto.out"; }
toplevels_made_are() { [ "$(toplevels_made)" -eq "$1" ]; }

new_case "weston: the window"
made=$(toplevels_made)
start first
if ! wait_until toplevels_made_are $((made + 1)); then
  fail "the panel made no toplevel"
elif ! "$panel" 2>"$dir/second.err" >/dev/null; then
  fail "the second launch failed"
elif ! said second.err "already running: asked the running panel to show its window"; then
  fail "the second launch said: $(cat "$dir/second.err")"
elif ! toplevels_made_are $((made + 1)); then
  fail "the second launch made another toplevel"
else
  ends_quietly first.err second.err
fi
stop_panel

new_case "weston: --hidden without a tray"
made=$(toplevels_made)
start first --hidden
if ! wait_until said first.err "background"; then
  fail "the panel never said it runs in the background"
elif ! toplevels_made_are "$made"; then
  fail "a toplevel was made"
elif ! "$panel" 2>"$dir/second.err" >/dev/null; then
  fail "the second launch failed"
elif ! wait_until toplevels_made_are $((made + 1)); then
  fail "the second launch did not show the window"
else
  ends_quietly first.err second.err
fi
stop_panel

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
