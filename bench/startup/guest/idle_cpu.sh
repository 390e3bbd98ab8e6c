#!/bin/sh
# In the VM: the idle CPU and the wake-ups of the panel and of the bare
# program. Run once before the sound modules load (situation no-sequencer: the
# panel's polls find no sequencer, as on a machine without one) and once with
# the sequencer, the panel without its device (no-device) and with
# rifftap-emulator as the device (device). When /opt/before/bin/rifftap-panel
# exists (another build of the panel, with its own share/ folder beside it),
# it is measured as "before" in each run, just after "panel".
# Prints one line per figure, read by idle_with_sequencer.sh:
#   IDLE <program> <situation> <cpu ns> <window ms> <wake-ups> <run>
# wake-ups: voluntary context switches of all its threads over the window
# (each time a thread blocked; a thread that waits in poll and is woken counts
# once per wake-up). Then, with strace present, one system call count per
# panel and situation over IDLE_SECONDS:
#   STRACE <program> <situation> <strace -c line>
export QT_QPA_PLATFORM=offscreen
ui=/share/rifftap-panel/rifftap-panel.ui
runs=${IDLE_RUNS:-3}
seconds=${IDLE_SECONDS:-10}
before=/opt/before/bin/rifftap-panel

uptime_ms() { awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime; }

# voluntary_switches PID: summed over the threads alive now.
voluntary_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '$1 == "voluntary_ctxt_switches:" { n += $2 } END { print n + 0 }'
}

# launch NAME SITUATION COMMAND...: starts it and lets it settle; sets pid.
launch() {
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
}

# stop: ends it; the bare program dies of the signal, the panel exits 0.
stop() {
  kill -TERM $pid
  wait $pid || true
}

# idle RUN NAME SITUATION COMMAND...: starts it, lets it settle, measures.
idle() {
  run=$1
  shift
  launch "$@" || return 1
  cpu_before=$(process_cpu_time $pid)
  switches_before=$(voluntary_switches $pid)
  began=$(uptime_ms)
  sleep "$seconds"
  cpu_after=$(process_cpu_time $pid)
  switches_after=$(voluntary_switches $pid)
  ended=$(uptime_ms)
  echo "IDLE $name $situation $((cpu_after - cpu_before)) $((ended - began))" \
    "$((switches_after - switches_before)) $run"
  stop
}

# count_calls NAME SITUATION COMMAND...: strace -c -f over every thread for
# IDLE_SECONDS, after the settling time.
count_calls() {
  command -v strace >/dev/null || return 0
  launch "$@" || return 1
  tids=""
  for task in "/proc/$pid/task/"*; do tids="$tids -p ${task##*/}"; done
  # shellcheck disable=SC2086 # one -p per thread
  strace -c -f -o "$dir/strace" $tids 2>/dev/null &
  tracer=$!
  sleep "$seconds"
  kill -INT $tracer
  wait $tracer
  sed "s/^/STRACE $name $situation /" "$dir/strace"
  stop
}

# all RUN SITUATION [bare]: the panels and, with "bare", the bare program.
all() {
  idle "$1" panel "$2" rifftap-panel || status=1
  if [ -x $before ]; then idle "$1" before "$2" $before || status=1; fi
  if [ "$3" = bare ]; then idle "$1" bare "$2" bare_panel --no-designer-plugins "$ui" || status=1; fi
}

calls() {
  count_calls panel "$1" rifftap-panel || status=1
  if [ -x $before ]; then count_calls before "$1" $before || status=1; fi
}

status=0
if [ ! -c /dev/snd/seq ]; then
  i=0
  while [ $i -lt "$runs" ]; do
    all $i no-sequencer bare
    i=$((i + 1))
  done
  calls no-sequencer
  exit $status
fi

i=0
while [ $i -lt "$runs" ]; do
  all $i no-device bare
  i=$((i + 1))
done
calls no-device

. /tests/lib/emulator_lib.sh
launch_emulator /dev/null /tmp/emulator.log || { cat /tmp/emulator.log; exit 1; }
emulator=$emulator_pid
i=0
while [ $i -lt "$runs" ]; do
  all $i device
  i=$((i + 1))
done
calls device
kill $emulator
wait $emulator
exit $status
