#!/bin/sh
# In the VM: the panel (offscreen) running, a stand-in device plugged 20 times
# (BENCH_PLUGS); the time from its port appearing to the first and the last
# message of each resynchronisation. For each panel of BENCH_PANELS (default
# rifftap-panel; another build under another name is measured in turn).
work=/tmp/plug_latency
mkdir -p "$work/config"
# No saved values: level 0, ring on, so 32 + 0 + 1 messages per resynchronisation.
export XDG_CONFIG_HOME="$work/config"
status=0
for panel in ${BENCH_PANELS:-rifftap-panel}; do
  "$panel" >"$work/$panel.log" 2>&1 &
  pid=$!
  sleep 3  # the window is open and polling
  printf '%s: ' "$panel"
  plug_latency "${BENCH_PLUGS:-20}" 33 | tail -n 1 || { status=1; cat "$work/$panel.log"; }
  kill -TERM $pid
  wait $pid
done
exit $status
