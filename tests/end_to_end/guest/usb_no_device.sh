#!/bin/sh
# The real panel (offscreen) started without the device: it keeps running
# and polling, resynchronises the device on the kernel's USB-MIDI driver
# when it is plugged in, and SIGINT saves the values like SIGTERM.
work=/tmp/usb_no_device
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh

write_settings 5 0
expect_resync 5 0 >expected

start_panel
sleep 1.2
panel_alive || { cat panel.log; fail "the panel exited without the device"; }

gadget_plug late
receive_one_resync late 5 0 "after the device appeared"
echo "device plugged in after the window opened: level 5 ring off $resync_ms ms after its port appeared"

stop_panel_cleanly INT
[ "$(setting mix)" = 5 ] && [ "$(setting ring)" = 0 ] && is_integer "$(setting x)" && is_integer "$(setting y)" ||
  { cat "$conf"; fail "SIGINT did not save mix=5 ring=0 and the position"; }
echo "SIGINT: exit 0, saved mix=5 ring=0 x=$(setting x) y=$(setting y)"
gadget_unplug || fail "the unplug did not finish"
check_received late expected "the messages around SIGINT"
