# shellcheck shell=sh
# In the VM, for the bench scripts' guest side (bench/vm_lib.sh ships it).

# bench_result TEXT...: a line of the benchmark's results, which the host
# script prints (bench_vm_results).
bench_result() { echo "RESULT $*"; }

# bench_spread [FORMAT]: the median of the numbers on stdin, one a line, with
# the smallest and largest and their count: "M (L-H) of N runs", each number
# in FORMAT (default %.1f).
bench_spread() {
  sort -n | awk -v f="${1:-%.1f}" '{ v[NR] = $1 } END {
    if (NR == 0) { print "none"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf f " (" f "-" f ") of %d runs\n", m, v[1], v[NR], NR }'
}
