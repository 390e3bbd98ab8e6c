#!/bin/sh
# In the VM, for each program of BENCH_PROGRAMS (default discovery_ticks;
# another build of it, such as an older one, under another name is measured
# side by side), the panel's poll while the device is missing:
#  - idle ticks among 0, 10, 100 and 500 other destinations;
#  - ticks with an announcement (an outsider's port starts and ends before
#    each) among 0, 500 and 2000;
#  - 20 ticks 0.5 s apart (10 s, as the panel's timer spaces them) among 500.
# System calls per tick are those of BENCH_TICKS ticks less those of none,
# over BENCH_TICKS, less the harness's own (the outsider's 4 ioctl(2) a tick,
# the pause's clock_nanosleep(2)). CPU per tick: the median of BENCH_RUNS
# runs (default 5) with the smallest and largest.
ticks=${BENCH_TICKS:-200}
runs=${BENCH_RUNS:-5}
programs=${BENCH_PROGRAMS:-discovery_ticks}
# The VM's clock source (hpet under emulation) makes every clock read a
# system call, which the vDSO answers without one on a real machine (tsc,
# kvm-clock): clock_gettime is left out of the counts.
calls() {
  strace -f -c -o /tmp/strace.txt "$@" >/dev/null || return 1
  awk '$NF == "total" { total = $4 } $NF == "clock_gettime" { clocks = $4 }
    END { print total - clocks }' /tmp/strace.txt
}
# syscalls LABEL HARNESS_PER_TICK TICKS DESTINATIONS [MODE...]
syscalls() {
  label=$1 harness=$2 n=$3 destinations=$4
  shift 4
  for program in $programs; do
    base=$(calls "$program" "$destinations" 0 "$@") || exit 1
    with=$(calls "$program" "$destinations" "$n" "$@") || exit 1
    awk -v p="$program" -v d="$destinations" -v b="$base" -v w="$with" -v t="$n" -v h="$harness" -v l="$label" \
      'BEGIN { printf "%s: %d destinations%s: %.2f system calls per tick\n", p, d, l, (w - b) / t - h }'
  done
}
# cpu DESTINATIONS [MODE...]: the median and spread of the runs' CPU per tick.
cpu() {
  destinations=$1
  shift
  for program in $programs; do
    run=0
    : >/tmp/cpu.txt
    while [ "$run" -lt "$runs" ]; do
      "$program" "$destinations" "$ticks" "$@" >>/tmp/cpu.txt || exit 1
      run=$((run + 1))
    done
    sed 's/.*: \([0-9.]*\) us CPU per tick/\1/' /tmp/cpu.txt | sort -n | awk -v p="$program" -v d="$destinations" \
      -v m="$*" '{ v[NR] = $1 } END { printf "%s: %d destinations %s: %.1f us CPU per tick (median of %d; %.1f-%.1f)\n",
        p, d, m, (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, NR, v[1], v[NR] }'
  done
}
for destinations in ${BENCH_IDLE_DESTINATIONS:-0 10 100 500}; do
  syscalls "" 0 "$ticks" "$destinations"
  cpu "$destinations"
done
for destinations in ${BENCH_ANNOUNCE_DESTINATIONS:-0 500 2000}; do
  syscalls ", announcing" 4 "$ticks" "$destinations" announce
  cpu "$destinations" announce
done
syscalls ", 0.5 s apart for 10 s" 1 20 500 paced
