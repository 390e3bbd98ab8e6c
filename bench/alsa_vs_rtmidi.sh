#!/usr/bin/env bash
# Builds the benchmark and rifftap-emulator, boots the VM (tests/vm/run_vm.sh)
# and runs bench/alsa_vs_rtmidi there: the ALSA backend's MIDISend against
# RtMidi's sendMessage, per message of a full resynchronisation.
#
# usage: bench/alsa_vs_rtmidi.sh [BUILD_DIR]    (default build-bench)
# BENCH_REPETITIONS (default 5) sets the number of repetitions.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
build=${1:-$RIFFTAP_ROOT/build-bench}
rifftap_ensure_packages
rifftap_build bench "$build"
"$RIFFTAP_ROOT/tests/vm/run_vm.sh" --work "$build/bench-vm" --kernel-dir "$RIFFTAP_VM_KERNEL_CACHE" \
  --program "$build/bench/alsa_vs_rtmidi" --program "$build/tools/rifftap-emulator" \
  --file "$RIFFTAP_ROOT/tests/end_to_end/guest/emulator_lib.sh=/tests/lib/emulator_lib.sh" \
  --env "BENCH_REPETITIONS=${BENCH_REPETITIONS:-5}" \
  --test "$RIFFTAP_ROOT/bench/guest/alsa_vs_rtmidi.sh" --timeout 900 --cpus "${BENCH_CPUS:-2}"
