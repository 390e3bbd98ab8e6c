#!/usr/bin/env bash
# Builds the panel, rifftap-emulator and the end-to-end tests' flooding
# client (tests/end_to_end/seq_flood, hence tests on), boots the VM
# (tests/vm/run_vm.sh) and counts there the resynchronisations of a device
# that stays plugged in while an outsider floods the panel's announcement
# port and while real port changes storm it, 10 s each, and the panel's CPU
# time meanwhile (bench/guest/announce_flood.sh).
#
# usage: bench/announce_flood.sh [BUILD_DIR] [PANEL...]   (default build-bench)
# Each PANEL is another build of rifftap-panel to measure side by side, as
# FILE or FILE:accept (an older panel that sends without connecting, which the
# emulator then takes with --accept-unconnected). BENCH_CROWDS: the numbers of
# other destinations to measure among (default 0, e.g. "0 500"); BENCH_RUNS:
# the runs of each flood (default 5), whose CPU shares are printed as their
# median with the smallest and largest; BENCH_FLOODS, BENCH_DEVICE: see
# bench/guest/announce_flood.sh; RIFFTAP_VM_KERNEL_DIR, BENCH_CPUS: see
# bench/vm_lib.sh. Each run's figures are in the guest's console:
#   BENCH_CROWDS="0 500" bench/announce_flood.sh && less build-bench/bench-vm/console.log
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
source "$RIFFTAP_ROOT/bench/vm_lib.sh"
build=${1:-$RIFFTAP_ROOT/build-bench}
shift || true
rifftap_ensure_packages
rifftap_configure bench -B "$build"
cmake --build "$build" -j "$RIFFTAP_JOBS" --target rifftap-panel rifftap-emulator seq_flood
programs=() panels=()
for entry in "$@"; do
  programs+=(--program "${entry%%:*}")
  name=$(basename "${entry%%:*}")
  [ "$entry" = "${entry%%:*}:accept" ] && name=$name:accept
  panels+=("$name")
done
panels+=(rifftap-panel)
bench_vm_add --program "$build/shell/rifftap-panel" --program "$build/tools/rifftap-emulator" \
  --program "$build/tests/end_to_end/seq_flood" "${programs[@]}" --env "BENCH_PANELS=${panels[*]}" \
  --env "BENCH_CROWDS=${BENCH_CROWDS:-0}" --env "BENCH_RUNS=${BENCH_RUNS:-5}" \
  --env "BENCH_FLOODS=${BENCH_FLOODS:-outsider storm}" --env "BENCH_DEVICE=${BENCH_DEVICE:-plugged}" \
  --test "$RIFFTAP_ROOT/bench/guest/announce_flood.sh"
bench_vm_add_qt_program
bench_vm_run "$build/bench-vm" 3600
