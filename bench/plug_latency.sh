#!/usr/bin/env bash
# Builds the panel and bench/plug_latency, boots the VM (tests/vm/run_vm.sh)
# and measures there, with the panel on Qt's offscreen platform, the time from
# a stand-in device's port appearing to the first and the last message of its
# resynchronisation: mean and worst of 20 plugs.
#
# usage: bench/plug_latency.sh [BUILD_DIR]    (default build-bench)
# BENCH_PLUGS (default 20) sets the number of plugs; RIFFTAP_VM_KERNEL_DIR a
# kernel cache to boot instead of the shared one (scripts/lib.sh).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
build=${1:-$RIFFTAP_ROOT/build-bench}
rifftap_ensure_packages
rifftap_build bench "$build"
offscreen=/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqoffscreen.so
"$RIFFTAP_ROOT/tests/vm/run_vm.sh" --work "$build/bench-vm" --kernel-dir "${RIFFTAP_VM_KERNEL_DIR:-$RIFFTAP_VM_KERNEL_CACHE}" \
  --program "$build/shell/rifftap-panel" --program "$build/bench/plug_latency" \
  --file "$offscreen=$offscreen" --file /etc/fonts=/etc/fonts \
  --file "$RIFFTAP_ROOT/resources/rifftap-panel.ui=/share/rifftap-panel/rifftap-panel.ui" \
  --file "$RIFFTAP_ROOT/resources/bundle_info.json=/share/rifftap-panel/bundle_info.json" \
  --env QT_QPA_PLATFORM=offscreen --env "BENCH_PLUGS=${BENCH_PLUGS:-20}" \
  --test "$RIFFTAP_ROOT/bench/guest/plug_latency.sh" --timeout 900 --cpus "${BENCH_CPUS:-2}"
