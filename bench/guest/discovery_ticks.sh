#!/bin/sh
# In the VM: system calls and CPU per tick of the panel's poll while the
# device is missing, among 0, 10, 100 and 500 other destinations, for each
# program of BENCH_PROGRAMS (default discovery_ticks; another build of it,
# such as an older one, under another name is measured side by side). System
# calls per tick are those of BENCH_TICKS ticks less those of none, over
# BENCH_TICKS.
ticks=${BENCH_TICKS:-200}
calls() {
  strace -f -c -o /tmp/strace.txt "$1" "$2" "$3" >/dev/null || return 1
  awk '$NF == "total" { print $(NF-2) }' /tmp/strace.txt
}
for destinations in 0 10 100 500; do
  for program in ${BENCH_PROGRAMS:-discovery_ticks}; do
    base=$(calls "$program" "$destinations" 0) || exit 1
    with=$(calls "$program" "$destinations" "$ticks") || exit 1
    awk -v p="$program" -v d="$destinations" -v b="$base" -v w="$with" -v t="$ticks" \
      'BEGIN { printf "%s: %d destinations: %.2f system calls per tick\n", p, d, (w - b) / t }'
  done
  for run in 1 2 3 4 5; do
    for program in ${BENCH_PROGRAMS:-discovery_ticks}; do
      printf '%s: ' "$program"
      "$program" "$destinations" "$ticks" || exit 1
    done
  done
done
