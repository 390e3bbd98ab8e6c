#!/bin/sh
# In the VM: each panel of BENCH_PANELS beside rifftap-emulator (--raw; with
# --accept-unconnected for a panel that sends without connecting: give it as
# NAME:accept), under 10 s of seq_flood's outsider (600 events per 100 ms to
# each of the panel's ports, half of them forged port-exit announcements that
# name the device, half controller changes) and then of real port changes (400
# ports made and deleted a second, 800 announcements); the resynchronisations
# of the device that stayed plugged in are counted (a resynchronisation ends
# with one ring message).
work=/tmp/announce_flood
mkdir -p "$work/config"
export XDG_CONFIG_HOME="$work/config"
rings() { grep -cE '^raw B0 0C 0[23]$' "$1"; }
for entry in ${BENCH_PANELS:-rifftap-panel}; do
  panel=${entry%%:*}
  options=""
  [ "$entry" = "$panel:accept" ] && options=--accept-unconnected
  rifftap-emulator --raw $options >"$work/$panel.out" 2>"$work/$panel.err" &
  emulator=$!
  sleep 1
  "$panel" >"$work/$panel.log" 2>&1 &
  pid=$!
  sleep 3
  for flood in "outsider:outsider BrixMidi 600 100" "storm:ports 400"; do
    before=$(rings "$work/$panel.out")
    # shellcheck disable=SC2086  # the mode and its counts are words on purpose
    seq_flood ${flood#*:} 10 2>"$work/flood.err" || { cat "$work/flood.err"; exit 1; }
    sleep 1
    after=$(rings "$work/$panel.out")
    echo "$panel: ${flood%%:*} flood: $((after - before)) resynchronisations in 10 s (before it: $before;" \
      "$(tail -n 1 "$work/flood.err"))"
  done
  kill -TERM $pid
  wait $pid
  kill -TERM $emulator
  wait $emulator
done
