#!/usr/bin/env bash
# Builds bench/discovery_ticks, boots the VM (tests/vm/run_vm.sh) and measures
# there the system calls and the CPU time of the panel's poll while the
# device is missing, in the panel's window on Qt's event loop
# (bench/guest/discovery_ticks.sh): its own ticks 0.5 s apart, and ticks
# with an announcement (an outsider's port starts and ends), among 0, 500
# and 2000 other destinations. CPU per tick is the median of BENCH_RUNS runs
# with the smallest and largest.
#
# usage: bench/discovery_ticks.sh [BUILD_DIR] [PROGRAM...]   (default build-bench)
# Each PROGRAM is another build of discovery_ticks, under a file name of its
# own, measured side by side in the same boot. BENCH_RUNS (default 5) the
# runs of each CPU figure; BENCH_IDLE_TICKS (default 20), BENCH_ANNOUNCEMENTS
# (default 200), BENCH_IDLE_DESTINATIONS and BENCH_ANNOUNCE_DESTINATIONS
# (default "0 500 2000"): see bench/guest/discovery_ticks.sh;
# RIFFTAP_VM_KERNEL_DIR, BENCH_CPUS: see bench/vm_lib.sh. Each run's figures
# are in the guest's console:
#   bench/discovery_ticks.sh && less build-bench/discovery-vm/console.log
# Before and after a change, in one boot: an older commit's build under a
# name of its own, here among 0 and 500 destinations:
#   mkdir /tmp/before && git archive COMMIT | tar -x -C /tmp/before
#   (cd /tmp/before && cmake --preset bench && cmake --build build-bench -j8 --target discovery_ticks)
#   cp /tmp/before/build-bench/bench/discovery_ticks /tmp/discovery_ticks_before
#   BENCH_IDLE_DESTINATIONS="0 500" BENCH_ANNOUNCE_DESTINATIONS="0 500" \
#     bench/discovery_ticks.sh build-bench /tmp/discovery_ticks_before
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
source "$RIFFTAP_ROOT/bench/vm_lib.sh"
build=${1:-$RIFFTAP_ROOT/build-bench}
shift || true
names=()
for program in "$@"; do
  bench_vm_add --program "$program"
  names+=("$(basename "$program")")
done
names+=(discovery_ticks)
rifftap_ensure_packages
rifftap_build bench "$build"
bench_vm_add --program "$build/bench/discovery_ticks" --program "$(command -v strace)" \
  --env "BENCH_PROGRAMS=${names[*]}" --env "BENCH_RUNS=${BENCH_RUNS:-5}" \
  --env "BENCH_IDLE_TICKS=${BENCH_IDLE_TICKS:-20}" --env "BENCH_ANNOUNCEMENTS=${BENCH_ANNOUNCEMENTS:-200}" \
  --env "BENCH_IDLE_DESTINATIONS=${BENCH_IDLE_DESTINATIONS:-0 500 2000}" \
  --env "BENCH_ANNOUNCE_DESTINATIONS=${BENCH_ANNOUNCE_DESTINATIONS:-0 500 2000}" \
  --test "$RIFFTAP_ROOT/bench/guest/discovery_ticks.sh"
bench_vm_add_qt_program
echo "The panel's poll while the device is missing:"
bench_vm_run "$build/discovery-vm" 3600
