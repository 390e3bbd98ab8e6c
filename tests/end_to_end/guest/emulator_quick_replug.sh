#!/bin/sh
# The real panel (offscreen) against rifftap-emulator unplugged and plugged
# back in one step (SIGUSR1: its port is deleted and made again at the same
# address at once), always inside one poll interval, which the USB gadget
# (about 0.45 s from the bind to its port) cannot do: no count can see the
# device missing, so only the sequencer's announcements tell the panel that
# the destination is new. Each of two replugs must receive the full
# resynchronisation and nothing more in the next two polls, and the plug
# before it nothing more once it was replugged. The time it took is printed,
# not checked (bench/ measures it): a busy host makes it longer.
work=/tmp/emulator_quick_replug
. /tests/lib/panel_lib.sh

write_settings 12 1
expect_resync 12 1 >expected

start_emulator device
start_panel
receive_one_resync device 12 1 "after the window opened"

for replug in 1 2; do
  old_address=$emulator_address
  replug_emulator device
  [ "$emulator_address" = "$old_address" ] ||
    fail "the emulator came back at $emulator_address, not at $old_address: the reused address is not exercised"
  name="replug $replug"
  receive_one_resync device 12 1 "$name"
  check_received device expected "$name: the plug before it" 1
  check_state device 12 1
  echo "$name at $emulator_address, in one step: full resynchronisation $resync_ms ms after its port came back"
done
stop_panel_cleanly TERM
stop_emulator
