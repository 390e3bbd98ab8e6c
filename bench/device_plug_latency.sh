#!/usr/bin/env bash
# Builds the panel and bench/device_plug_latency, boots the VM and measures
# there, with the panel on Qt's offscreen platform, the time from the device's
# port appearing to the first and the last message of its resynchronisation,
# mean and worst of 20 plugs, with rifftap-emulator as the device and with
# the USB MIDI gadget on the kernel's USB-MIDI driver. With BENCH_BEFORE set
# to the build folder of another checkout (say, of an older commit), that
# build's panel is measured in the same boot, after this one, as "before".
#
# usage: bench/device_plug_latency.sh [BUILD_DIR]    (default build-bench)
#   BENCH_PLUGS (default 20); BENCH_DEVICES (default "emulator gadget");
#   BENCH_BEFORE (none); RIFFTAP_VM_KERNEL_DIR a kernel cache to boot instead
#   of the shared one (scripts/lib.sh); RIFFTAP_RUN_VM the VM script (default
#   tests/vm/run_vm.sh; the gadget needs one that loads the USB modules:
#   dummy_hcd, libcomposite, usb_f_midi, snd-usb-audio, snd-seq-midi).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
build=$(realpath -m "${1:-$RIFFTAP_ROOT/build-bench}")
rifftap_ensure_packages
rifftap_build bench "$build" >/dev/null
run_vm=${RIFFTAP_RUN_VM:-$RIFFTAP_ROOT/tests/vm/run_vm.sh}
if [[ " ${BENCH_DEVICES:-gadget} " == *" gadget "* ]] && ! grep -q dummy_hcd "$run_vm"; then
  echo "$run_vm loads no USB modules: set RIFFTAP_RUN_VM, or BENCH_DEVICES=emulator" >&2
  exit 1
fi
offscreen=/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqoffscreen.so
panels=rifftap-panel before=()
if [ -n "${BENCH_BEFORE:-}" ]; then
  before_build=$(realpath "$BENCH_BEFORE")
  before_source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$before_build/CMakeCache.txt")
  # Older builds read their interface from <prefix>/share/rifftap-panel.
  before=(--file "$before_build/shell/rifftap-panel=/opt/before/bin/rifftap-panel"
    --file "$before_source/resources=/opt/before/share/rifftap-panel")
  panels="rifftap-panel /opt/before/bin/rifftap-panel"
fi
work="$build/device-plug-vm"
"$run_vm" --work "$work" --kernel-dir "${RIFFTAP_VM_KERNEL_DIR:-$RIFFTAP_VM_KERNEL_CACHE}" \
  --program "$build/shell/rifftap-panel" --program "$build/bench/device_plug_latency" \
  --program "$build/tools/rifftap-emulator" "${before[@]}" \
  --file "$offscreen=$offscreen" --file /etc/fonts=/etc/fonts \
  --env QT_QPA_PLATFORM=offscreen --env "BENCH_PLUGS=${BENCH_PLUGS:-20}" \
  --env "BENCH_DEVICES=${BENCH_DEVICES:-emulator gadget}" --env "BENCH_PANELS=$panels" \
  --test "$RIFFTAP_ROOT/bench/guest/device_plug_latency.sh" --timeout 1800 --cpus "${BENCH_CPUS:-2}" >/dev/null ||
  { cat "$work/console.log" >&2; exit 1; }

accel=emulated
if grep -qw -e vmx -e svm /proc/cpuinfo && [ -w /dev/kvm ]; then accel=KVM; fi
echo "From the device's port appearing to the panel's messages reaching it (VM, $accel), ms:"
awk '$1 == "PLUG" && ($5 == "plugs:" || $4 == "failed:") { sub(/^PLUG /, ""); print "  " $0 }' "$work/console.log"
