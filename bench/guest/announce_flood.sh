#!/bin/sh
# In the VM: each panel of BENCH_PANELS beside rifftap-emulator (--raw; with
# --accept-unconnected for a panel that sends without connecting: give it as
# NAME:accept), under 10 s of an outsider's fake announcements (300 events per
# 100 ms) and then of real port changes (40 ports made and deleted per 100 ms,
# 800 announcements a second); the resynchronisations of the device that
# stayed plugged in are counted (a resynchronisation ends with one ring
# message).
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
  for flood in "outsider 300" "storm 80"; do
    before=$(rings "$work/$panel.out")
    announce_flood $flood 10 >/dev/null || exit 1
    sleep 1
    after=$(rings "$work/$panel.out")
    echo "$panel: ${flood% *} flood: $((after - before)) resynchronisations in 10 s (before it: $before)"
  done
  kill -TERM $pid
  wait $pid
  kill -TERM $emulator
  wait $emulator
done
