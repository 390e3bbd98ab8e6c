#!/bin/sh
# The real panel with no display at all (no QT_QPA_PLATFORM, no DISPLAY, no
# WAYLAND_DISPLAY: it runs on Qt's minimal platform and never shows its
# window) and the device on the kernel's USB-MIDI driver: the full
# resynchronisation from the saved values at start, after a suspend cycle (the
# kernel's suspend test mode, as in usb_resume.sh) and after an unplug and
# replug; --mix and --status reach it over the socket, and --quit ends it with
# exit status 0 and the values saved. What reaches the device is read on the
# gadget's side of the USB.
work=/tmp/usb_displayless
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

[ -w /sys/power/pm_test ] || fail "this kernel has no suspend test mode (/sys/power/pm_test)"
echo core >/sys/power/pm_test || fail "cannot choose the suspend test mode core"

# raw_count NAME: how many messages the plug NAME has received.
raw_count() {
  grep -c '^raw' "$1.out" 2>/dev/null
}

# wait_for_count NAME COUNT WHAT: until the plug NAME has received COUNT
# messages; fails with WHAT after patience_ms.
wait_for_count() {
  _deadline=$(($(now_ms) + patience_ms))
  until [ "$(raw_count "$1")" -ge "$2" ]; do
    [ "$(now_ms)" -lt "$_deadline" ] || fail "$3: $(raw_count "$1") of $2 messages within $((patience_ms / 1000)) s"
    sleep 0.02
  done
}

write_settings 12 1
expect_resync 12 1 >expected
gadget_plug plugged
start_panel --hidden
grep -q 'platforms/libqminimal\.so' "/proc/$panel_pid/maps" || fail "the panel does not run on Qt's minimal platform"
wait_for_count plugged 45 "the resynchronisation at start"
# Two more polls: a device that stays is not synchronised again.
sleep 1.2
check_received plugged expected "the resynchronisation at start"
echo "no display: the full resynchronisation to level 12 ring on at start"

# --mix and --status, over the one-panel socket.
rifftap-panel --mix +1 >plus.log 2>&1 || { cat plus.log; fail "--mix +1 did not exit 0"; }
echo 'raw B0 0C 01' >>expected
wait_for_count plugged 46 "--mix +1"
sleep 0.5
check_received plugged expected "--mix +1"
status=$(rifftap-panel --status --json)
case $status in
  '{"connected": true, "device": "'"$device_name"' ('*'"mix": 13, "ring": true, "state": "connected", "holder": null}') ;;
  *) fail "--status --json after --mix +1: $status" ;;
esac
echo "no display: --mix +1 gave the device one step up; --status --json: $status"

# A suspend cycle with the device plugged in.
echo mem >/sys/power/state || fail "the suspend cycle failed"
expect_resync 13 1 >>expected
wait_for_count plugged $((46 + 46)) "the resynchronisation after the resume"
sleep 1.2
check_received plugged expected "the resynchronisation after the resume"
echo "no display: the full resynchronisation after a suspend cycle"

# Unplugged and plugged back.
gadget_unplug || fail "the unplug did not finish"
sleep 0.5
gadget_plug replugged
expect_resync 13 1 >expected_replug
wait_for_resync replugged 13 1 $patience_ms || fail "no full resynchronisation after the replug"
sleep 1.2
check_received replugged expected_replug "the resynchronisation after the replug"
echo "no display: the full resynchronisation $resync_ms ms after the port came back"

# --quit: saved, exit status 0, nothing more sent.
rifftap-panel --quit >quit.log 2>&1 || { cat quit.log; fail "--quit did not exit 0"; }
_deadline=$(($(now_ms) + patience_ms))
while panel_alive; do
  [ "$(now_ms)" -lt "$_deadline" ] || fail "the panel still runs $((patience_ms / 1000)) s after --quit"
  sleep 0.05
done
wait "$panel_pid"
panel_status=$?
panel_pid=""
[ "$panel_status" = 0 ] || fail "the panel exited $panel_status after --quit"
[ "$(setting mix)" = 13 ] && [ "$(setting ring)" = 1 ] || { cat "$conf"; fail "--quit did not keep mix=13 ring=1"; }
gadget_unplug || fail "the last unplug did not finish"
check_received replugged expected_replug "the messages around --quit"
echo "no display: --quit, exit 0, saved mix=13 ring=1"
