#!/usr/bin/env bash
# screen_reader.sh PANEL_IN_MEMORY SCRIPT: what a screen reader learns of the
# panel's window, through the desktop's real accessibility stack: an X server
# (Xvfb) with a window manager (openbox), a private session bus
# (dbus-run-session) with the AT-SPI bus and registry, and Qt's AT-SPI bridge.
# SCRIPT (screen_reader.py) listens as a screen reader does and drives
# PANEL_IN_MEMORY, the window with the device in memory.
set -u
program=${1:?usage: screen_reader.sh PANEL_IN_MEMORY SCRIPT}
script=${2:?usage: screen_reader.sh PANEL_IN_MEMORY SCRIPT}
source "$(dirname "$0")/../support/panel_cases.sh"

x_session

# Qt's bridge speaks AT-SPI whenever the bus is there, as under a desktop
# whose screen reader is on.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR=$work LANGUAGE=en
export RIFFTAP_PROGRAM=$program RIFFTAP_SCRIPT=$script
timeout 120 dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  /usr/bin/python3 "$RIFFTAP_SCRIPT" "$RIFFTAP_PROGRAM"
  status=$?
  kill "$launcher" 2>/dev/null
  exit $status' 2> >(grep -v 'Failed to set fd limit' >&2)
