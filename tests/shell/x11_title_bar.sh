#!/usr/bin/env bash
# x11_title_bar.sh PANEL: the real panel under X11 (Xvfb, openbox) with a
# saved position that puts the window's top edge (its menu bar, 40 points
# above the content's saved "y" with the status line) at the screen's top
# edge: openbox's title bar would lie above it, off the screen, so the window
# opens centred instead (its top near the middle of the 1280 x 720 screen),
# its frame (decorations included) wholly on the screen, and the stored
# position stays as it was. A position lower down, with the title bar on the
# screen, is kept. Waits are for events (a window framed, an exit), each
# bounded by 20 s.
set -u
panel=${1:?usage: x11_title_bar.sh PANEL}
wait_seconds=20
source "$(dirname "$0")/../support/panel_cases.sh"
x_session
export QT_QPA_PLATFORM=xcb LANGUAGE=en QT_NO_XDG_DESKTOP_PORTAL=1
unset WAYLAND_DISPLAY

# The panel's main window, once openbox has framed it.
client() { xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "RiffTap Panel": ("rifftap-panel".*/\1/p' | head -n 1; }
framed() {
  local id
  id=$(client)
  [ -n "$id" ] && [ "$(xwininfo -id "$id" | sed -n 's/^ *Map State: //p')" = IsViewable ] &&
    xwininfo -id "$id" -children | grep -q '^ *Parent window id: 0x[0-9a-f]* (has no name)'
}
# The top edge of the client's frame: its ancestor that is a child of the root.
frame_top() {
  local id=$1 parent root
  root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
  while parent=$(xwininfo -id "$id" -children | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
    [ -n "$parent" ] && [ "$parent" != "$root" ]; do
    id=$parent
  done
  xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left Y: *//p'
}
client_top() { xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p'; }

# check NAME Y: the saved y, and whether the window should open centred.
check() {
  local y=$1 centred=$2 id top
  new_case "saved y=$y"
  printf '[General]\nx=100\ny=%s\n' "$y" >"$conf"
  start first
  if ! wait_until framed; then
    fail "the window was never framed"
  else
    id=$(client)
    top=$(frame_top "$id")
    if [ "$top" -lt 0 ]; then
      fail "the frame's top edge is at $top, above the screen"
    elif [ "$centred" = yes ] && [ "$(client_top "$id")" -le 200 ]; then
      fail "the window was not centred: its top is at $(client_top "$id")"
    elif [ "$centred" = no ] && [ "$(client_top "$id")" -gt "$y" ]; then
      fail "the saved position was not kept: the window's top is at $(client_top "$id")"
    elif [ "$(value y)" != "$y" ]; then
      fail "the stored y changed to $(value y) at opening"
    else
      passes=$((passes + 1))
    fi
  fi
  kill "$pid" 2>/dev/null
  wait_until exited "$pid"
}
check 40 yes
check 100 no

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
