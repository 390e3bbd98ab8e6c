#!/bin/sh
# The real panel (offscreen) and the device on the kernel's USB-MIDI driver
# beside Debian's PipeWire and WirePlumber, as a desktop runs them: on a
# D-Bus session bus, with WirePlumber's own configuration (its Bluetooth
# monitor off: the guest has no system bus and no logind). PipeWire's ALSA
# sequencer bridge (the clients PipeWire-System and PipeWire-RT-Event)
# subscribes to every port while it runs, which it does while a PipeWire
# client listens through it (pw-mididump, on Midi Through's port). Beside it
# JACK's bridge (a2jmidid -e) and a client of another name whose port is
# named exactly like the device. The panel drives the device's own client
# and nothing else: one full resynchronisation at start, after a replug and
# after a suspend cycle with the bridges subscribed, and after a replug once
# PipeWire, WirePlumber and a2jmidid have stopped, with no one else's
# subscription left. A replug powers the device's USB port off and on: the
# gadget stays bound, so its reader keeps reading, and the bridges never race
# it for the gadget's own raw MIDI device (as they would at each bind).
# The same with Debian 12's PipeWire 0.3 and WirePlumber 0.4 and with Debian
# 13's PipeWire 1.4 and WirePlumber 0.5, which differ in their configuration
# and in the names of the bridge's PipeWire ports.
work=/tmp/usb_pipewire
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh

decoy_pid="" made_passwd="" usb_port=""
# Once the neighbours have ended: their logs, then the decoy ends, the
# device's port is powered again and the device unplugged.
end_all() {
  for _log in dbus.log pipewire.log wireplumber.log mididump.log through.err jackd.log a2jmidid.log decoy.err; do
    [ ! -s "$_log" ] || { echo "$_log:"; tail -n 20 "$_log"; }
  done
  echo "/proc/asound/seq/clients:"
  grep -E '^Client|Port|Connect' /proc/asound/seq/clients
  [ -z "$decoy_pid" ] || kill -KILL "$decoy_pid" 2>/dev/null
  [ -z "$usb_port" ] || echo 0 >"$usb_port/disable"
  gadget_unplug
  [ -z "$made_passwd" ] || rm -f /etc/passwd
}
on_fail=end_all

# wait_until WHAT COMMAND...: COMMAND succeeds within patience_ms, else fails with WHAT.
wait_until() {
  _what=$1
  shift
  _deadline=$(($(now_ms) + patience_ms))
  until "$@" >/dev/null; do
    [ "$(now_ms)" -lt "$_deadline" ] || fail "$_what (after $((patience_ms / 1000)) s)"
    sleep 0.02
  done
}

# client_id NAME KIND: the number of the sequencer client NAME of KIND (Kernel, User).
client_id() {
  sed -n "s/^Client *\\([0-9]*\\) : \"$1\" \\[$2.*/\\1/p" /proc/asound/seq/clients
}

# client_section NAME: /proc/asound/seq/clients' lines of the client NAME.
client_section() {
  sed -n "/^Client *[0-9]* : \"$1\" /,/^Client/p" /proc/asound/seq/clients | sed '$!b;/^Client/d'
}

# subscribed_both CLIENT: the device's port sends to CLIENT's port 0 and
# CLIENT's port 0 sends to it ("Connecting To: 143:0[r:0]" on 6.1).
subscribed_both() {
  _section=$(client_section "$device_name")
  echo "$_section" | grep -qE "Connecting To:.*[ ,]$1:0([^0-9]|\$)" &&
    echo "$_section" | grep -qE "Connected From:.*[ ,]$1:0([^0-9]|\$)"
}

# reads_from_device CLIENT: CLIENT's port 0 gets what the device's port sends.
reads_from_device() {
  client_section "$device_name" | grep -qE "Connecting To:.*[ ,]$1:0([^0-9]|\$)"
}

# bridge_capture_port CLIENT: the bridge's PipeWire port that carries what
# CLIENT's first readable sequencer port sends. PipeWire 0.3 names it
# "Midi-Bridge:CLIENT:(capture_0) PORT"; 1.x names it after the client and
# the rest of the port's name, "Midi-Bridge:CLIENT Port-0 (capture)" for
# Midi Through's "Midi Through Port-0".
bridge_capture_port() {
  pw-link -o 2>/dev/null | grep -m 1 -E "^Midi-Bridge:$1(:\\(capture_[0-9]+\\) .*|.* \\(capture\\))\$"
}

bridges_gone() { ! grep -qE '"(PipeWire-System|PipeWire-RT-Event|a2jmidid)"' /proc/asound/seq/clients; }

# has_received COUNT: the device has received COUNT messages at least.
has_received() {
  [ "$(grep -c '^raw' device.out 2>/dev/null)" -ge "$1" ]
}

# receive_resync WHAT: the device receives one more full resynchronisation
# (to level 12, ring on) and nothing more: the whole of what it received is
# the file `expected`, to which this adds one.
receive_resync() {
  expect_resync 12 1 >>expected
  _want=$(grep -c . expected)
  wait_until "$1: fewer than the $_want messages expected so far reached the device" has_received "$_want"
  # Two polls more: one resynchronisation, and nothing after it.
  sleep 1.2
  check_received device expected "$1: not one full resynchronisation more and nothing else"
}

device_gone() { ! device_listed; }

# replug WHAT: the device's USB port powered off until the device's client
# has gone, then on until it is back.
replug() {
  echo 1 >"$usb_port/disable" || fail "$1: cannot power off $usb_port"
  wait_until "$1: the device's client is still listed with its port powered off" device_gone
  echo 0 >"$usb_port/disable" || fail "$1: cannot power on $usb_port"
  wait_until "$1: the device did not come back on its port" device_listed
  device=$(client_id "$device_name" Kernel)
}

# check_drives_device WHAT: --status --json names the device's own client,
# and the panel's port is connected to it and, while they run, to the bridges
# alone, whose subscriptions these are: they subscribe to every readable port.
check_drives_device() {
  check_connected_status 12 "$1: --status --json"
  case $status in
  *'"device": "'"$device_name ($device:0)"'"'*) ;;
  *) fail "$1: --status --json does not name the kernel's client $device:0: $status" ;;
  esac
  _connections=$(client_section BrixMidi | sed -n 's/^ *Connecting To: //p' | tr -d ' ' | tr ',' '\n' |
    grep -vE "^($bridge|$a2j):0(\\[|\$)" | tr '\n' ' ')
  [ "$_connections" = "$device:0 " ] || fail "$1: the panel's port connects to \"$_connections\", not to $device:0 alone"
}

# check_not_delivered WHAT: nothing reached the decoy, nor PipeWire's bridge
# from the panel's port while it runs (pw-mididump prints what the bridge
# passes on from there): pw-mididump printed no more than the $dump_lines
# lines of the messages that showed it prints at all (none before it ends).
check_not_delivered() {
  [ ! -s decoy.out ] || fail "$1: the client Decoy, whose port is named \"$device_name\", received: $(head -n 3 decoy.out)"
  [ "$(grep -c . mididump.log)" -eq "$dump_lines" ] ||
    fail "$1: PipeWire's bridge passed on: $(sed -n "$((dump_lines + 1)),$((dump_lines + 3))p" mididump.log)"
}

dump_lines=0
write_settings 12 1
: >expected
# JACK's shared memory, which the guest's init does not mount; a2jmidid
# keeps its log under HOME.
mkdir -p /dev/shm
grep -q ' /dev/shm ' /proc/mounts || mount -t tmpfs shm /dev/shm || fail "cannot mount /dev/shm"
export HOME=$work
# WirePlumber's Bluetooth monitor wants logind and the system bus: off, in
# the form the installed WirePlumber reads. 0.4 (Debian 12) reads Lua files
# (its own configuration has bluetooth.lua.d), 0.5 (Debian 13) SPA-JSON in
# wireplumber.conf.d, where a profile's features can be disabled, and warns
# about any Lua file it finds.
if [ -d /usr/share/wireplumber/bluetooth.lua.d ]; then
  mkdir -p "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
  echo 'bluez_monitor.enabled = false' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/80-no-bluetooth.lua"
else
  mkdir -p "$XDG_CONFIG_HOME/wireplumber/wireplumber.conf.d"
  printf 'wireplumber.profiles = {\n  main = {\n    monitor.bluez = disabled\n    monitor.bluez-midi = disabled\n  }\n}\n' \
    >"$XDG_CONFIG_HOME/wireplumber/wireplumber.conf.d/80-no-bluetooth.conf"
fi

# The device first: a bridge started before would take the gadget's own raw
# MIDI device, which the reader holds from the bind on.
gadget_plug device
for _usb in /sys/bus/usb/devices/*; do
  [ "$(cat "$_usb/product" 2>/dev/null)" = "$device_name" ] && usb_port=$(readlink -f "$_usb/port")
done
[ -n "$usb_port" ] && [ -w "$usb_port/disable" ] || fail "no USB port of the device that can be powered off: $(ls /sys/bus/usb/devices)"
device=$(client_id "$device_name" Kernel)

# The session bus; dbus-daemon looks its user up.
if [ ! -e /etc/passwd ]; then
  echo "root:x:0:0:root:$HOME:/bin/sh" >/etc/passwd
  made_passwd=1
fi
dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --nofork --print-address=1 >dbus.log 2>&1 &
neighbours="$neighbours $!"
wait_for dbus.log '^unix:' $patience_ms || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"

pipewire >pipewire.log 2>&1 &
neighbours="$neighbours $!"
wait_until "PipeWire made no socket" test -S "$XDG_RUNTIME_DIR/pipewire-0"
wireplumber >wireplumber.log 2>&1 &
neighbours="$neighbours $!"
through_port() { bridge_capture_port "Midi Through"; }
wait_until "WirePlumber made no MIDI bridge with Midi Through's port" through_port
pw-mididump >mididump.log 2>&1 &
neighbours="$neighbours $!"
dump_port() { pw-link -i 2>/dev/null | grep -q '^midi-dump:input'; }
wait_until "pw-mididump made no input port" dump_port
pw-link "$(through_port)" midi-dump:input || fail "cannot link Midi Through's port to pw-mididump"
wait_until "PipeWire made no sequencer client PipeWire-RT-Event" \
  grep -q '"PipeWire-RT-Event"' /proc/asound/seq/clients
bridge=$(client_id PipeWire-RT-Event User)
wait_until "PipeWire's bridge (client $bridge) is not subscribed to the device" \
  subscribed_both "$bridge"

jackd --no-realtime -d dummy >jackd.log 2>&1 &
neighbours="$neighbours $!"
jack_wait -w -t 60 >/dev/null 2>&1 || fail "jackd did not start"
a2jmidid -e >a2jmidid.log 2>&1 &
neighbours="$neighbours $!"
wait_until "a2jmidid made no sequencer client" grep -q '"a2jmidid"' /proc/asound/seq/clients
a2j=$(client_id a2jmidid User)
wait_until "a2jmidid (client $a2j) is not subscribed to the device" \
  reads_from_device "$a2j"

# Destinations are named by their client: a port of this name is not the device.
seq_listener Decoy "$device_name" >decoy.out 2>decoy.err &
decoy_pid=$!
wait_for decoy.err '^seq_listener: Decoy at ' $patience_ms || fail "the decoy did not start"
echo "the device's port $device:0 beside PipeWire's bridge (client $bridge) and a2jmidid (client $a2j):"
client_section "$device_name" | grep -E 'Connect'

start_panel
receive_resync "at start beside the bridges"
check_drives_device "at start"
check_not_delivered "at start"
# The bridge's port for the panel's own, which the bridge subscribed to:
# from now on pw-mididump shows whatever the panel sends to the bridge.
panel_port() { bridge_capture_port BrixMidi; }
wait_until "PipeWire's bridge made no port for the panel's" panel_port
pw-link "$(panel_port)" midi-dump:input || fail "cannot link the bridge's port for the panel to pw-mididump"
echo "at start: one full resynchronisation, to the device's own client $device:0 alone"

replug "the replug beside the bridges"
wait_until "PipeWire's bridge did not subscribe to the device again after the replug" \
  subscribed_both "$bridge"
receive_resync "after the replug beside the bridges"
check_drives_device "after the replug"
check_not_delivered "after the replug"
echo "replugged beside the bridges (both subscribed to $device:0 again): one full resynchronisation"

[ -w /sys/power/pm_test ] || fail "this kernel has no suspend test mode (/sys/power/pm_test)"
echo core >/sys/power/pm_test || fail "cannot choose the suspend test mode core"
echo mem >/sys/power/state || fail "the suspend cycle failed"
receive_resync "after the suspend cycle beside the bridges"
subscribed_both "$bridge" || fail "PipeWire's bridge is no longer subscribed after the suspend cycle"
check_not_delivered "after the suspend cycle"
echo "a suspend cycle beside the bridges: one full resynchronisation"

# pw-mididump really prints what the bridge passes on, or the checks of it
# proved nothing: controller changes sent straight to Midi Through's port,
# which the bridge reads, one a try until one comes out of pw-mididump (one
# sent right after the bridge subscribed was lost once, on a busy host).
# Those are then the lines of its log that the later checks allow.
shows_through() {
  seq_flood outsider "Midi Through" 1 1000 1 2>through.err || fail "cannot send to Midi Through: $(cat through.err)"
  test -s mididump.log
}
wait_until "pw-mididump printed nothing of what was sent to Midi Through's port" shows_through
echo "pw-mididump prints what the bridge passes on: a controller change sent to Midi Through's port"

# The bridges stop: then only the panel's connection is left on the device's port.
end_neighbours
wait_until "the bridges' clients are still listed" bridges_gone
dump_lines=$(grep -c . mididump.log)
bridge="" a2j=""
echo "PipeWire, WirePlumber, pw-mididump, a2jmidid, jackd and the session bus stopped; the device's port: $(client_section "$device_name" | grep -E 'Connect' | tr -s ' ')"
replug "the replug after the bridges stopped"
receive_resync "after the replug once PipeWire had stopped"
check_drives_device "after PipeWire stopped"
check_not_delivered "after PipeWire stopped"
echo "replugged after PipeWire stopped: one full resynchronisation"

stop_panel_cleanly TERM
kill -TERM "$decoy_pid"
wait "$decoy_pid"
decoy_pid=""
check_not_delivered "at the end"
echo "the client Decoy with the port \"$device_name\" received nothing throughout, PipeWire's bridge nothing from the panel"
gadget_unplug || fail "the unplug did not finish"
[ -z "$made_passwd" ] || rm -f /etc/passwd
