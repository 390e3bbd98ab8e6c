#!/usr/bin/env bash
# The idle CPU of the panel with the kernel's ALSA sequencer loaded, which
# this machine may lack (measure_startup.sh then sees the panel's polls find
# no sequencer at all): boots the VM of tests/vm with snd-seq-dummy, runs the
# panel there under the offscreen platform without its device and with
# rifftap-emulator as the device, and the bare program beside it, and prints
# the medians; the same before the sound modules load, for the scale. Without
# KVM the guest is emulated (TCG) and its CPU figures are inflated by that
# emulation: they are then an upper bound, and the no-sequencer figure set
# against measure_startup.sh's on this machine gives the emulation's factor.
#
# usage: bench/startup/idle_with_sequencer.sh [BUILD_DIR]    (default build-bench)
#   IDLE_RUNS (default 3), IDLE_SECONDS (default 10)
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
build=$(realpath -m "${1:-$RIFFTAP_ROOT/build-bench}")
rifftap_ensure_packages
rifftap_build "$build" -DCMAKE_BUILD_TYPE=Release -DRIFFTAP_BUILD_TESTS=OFF -DRIFFTAP_BUILD_BENCHMARKS=ON >/dev/null

offscreen=/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqoffscreen.so
work="$build/idle-vm"
"$RIFFTAP_ROOT/tests/vm/run_vm.sh" --work "$work" --kernel-dir "$RIFFTAP_VM_KERNEL_CACHE" \
  --program "$build/shell/rifftap-panel" --program "$build/bench/startup/bare_panel" \
  --program "$build/bench/startup/process_cpu_time" --program "$build/tools/rifftap-emulator" \
  --file "$RIFFTAP_ROOT/resources=/share/rifftap-panel" \
  --file "$offscreen=$offscreen" --file /etc/fonts=/etc/fonts \
  --file "$RIFFTAP_ROOT/tests/end_to_end/guest/emulator_lib.sh=/tests/lib/emulator_lib.sh" \
  --env "IDLE_RUNS=${IDLE_RUNS:-3}" --env "IDLE_SECONDS=${IDLE_SECONDS:-10}" \
  --early-test "$RIFFTAP_ROOT/bench/startup/guest/idle_cpu.sh" \
  --test "$RIFFTAP_ROOT/bench/startup/guest/idle_cpu.sh" --timeout 900 >/dev/null ||
  { cat "$work/console.log" >&2; exit 1; }

accel=emulated
if grep -qw -e vmx -e svm /proc/cpuinfo && [ -w /dev/kvm ]; then accel=KVM; fi
echo "Idle CPU with the ALSA sequencer (VM, $accel, offscreen platform), medians, % of one core:"
for figure in "panel no-sequencer" "bare no-sequencer" "panel no-device" "bare no-device" "panel device"; do
  awk -v p="${figure% *}" -v s="${figure#* }" '$1 == "IDLE" && $2 == p && $3 == s { print 100 * $4 / ($5 * 1e6) }' \
    "$work/console.log" | sort -g |
    awk -v f="$figure" '{ v[NR] = $1 } END { if (NR == 0) { print f ": no figures"; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "  %-18s %.4f%%  (%d runs)\n", f, m, NR }'
done
