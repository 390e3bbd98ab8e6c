#!/usr/bin/env bash
# Builds the panel and bench/device_plug_latency, boots the VM and measures
# there, with the panel on Qt's offscreen platform, the time from the
# device's port appearing to the first and the last message of its
# resynchronisation reaching it, with three devices in turn: a sequencer
# client standing in for the device (stand-in), rifftap-emulator (emulator)
# and the USB MIDI gadget on the kernel's USB-MIDI driver (gadget). Each
# device is plugged BENCH_PLUGS times in each of BENCH_RUNS runs, with the
# same pauses and the same clock origin (the kernel's time stamp of the
# port's announcement), so the devices' figures compare. Printed for each
# panel and device: the median of the runs' mean and of their worst, with
# the smallest and largest. With BENCH_BEFORE set to the build folder of
# another checkout (say, of an older commit), that build's panel is measured
# in the same boot, after this one, as "before".
#
# usage: bench/device_plug_latency.sh [BUILD_DIR]    (default build-bench)
#   BENCH_RUNS (default 5); BENCH_PLUGS (default 20);
#   BENCH_DEVICES (default "stand-in emulator gadget"); BENCH_BEFORE (none);
#   RIFFTAP_VM_KERNEL_DIR, RIFFTAP_RUN_VM, BENCH_CPUS: see bench/vm_lib.sh.
# The default, with its output in the guest's console (all plugs and runs):
#   bench/device_plug_latency.sh && less build-bench/device-plug-vm/console.log
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
source "$RIFFTAP_ROOT/bench/vm_lib.sh"
build=$(realpath -m "${1:-$RIFFTAP_ROOT/build-bench}")
rifftap_ensure_packages
rifftap_build bench "$build" >/dev/null
panels=rifftap-panel
if [ -n "${BENCH_BEFORE:-}" ]; then
  bench_vm_add_before "$BENCH_BEFORE"
  panels="rifftap-panel /opt/before/bin/rifftap-panel"
fi
work="$build/device-plug-vm"
bench_vm_add --program "$build/shell/rifftap-panel" --program "$build/bench/device_plug_latency" \
  --program "$build/tools/rifftap-emulator" \
  --env "BENCH_RUNS=${BENCH_RUNS:-5}" --env "BENCH_PLUGS=${BENCH_PLUGS:-20}" \
  --env "BENCH_DEVICES=${BENCH_DEVICES:-stand-in emulator gadget}" --env "BENCH_PANELS=$panels" \
  --test "$RIFFTAP_ROOT/bench/guest/device_plug_latency.sh"
bench_vm_add_qt_program
echo "From the device's port appearing to the panel's messages reaching it, ms:"
bench_vm_run "$work" 3600
