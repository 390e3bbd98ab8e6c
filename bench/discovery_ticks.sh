#!/usr/bin/env bash
# Builds bench/discovery_ticks, boots the VM (tests/vm/run_vm.sh) and measures
# there the system calls and the CPU time of the panel's poll while the
# device is missing, among 0, 10, 100 and 500 other destinations.
#
# usage: bench/discovery_ticks.sh [BUILD_DIR]    (default build-bench)
# BENCH_TICKS (default 200) sets the ticks per run; RIFFTAP_VM_KERNEL_DIR a
# kernel cache to boot instead of the shared one (scripts/lib.sh).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
build=${1:-$RIFFTAP_ROOT/build-bench}
rifftap_ensure_packages
rifftap_build "$build" -DCMAKE_BUILD_TYPE=Release -DRIFFTAP_BUILD_TESTS=OFF -DRIFFTAP_BUILD_BENCHMARKS=ON
"$RIFFTAP_ROOT/tests/vm/run_vm.sh" --work "$build/bench-vm" --kernel-dir "${RIFFTAP_VM_KERNEL_DIR:-$RIFFTAP_VM_KERNEL_CACHE}" \
  --program "$build/bench/discovery_ticks" --program "$(command -v strace)" \
  --env "BENCH_TICKS=${BENCH_TICKS:-200}" \
  --test "$RIFFTAP_ROOT/bench/guest/discovery_ticks.sh" --timeout 900 --cpus "${BENCH_CPUS:-2}"
