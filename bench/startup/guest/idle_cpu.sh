#!/bin/sh
# In the VM: the idle CPU of the panel and of the bare program. Run once before
# the sound modules load (situation no-sequencer: the panel's polls find no
# sequencer, as on a machine without one) and once with the sequencer, the
# panel without its device (no-device: each poll scans the destinations) and
# with rifftap-emulator as the device (device: each poll reads its offline
# property). Prints one line per figure, read by idle_with_sequencer.sh:
#   IDLE <program> <situation> <cpu ns> <window ms>
export QT_QPA_PLATFORM=offscreen
ui=/share/rifftap-panel/rifftap-panel.ui
runs=${IDLE_RUNS:-3}
seconds=${IDLE_SECONDS:-10}

uptime_ms() { awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime; }

# idle NAME SITUATION COMMAND...: starts it, lets it settle, measures.
idle() {
  name=$1 situation=$2
  shift 2
  dir=/tmp/$name.$situation
  rm -rf "$dir"
  mkdir -p "$dir/config" "$dir/runtime"
  chmod 700 "$dir/runtime"
  XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime "$@" >"$dir/out" 2>&1 &
  pid=$!
  sleep 5
  kill -0 $pid 2>/dev/null || { echo "$name did not start:"; cat "$dir/out"; return 1; }
  before=$(process_cpu_time $pid)
  began=$(uptime_ms)
  sleep "$seconds"
  after=$(process_cpu_time $pid)
  ended=$(uptime_ms)
  echo "IDLE $name $situation $((after - before)) $((ended - began))"
  kill -TERM $pid
  wait $pid
  return 0
}

status=0
if [ ! -c /dev/snd/seq ]; then
  i=0
  while [ $i -lt "$runs" ]; do
    idle panel no-sequencer rifftap-panel || status=1
    idle bare no-sequencer bare_panel --no-designer-plugins "$ui" || status=1
    i=$((i + 1))
  done
  exit $status
fi

i=0
while [ $i -lt "$runs" ]; do
  idle panel no-device rifftap-panel || status=1
  idle bare no-device bare_panel --no-designer-plugins "$ui" || status=1
  i=$((i + 1))
done

. /tests/lib/emulator_lib.sh
launch_emulator /dev/null /tmp/emulator.log || { cat /tmp/emulator.log; exit 1; }
emulator=$emulator_pid
i=0
while [ $i -lt "$runs" ]; do
  idle panel device rifftap-panel || status=1
  i=$((i + 1))
done
kill $emulator
wait $emulator
exit $status
