# shellcheck shell=bash
# The bench scripts' VM, said once: what each boot carries, the boot itself
# and its results. Source it after scripts/lib.sh; each script then adds its
# own programs, files and settings and boots:
#
#   bench_vm_add ARG...          run_vm.sh arguments for the boot (--program,
#                                --file, --env, --test...), in order
#   bench_vm_add_qt_program      what a Qt program needs in the guest: the
#                                offscreen platform plugin, the fonts,
#                                QT_QPA_PLATFORM=offscreen
#   bench_vm_add_before BUILD    another checkout's build (say, of an older
#                                commit): its panel as /opt/before/bin/rifftap-panel
#                                with its resources beside it, where older
#                                builds read their interface
#   bench_vm_boot WORK TIMEOUT   boots RIFFTAP_RUN_VM (default tests/vm/run_vm.sh)
#                                with them, on the kernel of RIFFTAP_VM_KERNEL_DIR
#                                (default the shared cache, scripts/lib.sh) and
#                                BENCH_CPUS processors (default 2); the console
#                                goes to WORK/console.log only, and all of it to
#                                stderr when the boot fails
#   bench_vm_results WORK        the guest's result lines (bench_result in
#                                bench/guest/bench_lib.sh), headed by the
#                                machine they ran on
#   bench_vm_run WORK TIMEOUT    bench_vm_boot, then bench_vm_results
#
# Every boot carries bench/guest/bench_lib.sh as /tests/lib/bench_lib.sh.

bench_vm_args=(--file "$RIFFTAP_ROOT/bench/guest/bench_lib.sh=/tests/lib/bench_lib.sh")

bench_vm_add() { bench_vm_args+=("$@"); }

bench_vm_add_qt_program() {
  local offscreen=/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqoffscreen.so
  bench_vm_add --file "$offscreen=$offscreen" --file /etc/fonts=/etc/fonts --env QT_QPA_PLATFORM=offscreen
}

bench_vm_add_before() {
  local build source
  build=$(realpath "$1")
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
  bench_vm_add --file "$build/shell/rifftap-panel=/opt/before/bin/rifftap-panel" \
    --file "$source/resources=/opt/before/share/rifftap-panel"
}

bench_vm_boot() {
  local work=$1 timeout=$2
  "${RIFFTAP_RUN_VM:-$RIFFTAP_ROOT/tests/vm/run_vm.sh}" --work "$work" \
    --kernel-dir "${RIFFTAP_VM_KERNEL_DIR:-$RIFFTAP_VM_KERNEL_CACHE}" "${bench_vm_args[@]}" \
    --timeout "$timeout" --cpus "${BENCH_CPUS:-2}" >/dev/null || { cat "$work/console.log" >&2; return 1; }
}

bench_vm_results() {
  local accel=emulated
  if grep -qw -e vmx -e svm /proc/cpuinfo && [ -w /dev/kvm ]; then accel=KVM; fi
  echo "VM ($accel), ${BENCH_CPUS:-2} processors:"
  sed -n 's/^RESULT /  /p' "$1/console.log"
}

bench_vm_run() {
  bench_vm_boot "$1" "$2"
  bench_vm_results "$1"
}
