#!/usr/bin/env bash
# Runs bench/main_dialog_bench RUNS times (default 5) and prints, for each
# case, the median of the runs' CPU time per tick and per destination with
# the smallest and largest, so that a figure shows how much the host's load
# moved it. Each PROGRAM (another build of main_dialog_bench) is run too,
# interleaved run by run with this build's, so that both see the same load.
#
# usage: bench/main_dialog_bench.sh [BUILD_DIR] [PROGRAM...]   (default build-bench)
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
build=${1:-$RIFFTAP_ROOT/build-bench}
shift || true
runs=${BENCH_RUNS:-5}
programs=("$@" "$build/bench/main_dialog_bench")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((run = 1; run <= runs; run++)); do
  for i in "${!programs[@]}"; do
    "${programs[$i]}" --benchmark_filter='missing_scan|present_tick' >>"$out/$i.txt" 2>/dev/null
  done
done
for i in "${!programs[@]}"; do
  awk -v program="${programs[$i]}" '
    function ns(value, unit) { return unit == "us" ? value * 1000 : unit == "ms" ? value * 1e6 : value }
    function median(list, n,   sorted, count, j, k, t) {
      count = split(list, sorted, " ")
      for (j = 1; j <= count; j++) for (k = j + 1; k <= count; k++) if (sorted[k] + 0 < sorted[j] + 0) {
        t = sorted[j]; sorted[j] = sorted[k]; sorted[k] = t }
      low = sorted[1]; high = sorted[count]
      return (count % 2) ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
    }
    /^(missing_scan|present_tick)/ {
      name = $1; order[name] = order[name] ? order[name] : ++cases; names[order[name]] = name
      cpu[name] = cpu[name] " " ns($4, $5)
      if (match($0, /per_destination=[0-9.]+/)) per[name] = per[name] " " substr($0, RSTART + 16, RLENGTH - 16)
    }
    END {
      print program ":"
      for (c = 1; c <= cases; c++) {
        name = names[c]
        m = median(cpu[name]); line = sprintf("  %-18s %9.1f ns per tick (%.1f-%.1f)", name, m, low, high)
        if (per[name] != "") { m = median(per[name]); line = line sprintf(", %.1f ns per destination (%.1f-%.1f)", m, low, high) }
        print line
      }
    }' "$out/$i.txt"
done
