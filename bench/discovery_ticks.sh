#!/usr/bin/env bash
# Builds bench/discovery_ticks, boots the VM (tests/vm/run_vm.sh) and measures
# there the system calls and the CPU time of the panel's poll while the
# device is missing (bench/guest/discovery_ticks.sh: idle ticks, ticks with
# an announcement, ticks 0.5 s apart).
#
# usage: bench/discovery_ticks.sh [BUILD_DIR] [PROGRAM...]   (default build-bench)
# Each PROGRAM is another build of discovery_ticks, under a file name of its
# own, measured side by side in the same boot. BENCH_TICKS (default 200) sets
# the ticks per run, BENCH_RUNS (default 5) the runs of each CPU figure;
# RIFFTAP_VM_KERNEL_DIR a kernel cache to boot instead of the shared one
# (scripts/lib.sh).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
build=${1:-$RIFFTAP_ROOT/build-bench}
shift || true
programs=() names=()
for program in "$@"; do
  programs+=(--program "$program")
  names+=("$(basename "$program")")
done
names+=(discovery_ticks)
rifftap_ensure_packages
rifftap_build bench "$build"
"$RIFFTAP_ROOT/tests/vm/run_vm.sh" --work "$build/bench-vm" --kernel-dir "${RIFFTAP_VM_KERNEL_DIR:-$RIFFTAP_VM_KERNEL_CACHE}" \
  --program "$build/bench/discovery_ticks" "${programs[@]}" --program "$(command -v strace)" \
  --env "BENCH_TICKS=${BENCH_TICKS:-200}" --env "BENCH_RUNS=${BENCH_RUNS:-5}" --env "BENCH_PROGRAMS=${names[*]}" \
  --test "$RIFFTAP_ROOT/bench/guest/discovery_ticks.sh" --timeout 900 --cpus "${BENCH_CPUS:-2}"
