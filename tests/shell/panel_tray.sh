#!/usr/bin/env bash
# panel_tray.sh PANEL WATCHER: the real panel in a real X session: Xvfb, the openbox
# window manager and trayer, a system tray of the XEmbed kind, and a session
# bus of the test's own, where dbus-monitor sees the desktop notifications
# the panel sends (no notification server is needed for that). Each case has
# a fresh runtime and config folder. WATCHER is status_notifier_watcher.py,
# the watcher of a tray of the StatusNotifierItem kind.
#   close to the tray  the icon is embedded in the tray; closing the window
#                      through the window manager unmaps it, the panel runs
#                      on and says so once, and the position is saved; a
#                      click on the icon shows the window and another hides
#                      it; a second launch shows it, named as the launch
#                      that showed it (its startup id); Quit from the icon's
#                      menu (right click, then a click on Quit) ends it with
#                      status 0 and the values saved
#   --hidden           maps no window, only the icon; SIGTERM saves
#   no tray            closing the window hides it: the panel runs on, says
#                      once (stderr and a notification) how to get the window
#                      back and how to end it, and a second launch shows it;
#                      --quit ends it with the values saved
#   the item off       ("Keep Running in the Background", background=0 in the
#                      settings) closing the window without a tray ends the
#                      panel with status 0 and the values saved; --hidden
#                      shows the window and says why
#   --hidden, no tray  maps no window; says how to get it
#   a late tray        --hidden, and the tray started once the panel is up:
#                      the icon is embedded, and no window is ever mapped
#   the tray goes      --hidden in the tray, then the tray ends: said once
#                      (stderr and a notification); a launch shows the window
#   a StatusNotifierItem tray  --hidden, with a watcher on the bus: the icon
#                      registers with it and no window is mapped; the watcher
#                      ending is said once, and the icon registers with the
#                      next one
# "No window is ever mapped" is read from the X server's own record: xev on
# the root window, started before the panel, logs every window the window
# manager takes over (a ReparentNotify) or that is mapped on the root (a
# MapNotify); a marker (a property set on the root window) that reaches the
# log after the checks shows that the log holds everything up to them.
# Waits are for events (a window mapped, an icon embedded, a line said, an
# exit), each bounded by 20 s.
set -u
panel=${1:?usage: panel_tray.sh PANEL WATCHER}
watcher=${2:?usage: panel_tray.sh PANEL WATCHER}
wait_seconds=20
source "$(dirname "$0")/../support/panel_cases.sh"

x_session
# A session bus of the test's own, ended with it.
dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus.address" 2>"$work/bus.log" &
pids+=("$!")
wait_until test -s "$work/bus.address" || { echo "FAIL: no session bus"; cat "$work/bus.log"; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS
# Qt 6.8 asks the desktop portal for its settings at start and frees the
# watcher of that query only when the answer comes; a second launch, which
# ends before its event loop runs, leaves it to LeakSanitizer. No portal here.
export QT_NO_XDG_DESKTOP_PORTAL=1

tray_pid=""
start_tray() {
  trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
  tray_pid=$!
  pids+=("$tray_pid")
  wait_until tray_window >/dev/null || { echo "FAIL: trayer did not start"; cat "$work/trayer.log"; exit 1; }
}
stop_tray() {
  kill "$tray_pid"
  wait "$tray_pid" 2>/dev/null
  wait_until eval '[ -z "$(tray_window)" ]'
}

# The tray's own window, where embedded icons live.
tray_window() {
  xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "panel": ("panel" "trayer").*/\1/p' | head -n 1 | grep .
}
# The panel's icon in the tray: its window id, and its centre in `icon_x` and `icon_y`.
icon_embedded() {
  local line
  line=$(xwininfo -tree -id "$(tray_window)" 2>/dev/null | grep '("rifftap-panel" "rifftap-panel")' | head -n 1)
  [ -n "$line" ] || return 1
  read -r icon _ <<<"$line"
  # "0x60000d "rifftap-panel": (...)  22x22+0+0  +1257+1"
  local size=${line##*)  } width height
  width=${size%%x*} height=${size#*x} height=${height%%+*}
  icon_x=${line##* +} icon_x=${icon_x%%+*}
  icon_y=${line##*+}
  icon_x=$((icon_x + width / 2)) icon_y=$((icon_y + height / 2))
}
# The panel's main window while the window manager lists it (while mapped);
# its id stays the same when it is hidden and shown again.
panel_window() {
  wmctrl -lx | awk '$3 == "rifftap-panel.rifftap-panel" { print $1; exit }' | grep .
}
# startup_id_is ID: the main window names the launch ID as the one it answers.
startup_id_is() { [ "$(xprop -id "$window" _NET_STARTUP_ID 2>/dev/null)" = "_NET_STARTUP_ID(UTF8_STRING) = \"$1\"" ]; }
map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: //p'; }
window_mapped() { [ "$(map_state "$window")" = IsViewable ]; }
window_unmapped() { [ "$(map_state "$window")" = IsUnMapped ]; }
# The panel's windows that are mapped, the icon left out.
mapped_windows() {
  xwininfo -root -tree | grep '("rifftap-panel" "rifftap-panel")' | while read -r id _; do
    [ "$id" = "$icon" ] || [ "$(map_state "$id")" != IsViewable ] || echo "$id"
  done
}
# A mapped window of the panel beside the icon and the main window: its menu,
# whose id goes to `menu`.
menu_open() { menu=$(mapped_windows | grep -vx "$window" | head -n 1) && [ -n "$menu" ]; }
# click_last_item: clicks the middle of the menu's last item (Quit), 10
# pixels above its bottom edge: a click reaches a mapped menu whether or not
# its keyboard grab has begun.
click_last_item() {
  local info left top width height
  info=$(xwininfo -id "$menu")
  left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  xdotool mousemove $((left + width / 2)) $((top + height - 10)) click 1
}

# tray_case NAME [SETTING...]: fresh folders for the next case, with values
# saved before (and the SETTINGs, KEY=VALUE); the desktop notifications sent
# from now on are logged in the case's notify.out, and what the X server does
# with windows in its xev.out.
tray_case() {
  # A failed case's panels end here, so that the next case sees only its own.
  local left
  for left in ${pid:-} ${first:-} ${launched:-}; do exited "$left" || { kill -KILL "$left"; wait "$left" 2>/dev/null; }; done
  new_case "$1"
  shift
  printf '[General]\nmix=9\nring=0\n' >"$conf"
  local setting
  for setting in "$@"; do echo "$setting" >>"$conf"; done
  dbus-monitor "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" >"$dir/notify.out" 2>&1 &
  pids+=("$!")
  wait_until grep -q 'member=NameLost' "$dir/notify.out" || fail "dbus-monitor did not start"
  stdbuf -oL xev -root -event substructure -event property >"$dir/xev.out" 2>&1 &
  pids+=("$!")
  mark_x_log || fail "xev did not start"
}
# mark_x_log: true once the case's xev has logged every event up to now: a
# mark set after the call is in the log (each try sets it again, so that the
# first mark waits for xev to start listening).
mark_x_log() {
  local before
  before=$(grep -c '(_RIFFTAP_TEST_MARK)' "$dir/xev.out" 2>/dev/null)
  wait_until x_marked "${before:-0}"
}
x_marked() {
  xprop -root -f _RIFFTAP_TEST_MARK 32c -set _RIFFTAP_TEST_MARK 1
  [ "$(grep -c '(_RIFFTAP_TEST_MARK)' "$dir/xev.out" 2>/dev/null)" -gt "$1" ]
}
# never_mapped: true when no main window of the panel was ever taken over by
# the window manager or mapped, up to now.
never_mapped() {
  mark_x_log || { reason="xev logged nothing"; return 1; }
  local id
  id=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "RiffTap Panel": ("rifftap-panel" "rifftap-panel").*/\1/p' | head -n 1)
  # Never shown, the window may not exist on the server at all.
  [ -z "$id" ] && return 0
  if grep -qE "window $id, (parent|override)" "$dir/xev.out"; then
    reason="the window $id was mapped"
    return 1
  fi
}
# notified TEXT: the number of notifications sent so far whose text has TEXT,
# from the panel: its name, its icon, and its desktop entry as a hint.
notified() {
  awk -v text="$1" '
    function count() {
      if (call ~ text && call ~ /\n   string "RiffTap Panel"\n   uint32 0\n   string "io\.github\.rifftap\.panel"\n/ &&
          call ~ /string "desktop-entry"\n *variant *string "io\.github\.rifftap\.panel"/) n++
      call = ""
    }
    /member=Notify/ { count() }
    { call = call $0 "\n" }
    END { count(); print n + 0 }' "$dir/notify.out"
}
said_times() { grep -c "$2" "$dir/$1"; }

# ended_well PID: true when PID has exited with status 0 within 20 s,
# else false with the reason in `reason`.
ended_well() {
  if ! wait_until exited "$1"; then
    reason="still running"
    return 1
  fi
  wait "$1"
  local status=$?
  reason="exit status $status"
  [ "$status" = 0 ]
}

# launch NAME [OPTION...]: another launch of the panel (its pid in `launched`),
# its stderr in NAME.err; true when it has ended with status 0 within 20 s,
# else false with the reason in `reason`.
launch() {
  local case_pid=$pid
  start "$@"
  launched=$pid
  pid=$case_pid
  ended_well "$launched"
}
# terminated_well: SIGTERM to the case's panel; true when it has ended with
# status 0 within 20 s, else false with the reason in `reason`.
terminated_well() {
  kill -TERM "$pid"
  ended_well "$pid"
}
# pass_on_sigterm: the case's last check: SIGTERM ends its panel with status 0.
pass_on_sigterm() {
  if terminated_well; then
    passes=$((passes + 1))
  else
    fail "SIGTERM: $reason"
  fi
}
# window_shown: true once the panel's main window (its id in `window`) is
# listed and mapped.
window_shown() { window=$(wait_until panel_window) && wait_until window_mapped; }
# closing_hides: closes the window through the window manager; true when that
# hid it, the panel runs on and the window's position is saved, else false with
# the reason in `reason`.
closing_hides() {
  wmctrl -ic "$window"
  if ! wait_until window_unmapped; then
    reason="closing the window did not hide it"
  elif exited "$pid"; then
    reason="closing the window ended the panel"
  elif ! wait_until saved_position; then
    reason="hiding the window did not save its position: $(cat "$conf")"
  else
    return 0
  fi
  return 1
}

saved_position() { grep -q '^x=-\?[0-9]' "$conf" && grep -q '^y=-\?[0-9]' "$conf"; }
saved_values() { grep -qx 'mix=9' "$conf" && grep -qx 'ring=0' "$conf" && saved_position; }

start_tray

tray_case "close to the tray"
start first
first=$pid
if ! wait_until icon_embedded; then
  fail "the icon was not embedded in the tray"
elif ! window=$(wait_until panel_window) || ! window_mapped; then
  fail "the window was not shown"
elif ! closing_hides; then
  fail "$reason"
elif [ "$(grep -c 'keeps running in the system tray' "$dir/first.err")" != 1 ]; then
  fail "the first hide was not said once on stderr"
elif ! icon_embedded; then
  fail "the icon went with the window"
else
  xdotool mousemove "$icon_x" "$icon_y" click 1
  if ! wait_until window_mapped; then
    fail "a click on the icon did not show the window"
  else
    xdotool mousemove "$icon_x" "$icon_y" click 1
    # The second launch with a startup id, as a desktop's launcher sets it.
    if ! wait_until window_unmapped; then
      fail "a second click on the icon did not hide the window"
    elif ! DESKTOP_STARTUP_ID=rifftap-test-launch_TIME4242 launch second; then
      fail "the second launch: $reason"
    elif ! wait_until window_mapped; then
      fail "a second launch did not show the hidden window"
    elif ! wait_until startup_id_is rifftap-test-launch_TIME4242; then
      fail "the window does not name the launch that showed it: $(xprop -id "$window" _NET_STARTUP_ID)"
    else
      wmctrl -ic "$window"
      wait_until window_unmapped
      xdotool mousemove "$icon_x" "$icon_y" click 3
      # The menu opens under the pointer; its last item is Quit.
      wait_until menu_open
      click_last_item
      if ! ended_well "$first"; then
        fail "Quit from the icon's menu: $reason"
      elif ! saved_values; then
        fail "Quit did not keep the values: $(cat "$conf")"
      elif [ "$(grep -c 'keeps running in the system tray' "$dir/first.err")" != 1 ]; then
        fail "the hide was said more than once"
      else
        passes=$((passes + 1))
      fi
    fi
  fi
fi

tray_case "--hidden"
start hidden --hidden
window=none
if ! wait_until icon_embedded; then
  fail "the icon was not embedded in the tray"
elif [ -n "$(mapped_windows)" ]; then
  fail "a window was mapped: $(mapped_windows)"
elif ! terminated_well; then
  fail "SIGTERM: $reason"
elif ! saved_values; then
  fail "SIGTERM did not keep the values: $(cat "$conf")"
else
  passes=$((passes + 1))
fi

stop_tray

background='keeps running in the background'
tray_case "no tray"
start alone
first=$pid
if ! window_shown; then
  fail "the window was not shown"
elif ! closing_hides; then
  fail "$reason"
elif ! wait_until said alone.err "$background" || ! said alone.err 'rifftap-panel --quit'; then
  fail "stderr does not say how to get the window back and end the panel"
elif ! wait_until eval '[ "$(notified "$background")" = 1 ]'; then
  fail "no notification said it: $(notified "$background") seen"
elif ! launch second; then
  fail "the second launch: $reason"
elif ! wait_until window_mapped; then
  fail "a second launch did not show the hidden window"
else
  wmctrl -ic "$window"
  wait_until window_unmapped
  if ! launch quit --quit || ! ended_well "$first"; then
    fail "--quit: $reason"
  elif ! saved_values; then
    fail "--quit did not keep the values: $(cat "$conf")"
  elif [ "$(said_times alone.err "$background")" != 1 ] || [ "$(notified "$background")" != 1 ]; then
    fail "the hide was said more than once"
  else
    passes=$((passes + 1))
  fi
fi

tray_case "no tray, the item off" background=0
start alone
if ! window_shown; then
  fail "the window was not shown"
else
  wmctrl -ic "$window"
  if ! ended_well "$pid"; then
    fail "closing the window without a tray: $reason"
  elif ! saved_values || [ "$(value background)" != 0 ]; then
    fail "closing did not keep the values: $(cat "$conf")"
  else
    passes=$((passes + 1))
  fi
fi

tray_case "--hidden without a tray, the item off" background=0
start hidden_alone --hidden
if ! window_shown; then
  fail "the window was not shown"
elif ! grep -q 'no system tray' "$dir/hidden_alone.err"; then
  fail "stderr does not say why the window shows"
else
  pass_on_sigterm
fi

# Said the first time ever: the next run, with the same settings, says nothing.
tray_case "--hidden without a tray"
start hidden_alone --hidden
if ! wait_until said hidden_alone.err "$background"; then
  fail "stderr does not say how to get the window"
elif ! never_mapped; then
  fail "$reason"
elif ! wait_until eval '[ "$(notified "$background")" = 1 ]'; then
  fail "no notification said how to get the window"
elif ! terminated_well; then
  fail "SIGTERM: $reason"
elif ! saved_values || [ "$(value told_background)" != 1 ]; then
  fail "SIGTERM did not keep the values, or that the user was told: $(cat "$conf")"
else
  # Its notice, if any, comes before the loop that takes the signal.
  start hidden_again --hidden
  if ! wait_until test -S "$socket"; then
    fail "the next run did not start"
  elif ! terminated_well; then
    fail "SIGTERM of the next run: $reason"
  elif said hidden_again.err "$background"; then
    fail "the next run said it again"
  else
    passes=$((passes + 1))
  fi
fi

tray_case "a late tray"
start late --hidden
# Up: the launch's decisions are made and said.
if ! wait_until said late.err "$background"; then
  fail "the panel did not start"
else
  start_tray
  if ! wait_until icon_embedded; then
    fail "the icon was not embedded in the tray that came late"
  elif ! never_mapped; then
    fail "$reason"
  else
    pass_on_sigterm
  fi
  stop_tray
fi

gone='The system tray has gone'
start_tray
tray_case "the tray goes away"
start hidden --hidden
if ! wait_until icon_embedded; then
  fail "the icon was not embedded in the tray"
else
  stop_tray
  if ! wait_until said hidden.err "$gone" || ! said hidden.err 'rifftap-panel --quit'; then
    fail "stderr does not say that the tray has gone, and how to get the window"
  elif ! wait_until eval '[ "$(notified "$gone")" = 1 ]'; then
    fail "no notification said that the tray has gone"
  elif ! never_mapped; then
    fail "$reason"
  elif ! launch second; then
    fail "the second launch: $reason"
  elif ! window_shown; then
    fail "a launch did not show the window"
  elif [ "$(said_times hidden.err "$gone")" != 1 ] || [ "$(notified "$gone")" != 1 ]; then
    fail "the tray's going was said more than once"
  else
    pass_on_sigterm
  fi
fi

# start_watcher LOG: a StatusNotifierItem watcher, once it owns its name;
# what it hears in LOG, in the case's folder.
start_watcher() {
  "$watcher" >"$dir/$1" 2>&1 &
  watcher_pid=$!
  pids+=("$watcher_pid")
  wait_until said "$1" '^up$' || fail "the watcher did not start"
}
tray_case "a StatusNotifierItem tray"
start_watcher watcher.out
start sni --hidden
if ! wait_until said watcher.out '^registered'; then
  fail "the icon did not register with the watcher"
elif ! never_mapped; then
  fail "$reason"
else
  kill -TERM "$watcher_pid"
  wait "$watcher_pid"
  if ! wait_until said sni.err "$gone" || [ "$(said_times sni.err "$gone")" != 1 ]; then
    fail "the watcher's end was not said once on stderr"
  elif grep -v "$gone" "$dir/sni.err" | grep -q "$background"; then
    fail "the panel took the watcher's tray for none at the start"
  elif ! wait_until eval '[ "$(notified "$gone")" = 1 ]'; then
    fail "no notification said that the tray has gone"
  else
    start_watcher watcher_again.out
    if ! wait_until said watcher_again.out '^registered'; then
      fail "the icon did not register with the watcher that came back"
    else
      pass_on_sigterm
    fi
  fi
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
