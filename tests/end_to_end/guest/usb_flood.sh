#!/bin/sh
# The real panel (offscreen) and the device on the kernel's USB-MIDI driver
# while other clients flood the sequencer for RIFFTAP_FLOOD_SECONDS each
# (3 by default):
# - an outsider sends 300 events every 100 ms straight to the panel's ports,
#   controller changes and forged port-exit announcements that name the
#   device: the device, plugged in throughout, is not resynchronised;
# - a client makes real port start and exit announcements, 400 a second,
#   while the device is unplugged and plugged back once, halfway: exactly one
#   resynchronisation, the replug's.
# Prints the resynchronisations counted.
work=/tmp/usb_flood
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh

seconds=${RIFFTAP_FLOOD_SECONDS:-3}
write_settings 12 1
expect_resync 12 1 >expected

# resyncs NAME: the resynchronisations the plug NAME received: each starts
# with the first of a run of level steps down, and only they step it down.
resyncs() {
  awk '$0 == "raw B0 0C 00" { if (!down) n++; down = 1; next } { down = 0 } END { print n + 0 }' "$1.out"
}

# wait_after_flood: two polls more, so that a resynchronisation the flood
# caused has arrived.
wait_after_flood() {
  sleep 1.2
  panel_alive || { cat panel.log; fail "the panel exited during the flood"; }
}

gadget_plug steady
start_panel
wait_for_resync steady 12 1 $patience_ms || fail "no full resynchronisation after the window opened"

seq_flood outsider BrixMidi 300 100 "$seconds" 2>outsider.err || fail "the outsider's flood failed: $(cat outsider.err)"
wait_after_flood
outsider=$(($(resyncs steady) - 1))
echo "outsider flood: $outsider resynchronisations in $seconds s of the device plugged in ($(tail -n 1 outsider.err))"

seq_flood ports 200 "$seconds" 2>storm.err &
storm_pid=$!
wait_for storm.err '^seq_flood: started' $patience_ms || fail "the port storm did not start: $(cat storm.err)"
sleep "$((seconds / 2)).$((seconds % 2 * 5))"
gadget_unplug || fail "the unplug during the port storm did not finish"
before_replug=$(($(resyncs steady) - 1 - outsider))
gadget_plug replug
wait_for_resync replug 12 1 $patience_ms || {
  check_received replug expected "no full resynchronisation after the replug during the port storm"
  fail "no full resynchronisation after the replug during the port storm"
}
wait "$storm_pid" || fail "the port storm failed: $(cat storm.err)"
wait_after_flood
gadget_unplug || fail "the unplug after the port storm did not finish"
after_replug=$(resyncs replug)
echo "port storm: $((before_replug + after_replug)) resynchronisations in $seconds s with 1 real replug" \
  "($before_replug before it, $after_replug after it; $(tail -n 1 storm.err))"

stop_panel_cleanly TERM
[ "$outsider" = 0 ] || fail "the outsider's flood resynchronised a device that stayed plugged in $outsider times"
[ "$before_replug" = 0 ] || fail "the port storm resynchronised a device that stayed plugged in $before_replug times"
check_received replug expected "the replug during the port storm"
