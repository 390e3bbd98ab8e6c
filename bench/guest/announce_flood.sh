#!/bin/sh
# In the VM: each panel of BENCH_PANELS beside rifftap-emulator (--raw; with
# --accept-unconnected for a panel that sends without connecting: give it as
# NAME:accept), among each number of BENCH_CROWDS other destinations (default
# 0; seq_flood crowd), under 10 s of seq_flood's outsider (600 events per 100
# ms to each of the panel's ports, half of them forged port-exit
# announcements that name the device, half controller changes) and then of
# real port changes (400 ports made and deleted a second, 800
# announcements), BENCH_RUNS times (default 5); BENCH_FLOODS picks them
# (default "outsider storm"). With BENCH_DEVICE=missing there is no device,
# so that the panel looks for it at each wake. Counted: the
# resynchronisations of the device that stayed plugged in (a
# resynchronisation ends with one ring message) and the panel's CPU time
# over each flood (user and system, from /proc/PID/stat), as a share of one
# core. Each run goes to the console; the results are the median of the
# runs with the smallest and largest, of both figures.
. /tests/lib/bench_lib.sh
work=$(mktemp -d)
mkdir -p "$work/config"
export XDG_CONFIG_HOME="$work/config"
runs=${BENCH_RUNS:-5}
rings() { grep -cE '^raw B0 0C 0[23]$' "$1"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK 2>/dev/null || echo 100)
for crowd in ${BENCH_CROWDS:-0}; do
  crowd_pid=""
  if [ "$crowd" -gt 0 ]; then
    seq_flood crowd "$crowd" 100000 2>"$work/crowd.err" &
    crowd_pid=$!
    sleep 2
  fi
  for entry in ${BENCH_PANELS:-rifftap-panel}; do
    panel=${entry%%:*}
    options=""
    [ "$entry" = "$panel:accept" ] && options=--accept-unconnected
    : >"$work/$panel.out"
    emulator=""
    if [ "${BENCH_DEVICE:-plugged}" != missing ]; then
      rifftap-emulator --raw $options >"$work/$panel.out" 2>"$work/$panel.err" &
      emulator=$!
      sleep 1
    fi
    "$panel" >"$work/$panel.log" 2>&1 &
    pid=$!
    sleep 3
    for flood in outsider storm; do : >"$work/$flood.cpu"; : >"$work/$flood.resyncs"; done
    run=0
    while [ "$run" -lt "$runs" ]; do
      run=$((run + 1))
      for flood in "outsider:outsider BrixMidi 600 100" "storm:ports 400"; do
        case " ${BENCH_FLOODS:-outsider storm} " in *" ${flood%%:*} "*) ;; *) continue ;; esac
        before=$(rings "$work/$panel.out")
        cpu_before=$(cpu_ticks $pid)
        # shellcheck disable=SC2086  # the mode and its counts are words on purpose
        seq_flood ${flood#*:} 10 2>"$work/flood.err" || { cat "$work/flood.err"; exit 1; }
        cpu_after=$(cpu_ticks $pid)
        sleep 1
        after=$(rings "$work/$panel.out")
        share=$(awk -v a="$cpu_before" -v b="$cpu_after" -v hz="$hz" 'BEGIN { printf "%.1f", (b - a) * 100 / (10 * hz) }')
        echo "$share" >>"$work/${flood%%:*}.cpu"
        echo "$((after - before))" >>"$work/${flood%%:*}.resyncs"
        echo "$panel: $crowd destinations: ${flood%%:*} flood: $((after - before)) resynchronisations in 10 s," \
          "$share % of a core (before it: $before; $(tail -n 1 "$work/flood.err"))"
      done
    done
    for flood in ${BENCH_FLOODS:-outsider storm}; do
      bench_result "$panel: $crowd destinations: $flood flood: $(bench_spread %.1f '% of a core' <"$work/$flood.cpu")," \
        "$(bench_spread %.0f 'resynchronisations in 10 s' <"$work/$flood.resyncs")"
    done
    kill -TERM $pid
    wait $pid
    if [ -n "$emulator" ]; then
      kill -TERM $emulator
      wait $emulator
    fi
  done
  if [ -n "$crowd_pid" ]; then
    kill -TERM "$crowd_pid"
    wait "$crowd_pid" || true  # ended by the signal
  fi
done
