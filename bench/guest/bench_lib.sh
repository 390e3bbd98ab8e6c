# shellcheck shell=sh
# In the VM, for the bench scripts' guest side (bench/vm_lib.sh ships it).

# bench_result TEXT...: a line of the benchmark's results, which the host
# script prints (bench_vm_results).
bench_result() { echo "RESULT $*"; }

# bench_spread FORMAT UNIT: the median of the numbers on stdin, one a line,
# with the smallest and largest and their count, "M UNIT (L-H, median of N
# runs)", each number in FORMAT (%.1f); "none" without numbers.
bench_spread() {
  sort -n | awk -v f="$1" -v unit="$2" '{ v[NR] = $1 } END {
    if (NR == 0) { print "none"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf f " %s (" f "-" f ", median of %d runs)\n", m, unit, v[1], v[NR], NR }'
}
