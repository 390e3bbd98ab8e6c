#!/bin/sh
# In the VM, for each program of BENCH_PROGRAMS (default discovery_ticks;
# another build of it, such as an older one, under another name is measured
# side by side), the panel's poll while the device is missing, in its window
# on Qt's event loop:
#  - its own ticks, 0.5 s apart, BENCH_IDLE_TICKS of them (default 20: 10 s),
#    among each of BENCH_IDLE_DESTINATIONS other destinations (default
#    "0 500 2000");
#  - ticks with an announcement (an outsider's port starts and ends every 50
#    ms, BENCH_ANNOUNCEMENTS times, default 200), among each of
#    BENCH_ANNOUNCE_DESTINATIONS (default "0 500 2000").
# CPU per tick: each of BENCH_RUNS runs (default 5) gives one; the result is
# their median with the smallest and largest. System calls per tick: those of
# a run with the ticks less those of one without, over the ticks (strace -c,
# one run each), less the harness's (the same difference for the outsider
# alone, with no window).
. /tests/lib/bench_lib.sh
runs=${BENCH_RUNS:-5}
programs=${BENCH_PROGRAMS:-discovery_ticks}
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
# calls PROGRAM ARGS...: its system calls, and its printed tick count after a
# space (0 when it printed none). The VM's clock source (hpet under
# emulation) makes every clock read a system call, which the vDSO answers
# without one on a real machine (tsc, kvm-clock): clock_gettime is left out.
calls() {
  strace -f -c -o "$work/strace.txt" "$@" >"$work/out.txt" || return 1
  awk -v ticks="$(sed -n 's/^\([0-9]*\) ticks.*/\1/p' "$work/out.txt")" \
    '$NF == "total" { total = $4 } $NF == "clock_gettime" { clocks = $4 }
    END { print total - clocks, ticks + 0 }' "$work/strace.txt"
}
# measure LABEL TICKS DESTINATIONS [announce]
measure() {
  label=$1 n=$2 destinations=$3 mode=${4:-}
  for program in $programs; do
    # shellcheck disable=SC2046,SC2086  # the figures and the mode are words on purpose
    set -- $(calls "$program" "$destinations" 0 $mode syscalls) $(calls "$program" "$destinations" "$n" $mode syscalls)
    [ $# -eq 4 ] || exit 1
    base=$1 with=$3 ticked=$4
    harness=0
    if [ -n "$mode" ]; then
      # shellcheck disable=SC2046  # the figures are words on purpose
      set -- $(calls "$program" "$destinations" 0 announce alone) $(calls "$program" "$destinations" "$n" announce alone)
      [ $# -eq 4 ] || exit 1
      harness=$(($3 - $1))
    fi
    : >"$work/cpu.txt"
    run=0
    while [ "$run" -lt "$runs" ]; do
      # shellcheck disable=SC2086  # the mode is a word on purpose
      "$program" "$destinations" "$n" $mode >"$work/out.txt" || exit 1
      cat "$work/out.txt"
      sed -n 's/.*: \(-*[0-9.]*\) us CPU per tick/\1/p' "$work/out.txt" >>"$work/cpu.txt"
      run=$((run + 1))
    done
    bench_result "$program: $destinations destinations, $label: $(bench_spread %.1f 'us CPU per tick' <"$work/cpu.txt")," \
      "$(awk -v w="$with" -v b="$base" -v h="$harness" -v t="$ticked" 'BEGIN { printf "%.2f", (w - b - h) / t }')" \
      "system calls per tick ($ticked ticks)"
  done
}
for destinations in ${BENCH_IDLE_DESTINATIONS:-0 500 2000}; do
  measure idle "${BENCH_IDLE_TICKS:-20}" "$destinations"
done
for destinations in ${BENCH_ANNOUNCE_DESTINATIONS:-0 500 2000}; do
  measure announcing "${BENCH_ANNOUNCEMENTS:-200}" "$destinations" announce
done
