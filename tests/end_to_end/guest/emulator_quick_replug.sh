#!/bin/sh
# The real panel (offscreen) against rifftap-emulator unplugged and plugged
# back inside one poll interval: its client number is reused, so only the old
# destination going offline tells the panel, and the emulator comes back
# faster than the USB gadget can (about 0.45 s). Each replug must receive the
# full resynchronisation within a second and nothing more in the next two
# polls; one that took 0.5 s or more to come back (a busy host) is tried
# again, up to three times.
work=/tmp/emulator_quick_replug
. /tests/lib/panel_lib.sh

write_settings 12 1
expect_resync 12 1 >expected

start_emulator at_start
start_panel
if ! wait_for_resync at_start 12 1 60000; then
  check_received at_start expected "no full resynchronisation after the window opened"
  fail "no full resynchronisation after the window opened"
fi
check_received at_start expected "the resynchronisation at start"

attempt=1
while :; do
  old_address=$emulator_address
  unplugged=$(now_ms)
  stop_emulator
  start_emulator inside_poll_$attempt
  back_ms=$(($(now_ms) - unplugged))
  [ "$emulator_address" = "$old_address" ] ||
    fail "the emulator came back at $emulator_address, not at $old_address: the reused address is not exercised"
  name=inside_poll_$attempt
  if ! wait_for_resync $name 12 1 1000; then
    wait_for_resync $name 12 1 10000 && fail "$name: full resynchronisation after $resync_ms ms, more than a second"
    check_received $name expected "$name: no full resynchronisation within 10 s"
    fail "$name: no full resynchronisation within 10 s"
  fi
  sleep 1.2
  check_received $name expected "$name: the resynchronisation after the replug"
  check_state $name 12 1
  echo "replugged at $emulator_address after $back_ms ms: full resynchronisation $resync_ms ms after its port appeared"
  [ "$back_ms" -ge 500 ] || break
  [ $attempt -lt 3 ] || fail "the emulator never came back inside one poll interval (0.5 s)"
  attempt=$((attempt + 1))
done
stop_panel TERM
[ "$panel_status" = 0 ] || { cat panel.log; fail "the panel exited $panel_status after SIGTERM"; }
stop_emulator
