#!/bin/sh
# The real panel (offscreen) and the device on the kernel's USB-MIDI driver
# across real suspend cycles (the kernel's suspend test mode: processes
# frozen, devices and the core suspended for about 5 s, then resumed), with
# no session manager or logind. With the device plugged in throughout, it
# gets the full resynchronisation again after each resume, and nothing more;
# unplugged just before a suspend and plugged back after it, it gets exactly
# one. The times from the resume to the first and the last message are
# printed, not judged: a busy host can slow the emulated machine down. RIFFTAP_RESUME_CYCLES sets the cycles with the device
# plugged in (2 by default); each prints its times from the resume to the
# first and the last message.
work=/tmp/usb_resume
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh

cycles=${RIFFTAP_RESUME_CYCLES:-2}
resync_lines=$((32 + 12 + 1))

[ -w /sys/power/pm_test ] || fail "this kernel has no suspend test mode (/sys/power/pm_test)"
grep -qw mem /sys/power/state || fail "this machine cannot suspend: /sys/power/state has $(cat /sys/power/state)"
echo "sleep states: $(cat /sys/power/state); mem is $(cat /sys/power/mem_sleep 2>/dev/null)"
echo core >/sys/power/pm_test || fail "cannot choose the suspend test mode core"

# suspend: one suspend cycle; sets resumed (ms) once it is over.
suspend() {
  echo mem >/sys/power/state || fail "the suspend cycle failed"
  resumed=$(now_ms)
}

# raw_count NAME: how many messages the plug NAME has received.
raw_count() {
  grep -c '^raw' "$1.out" 2>/dev/null
}

# wait_after_resume NAME BASE: waits until the plug NAME has BASE + one full
# resynchronisation, at most patience_ms after the resume; sets first_ms and last_ms
# to the times from the resume to the first and the last of its messages
# (to the 10 ms of the wait).
wait_after_resume() {
  first_ms="" last_ms=""
  _deadline=$((resumed + patience_ms))
  while :; do
    _count=$(raw_count "$1")
    _now=$(now_ms)
    [ -n "$first_ms" ] || [ "$_count" -le "$2" ] || first_ms=$((_now - resumed))
    if [ "$_count" -ge $(($2 + resync_lines)) ]; then
      last_ms=$((_now - resumed))
      return 0
    fi
    [ "$_now" -lt "$_deadline" ] || return 1
    sleep 0.01
  done
}

write_settings 12 1
expect_resync 12 1 >expected

gadget_plug plugged
start_panel
wait_for_resync plugged 12 1 $patience_ms || fail "no full resynchronisation after the window opened"
sleep 1.2
check_received plugged expected "the resynchronisation at start"
client_before=$(grep -E "$device_client" /proc/asound/seq/clients)

firsts="" lasts=""
cycle=1
while [ $cycle -le $cycles ]; do
  base=$(raw_count plugged)
  suspend
  if ! wait_after_resume plugged "$base"; then
    fail "cycle $cycle: $(($(raw_count plugged) - base)) of $resync_lines messages within $((patience_ms / 1000)) s of the resume"
  fi
  # Two more polls: one resynchronisation per resume.
  sleep 1.2
  expect_resync 12 1 >>expected
  check_received plugged expected "cycle $cycle: the resynchronisation after the resume"
  echo "resume $cycle with the device plugged in: first message $first_ms ms, last $last_ms ms after the resume"
  firsts="$firsts $first_ms" lasts="$lasts $last_ms"
  cycle=$((cycle + 1))
done
[ "$(grep -E "$device_client" /proc/asound/seq/clients)" = "$client_before" ] ||
  fail "the device's sequencer client changed over the suspend cycles: it was not the same port throughout"
echo "resume to first message (ms):$firsts"
echo "resume to last message (ms):$lasts"

# Unplugged just before the suspend, plugged back after the resume: the
# panel sees the port go and come back around the sleep, and brings the
# device into line once.
gadget_unplug || fail "the unplug before the suspend did not finish"
suspend
gadget_plug replugged
wait_for_resync replugged 12 1 $patience_ms || fail "no full resynchronisation after the replug that followed the resume"
sleep 1.2
expect_resync 12 1 >expected_once
check_received replugged expected_once "the replug after the resume"
echo "unplugged across a suspend and plugged back: one full resynchronisation, $resync_ms ms after the port appeared"

gadget_unplug || fail "the last unplug did not finish"
stop_panel TERM
[ "$panel_status" = 0 ] || fail "the panel exited $panel_status after SIGTERM"
