#!/usr/bin/env bash
# The idle CPU and the wake-ups of the panel with the kernel's ALSA sequencer
# loaded, which this machine may lack (measure_startup.sh then sees the
# panel's polls find no sequencer at all): boots the VM of tests/vm with
# snd-seq-dummy, runs the panel there under the offscreen platform without its
# device and with rifftap-emulator as the device, and the bare program beside
# it, and prints the medians; the same before the sound modules load, for the
# scale. With IDLE_BEFORE set to the build folder of another checkout (say, of
# an older commit), that build's panel runs in the same boot as "before", just
# after the panel in each run, and the per-run ratios come out side by side.
# Then each panel's system calls over IDLE_SECONDS (strace -c -f, one run).
# Without KVM the guest is emulated (TCG) and its CPU figures are inflated by
# that emulation: they are then an upper bound, and the no-sequencer figure
# set against measure_startup.sh's on this machine gives the emulation's
# factor. Wake-ups are not inflated: they count what the program asked for.
#
# usage: bench/startup/idle_with_sequencer.sh [BUILD_DIR]    (default build-bench)
#   IDLE_RUNS (default 3), IDLE_SECONDS (default 10), IDLE_BEFORE (none);
#   RIFFTAP_VM_KERNEL_DIR, BENCH_CPUS: see bench/vm_lib.sh.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
build=$(realpath -m "${1:-$RIFFTAP_ROOT/build-bench}")
rifftap_ensure_packages
rifftap_build bench "$build" >/dev/null

source "$RIFFTAP_ROOT/bench/vm_lib.sh"
work="$build/idle-vm"
if [ -n "${IDLE_BEFORE:-}" ]; then bench_vm_add_before "$IDLE_BEFORE"; fi
if command -v strace >/dev/null; then bench_vm_add --program "$(command -v strace)"; fi
# The bare program reads the interface file from /share/rifftap-panel.
bench_vm_add --program "$build/shell/rifftap-panel" --program "$build/bench/startup/bare_panel" \
  --program "$build/bench/startup/process_cpu_time" --program "$build/tools/rifftap-emulator" \
  --file "$RIFFTAP_ROOT/resources=/share/rifftap-panel" \
  --file "$RIFFTAP_ROOT/tests/end_to_end/guest/emulator_lib.sh=/tests/lib/emulator_lib.sh" \
  --env "IDLE_RUNS=${IDLE_RUNS:-3}" --env "IDLE_SECONDS=${IDLE_SECONDS:-10}" \
  --early-test "$RIFFTAP_ROOT/bench/startup/guest/idle_cpu.sh" \
  --test "$RIFFTAP_ROOT/bench/startup/guest/idle_cpu.sh"
bench_vm_add_qt_program
bench_vm_boot "$work" 1800

accel=emulated
if grep -qw -e vmx -e svm /proc/cpuinfo && [ -w /dev/kvm ]; then accel=KVM; fi
log="$work/console.log"

# median [min..max] of the numbers on stdin
summary() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "no figures"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.4g [%.4g..%.4g] (%d runs)\n", m, v[1], v[NR], NR }'
}

echo "Idle with the ALSA sequencer (VM, $accel, offscreen platform), ${IDLE_SECONDS:-10} s windows, median [min..max]:"
for situation in no-sequencer no-device device; do
  for program in panel before bare; do
    grep -q "^IDLE $program $situation " "$log" || continue
    printf '  %-8s %-13s CPU %% of one core: %s' "$program" "$situation" \
      "$(awk -v p=$program -v s=$situation '$1 == "IDLE" && $2 == p && $3 == s { print 100 * $4 / ($5 * 1e6) }' "$log" | summary)"
    printf '   wake-ups/s: %s\n' \
      "$(awk -v p=$program -v s=$situation '$1 == "IDLE" && $2 == p && $3 == s { print $6 * 1000 / $5 }' "$log" | summary)"
  done
  # Per-run ratios of CPU time per second, programs measured one after the other in that run.
  for pair in "panel before" "panel bare" "before bare"; do
    a=${pair% *} b=${pair#* }
    awk -v a="$a" -v b="$b" -v s=$situation '$1 == "IDLE" && $3 == s && ($2 == a || $2 == b) { r[$7, $2] = $4 / $5 }
      END { for (k in r) { split(k, p, SUBSEP); if (p[2] == a && ((p[1], b) in r) && r[p[1], b] > 0) print r[k] / r[p[1], b] } }' \
      "$log" | { read -r first || exit 0; printf '  %-22s %-13s CPU ratio: %s\n' "$a/$b" "$situation" \
      "$( (echo "$first"; cat) | summary)"; }
  done
done
if grep -q '^STRACE ' "$log"; then
  echo "System calls over ${IDLE_SECONDS:-10} s, every thread (strace -c -f; calls, errors, name):"
  awk '$1 == "STRACE" && NF >= 7 && $4 ~ /^[0-9.]+$/ {
      name = $NF; calls = $7; errors = (NF == 9) ? $8 : 0
      if (name != "total" && name !~ /^-/) printf "  %-7s %-10s %-16s %6d calls %5d errors\n", $2, $3, name, calls, errors }' \
    "$log"
fi
