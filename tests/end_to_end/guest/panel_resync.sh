#!/bin/sh
# The real panel (offscreen) against rifftap-emulator: the resynchronisation
# from the saved values when the window opens with the device there, again
# within a second when the device is unplugged and plugged back (after more
# than one poll, and inside one poll interval at the same address), and the
# values saved at SIGTERM.
work=/tmp/panel_resync
. /tests/lib/panel_lib.sh

write_settings 12 1
expect_resync 12 1 >expected

# The device is there when the window opens.
start_emulator at_start
start_panel
if ! wait_for_resync at_start 12 1 60000; then
  check_received at_start expected "no full resynchronisation after the window opened"
  fail "no full resynchronisation after the window opened"
fi
# Two more polls: a device that stays is not synchronised again.
sleep 1.2
check_received at_start expected "the resynchronisation at start"
check_state at_start 12 1
echo "window opened with the device: level 12 ring on from the saved values"

# resync_after_replug NAME: the emulator NAME, just started, receives the full
# resynchronisation within a second, and nothing more in the next two polls.
resync_after_replug() {
  if ! wait_for_resync "$1" 12 1 1000; then
    wait_for_resync "$1" 12 1 10000 && fail "$1: full resynchronisation after $resync_ms ms, more than a second"
    check_received "$1" expected "$1: no full resynchronisation within 10 s"
    fail "$1: no full resynchronisation within 10 s"
  fi
  sleep 1.2
  check_received "$1" expected "$1: the resynchronisation after the replug"
  check_state "$1" 12 1
}

# Unplugged for two polls, then back.
stop_emulator
sleep 1.1
start_emulator after_gap
resync_after_replug after_gap
echo "replugged after 1.1 s: full resynchronisation $resync_ms ms after its port appeared"

# Unplugged and back inside one poll interval: the client number is reused,
# so only the old destination going offline tells the panel. Each attempt
# must resynchronise; one that took 0.5 s or more to come back (a busy host)
# is tried again, up to three times.
attempt=1
while :; do
  old_address=$emulator_address
  unplugged=$(now_ms)
  stop_emulator
  start_emulator inside_poll_$attempt
  back_ms=$(($(now_ms) - unplugged))
  [ "$emulator_address" = "$old_address" ] ||
    fail "the emulator came back at $emulator_address, not at $old_address: the reused address is not exercised"
  resync_after_replug inside_poll_$attempt
  echo "replugged at $emulator_address after $back_ms ms: full resynchronisation $resync_ms ms after its port appeared"
  [ "$back_ms" -ge 500 ] || break
  [ $attempt -lt 3 ] || fail "the emulator never came back inside one poll interval (0.5 s)"
  attempt=$((attempt + 1))
done

# SIGTERM closes the window as the user would: the values and the position are saved.
stop_panel TERM
[ "$panel_status" = 0 ] || { cat panel.log; fail "the panel exited $panel_status after SIGTERM"; }
[ "$(setting mix)" = 12 ] && [ "$(setting ring)" = 1 ] || { cat "$conf"; fail "SIGTERM did not keep mix=12 ring=1"; }
is_integer "$(setting x)" && is_integer "$(setting y)" || { cat "$conf"; fail "SIGTERM did not save the window position"; }
echo "SIGTERM: exit 0, saved mix=12 ring=1 x=$(setting x) y=$(setting y)"
stop_emulator
