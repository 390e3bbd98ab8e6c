#!/bin/sh
# The real panel (offscreen) and the device on the kernel's USB-MIDI driver:
# the resynchronisation from the saved values when the window opens with the
# device plugged in, again once the device's port comes back after it was
# unplugged for 1.5 s and for 0.2 s, and the values saved at SIGTERM. What
# reaches the device is read on the gadget's side of the USB. The times are
# printed, not checked (bench/ measures them): a busy host makes them longer.
work=/tmp/usb_resync
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh

write_settings 12 1
expect_resync 12 1 >expected

# The device is there when the window opens; as it stays, it is not
# synchronised again.
gadget_plug at_start
start_panel
receive_one_resync at_start 12 1 "after the window opened"
gadget_unplug || fail "at_start: the unplug did not finish"
reader_times at_start
echo "window opened with the device: level 12 ring on from the saved values (first message $first_ms ms, last $last_ms ms after the bind)"

# replug NAME SECONDS: unplugged for SECONDS, then plugged back; the full
# resynchronisation arrives, and nothing more in the next two polls.
replug() {
  sleep "$2"
  gadget_plug "$1"
  receive_one_resync "$1" 12 1 "$1"
  gadget_unplug || fail "$1: the unplug did not finish"
  reader_times "$1"
  echo "replugged after $2 s: full resynchronisation $resync_ms ms after the port appeared" \
    "(first message $first_ms ms, last $last_ms ms after the bind)"
}
replug after_gap 1.5
replug quick 0.2

# SIGTERM closes the window as the user would: the values and the position
# are saved, and nothing is sent.
gadget_plug at_exit
wait_for_resync at_exit 12 1 $patience_ms || fail "at_exit: no full resynchronisation"
stop_panel_cleanly TERM
[ "$(setting mix)" = 12 ] && [ "$(setting ring)" = 1 ] || { cat "$conf"; fail "SIGTERM did not keep mix=12 ring=1"; }
is_integer "$(setting x)" && is_integer "$(setting y)" || { cat "$conf"; fail "SIGTERM did not save the window position"; }
gadget_unplug || fail "at_exit: the unplug did not finish"
check_received at_exit expected "the messages around SIGTERM"
echo "SIGTERM: exit 0, saved mix=12 ring=1 x=$(setting x) y=$(setting y)"
