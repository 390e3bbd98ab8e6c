#!/bin/sh
# The command line and the device on the kernel's USB-MIDI driver. With no
# panel running, --mix 5 saves the level and gives the device exactly the
# full resynchronisation to it. With a panel running, --mix +1 gives the
# device exactly one step up and the panel's slider shows it (the panel's
# own --status). Prints, without judging them, the times from the start of
# `rifftap-panel --mix +1` to the device's message (median and worst of 20),
# the command's own run time, and the panel's, from its start to the
# device's first message. What reaches the device is read on the gadget's
# side of the USB.
work=/tmp/usb_control
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh
export GADGET_MIDI_READER_TIMES=1
runs=20

# reads NAME: the reads of the plug NAME that completed a message so far.
reads() {
  grep -c '^gadget_midi_reader: at ' "$1.err"
}

# read_at NAME N: the time of the Nth of them (ms on CLOCK_MONOTONIC).
read_at() {
  sed -n 's/^gadget_midi_reader: at \([0-9.]*\) ms$/\1/p' "$1.err" | sed -n "$2p"
}

# --- no panel, no display
write_settings 12 1
gadget_plug offline
env -u DISPLAY -u WAYLAND_DISPLAY rifftap-panel --mix 5 >offline.log 2>&1 ||
  { cat offline.log; fail "--mix 5 with no panel did not exit 0"; }
expect_resync 5 1 >expected
if ! wait_for_resync offline 5 1 $patience_ms; then
  check_received offline expected "--mix 5 with no panel"
  fail "--mix 5 with no panel: no full resynchronisation within $((patience_ms / 1000)) s"
fi
sleep 0.5
check_received offline expected "--mix 5 with no panel"
[ "$(setting mix)" = 5 ] && [ "$(setting ring)" = 1 ] || { cat "$conf"; fail "--mix 5 with no panel did not save mix=5 ring=1"; }
gadget_unplug || fail "offline: the unplug did not finish"
echo "no panel: --mix 5 saved mix=5 and gave the device the full resynchronisation to 5"

# --- a running panel
gadget_plug with_panel
launched=$(monotonic_ms)
start_panel
if ! wait_for_resync with_panel 5 1 $patience_ms; then
  check_received with_panel expected "the panel: no full resynchronisation"
  fail "the panel: no full resynchronisation within 60 s"
fi
panel_first=$(read_at with_panel 1)
sleep 1.2
echo 'raw B0 0C 01' >>expected
before=$(reads with_panel)
rifftap-panel --mix +1 >plus.log 2>&1 || { cat plus.log; fail "--mix +1 with a panel did not exit 0"; }

_deadline=$(($(now_ms) + patience_ms))
until [ "$(reads with_panel)" -gt "$before" ]; do
  [ "$(now_ms)" -lt "$_deadline" ] || fail "--mix +1 with a panel: nothing reached the device within $((patience_ms / 1000)) s"
  sleep 0.02
done
sleep 0.5
check_received with_panel expected "--mix +1 with a panel"
status=$(rifftap-panel --status --json)
case $status in
  '{"connected": true, "device": "'"$device_name"' ('*'"mix": 6, "ring": true, "state": "connected", "holder": null}') ;;
  *) fail "--status --json after --mix +1: $status" ;;
esac
echo "a running panel: --mix +1 gave the device one step up; the panel reports $status"

# --- the times, each run one step up (6 to 26)
: >times
i=0
while [ $i -lt $runs ]; do
  before=$(reads with_panel)
  started=$(monotonic_ms)
  rifftap-panel --mix +1 >/dev/null 2>plus.log || { cat plus.log; fail "run $i: --mix +1 did not exit 0"; }
  ended=$(monotonic_ms)
  _deadline=$(($(now_ms) + patience_ms))
  until [ "$(reads with_panel)" -gt "$before" ]; do
    [ "$(now_ms)" -lt "$_deadline" ] || fail "run $i: nothing reached the device within $((patience_ms / 1000)) s"
    sleep 0.01
  done
  echo "$(read_at with_panel $((before + 1))) $started $ended" >>times
  i=$((i + 1))
done
i=0
while [ $i -lt $runs ]; do echo 'raw B0 0C 01' >>expected; i=$((i + 1)); done
sleep 0.5
check_received with_panel expected "$runs runs of --mix +1"
stop_panel TERM
[ "$(setting mix)" = 26 ] || { cat "$conf"; fail "the panel did not keep mix=26"; }
gadget_unplug || fail "with_panel: the unplug did not finish"
awk -v first="$panel_first" -v launched="$launched" '
  { latency[NR] = $1 - $2; run[NR] = $3 - $2 }
  function sort(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
  }
  END {
    n = NR; sort(latency, n); sort(run, n)
    printf "--mix +1 to the device (%d runs): median %.1f ms, worst %.1f ms\n", n, (latency[n / 2] + latency[n / 2 + 1]) / 2, latency[n]
    printf "the command run: median %.1f ms, worst %.1f ms; the panel, from its start to the device'"'"'s first message: %.1f ms\n", (run[n / 2] + run[n / 2 + 1]) / 2, run[n], first - launched
  }' times
