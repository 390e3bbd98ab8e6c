#!/usr/bin/env bash
# Builds the benchmark and rifftap-emulator, boots the VM (tests/vm/run_vm.sh)
# and runs bench/alsa_vs_rtmidi there: the ALSA backend's MIDISend against
# RtMidi's sendMessage, per message of a full resynchronisation.
#
# usage: bench/alsa_vs_rtmidi.sh [BUILD_DIR]    (default build-bench)
# BENCH_REPETITIONS (default 5) sets the number of repetitions, reported as
# their mean, median, spread, smallest and largest; RIFFTAP_VM_KERNEL_DIR,
# BENCH_CPUS: see bench/vm_lib.sh.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
source "$RIFFTAP_ROOT/bench/vm_lib.sh"
build=${1:-$RIFFTAP_ROOT/build-bench}
rifftap_ensure_packages
rifftap_build bench "$build"
bench_vm_add --program "$build/bench/alsa_vs_rtmidi" --program "$build/tools/rifftap-emulator" \
  --file "$RIFFTAP_ROOT/tests/end_to_end/guest/emulator_lib.sh=/tests/lib/emulator_lib.sh" \
  --env "BENCH_REPETITIONS=${BENCH_REPETITIONS:-5}" --test "$RIFFTAP_ROOT/bench/guest/alsa_vs_rtmidi.sh"
bench_vm_run "$build/bench-vm" 900
