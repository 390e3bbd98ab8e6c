#!/usr/bin/env bash
# Boots a Debian kernel under qemu with an initramfs of busybox, the given
# programs and files (with the libraries ldd names) and the ALSA sequencer
# modules, runs the guest scripts and decides from the console.
#
# usage: run_vm.sh --work DIR --kernel-dir DIR [options]
#   --work DIR           where the initramfs and console.log are made (emptied)
#   --kernel-dir DIR     cache of the unpacked linux-image package (fetched when empty)
#   --program FILE       copied to /bin (repeatable)
#   --file SRC=DEST      file or folder copied to DEST in the guest; its ELF
#                        files bring their libraries, so Qt plugin folders can
#                        go in this way (repeatable)
#   --early-test SCRIPT  run before the sound modules load: no /dev/snd/seq (repeatable)
#   --test SCRIPT        run with the sequencer and snd-seq-dummy loaded (repeatable)
#   --env NAME=VALUE     exported to the guest scripts (repeatable)
#   --timeout SECONDS    limit for the whole boot (default 600)
#   --memory MB          guest memory (default 1024)
#   --cpus N             guest processors (default 1)
#
# Each script runs in order as a shell script with /bin on PATH; it passes
# when it exits 0. The guest prints "RIFFTAP-VM PASS name" or
# "RIFFTAP-VM FAIL name" for each, then "RIFFTAP-VM DONE". qemu exits 0
# whatever the guest did, so this script exits 0 only when every script
# passed and the guest finished in time; otherwise it prints why and exits 1.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work="" kernel_dir="" timeout_s=600 memory_mb=1024 cpus=1
programs=() files=() early_tests=() tests=() guest_env=()

fail() {
  echo "VM FAIL: $*" >&2
  exit 1
}

while [ $# -gt 0 ]; do
  case $1 in
    --work) work=$2; shift 2 ;;
    --kernel-dir) kernel_dir=$2; shift 2 ;;
    --program) programs+=("$2"); shift 2 ;;
    --file) files+=("$2"); shift 2 ;;
    --early-test) early_tests+=("$2"); shift 2 ;;
    --test) tests+=("$2"); shift 2 ;;
    --env) guest_env+=("$2"); shift 2 ;;
    --timeout) timeout_s=$2; shift 2 ;;
    --memory) memory_mb=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    *) fail "unknown argument: $1 (see the usage at the top of $0)" ;;
  esac
done
[ -n "$work" ] && [ -n "$kernel_dir" ] || fail "--work and --kernel-dir are required"

for tool in qemu-system-x86_64:qemu-system-x86 cpio:cpio depmod:kmod ldd:libc-bin; do
  command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} is missing: install the Debian package ${tool#*:}"
done
busybox=/bin/busybox
if [ ! -x $busybox ] || ldd $busybox >/dev/null 2>&1; then
  fail "$busybox is missing or not static: install the Debian package busybox-static"
fi

"$here/fetch_kernel.sh" "$kernel_dir" || fail "no kernel: see the message above"
version=$(cat "$kernel_dir/version")
kroot=$kernel_dir/root
vmlinuz=$kroot/boot/vmlinuz-$version

rm -rf "$work"
root=$work/root
mkdir -p "$root"/{bin,etc,proc,sys,dev,tmp,lib64,tests/early,tests/main}
cp $busybox "$root/bin/busybox"

# Copies a file to the same path in the guest, following symlinks.
copy_to_guest() {
  local dest=$root$2
  mkdir -p "$(dirname "$dest")"
  cp -L "$1" "$dest"
}

# Copies the libraries that ldd names for an ELF file, and the loader.
copy_libraries() {
  local line lib
  while read -r line; do
    case $line in
      *"=> not found"*) fail "$1 needs a library that is not installed: $line" ;;
      *"=> /"*) lib=${line#*=> }; lib=${lib%% (*} ;;
      /*) lib=${line%% (*} ;;
      *) continue ;;
    esac
    [ -e "$root$lib" ] || copy_to_guest "$lib" "$lib"
  done < <(ldd "$1" 2>/dev/null || true)
}

is_elf() { [ "$(head -c 4 "$1" 2>/dev/null | od -An -c | tr -d ' ')" = '177ELF' ]; }

for program in "${programs[@]}"; do
  [ -x "$program" ] || fail "program not built: $program"
  cp -L "$program" "$root/bin/"
  copy_libraries "$program"
done
for entry in "${files[@]}"; do
  src=${entry%%=*} dest=${entry#*=}
  [ -e "$src" ] || fail "file to copy is missing: $src"
  mkdir -p "$(dirname "$root$dest")"
  cp -rL "$src" "$root$dest"
  while IFS= read -r -d '' f; do
    if is_elf "$f"; then copy_libraries "$f"; fi
  done < <(find "$root$dest" -type f -print0)
done

# The sequencer and its test client; depmod lets busybox modprobe find them.
moddir=lib/modules/$version
mkdir -p "$root/$moddir"
cp "$kroot/$moddir"/modules.{order,builtin,builtin.modinfo} "$root/$moddir/" 2>/dev/null || true
modules=(soundcore snd snd-timer snd-seq-device snd-seq snd-seq-dummy)
for module in "${modules[@]}"; do
  ko=$(find "$kroot/$moddir/kernel" -name "$module.ko*" | head -n 1)
  [ -n "$ko" ] || fail "module $module is not in $kroot/$moddir"
  mkdir -p "$root/$(dirname "${ko#"$kroot/"}")"
  cp "$ko" "$root/${ko#"$kroot/"}"
done
depmod -b "$root" "$version"

# alsa-lib opens the sequencer only through a configuration.
cat >"$root/etc/alsa-seq.conf" <<'EOF'
seq.default { type hw }
seq.hw { type hw }
EOF

add_scripts() {
  local phase=$1 n=0 script name
  shift
  for script in "$@"; do
    [ -f "$script" ] || fail "guest script is missing: $script"
    n=$((n + 1))
    name=$(basename "$script" .sh)
    cp "$script" "$root/tests/$phase/$(printf '%02d' $n)-$name"
    chmod +x "$root/tests/$phase/$(printf '%02d' $n)-$name"
    expected+=("$name")
  done
}
expected=()
add_scripts early "${early_tests[@]}"
add_scripts main "${tests[@]}"
[ ${#expected[@]} -gt 0 ] || fail "no guest scripts given"

{
  echo '#!/bin/busybox sh'
  echo '/bin/busybox --install -s /bin'
  echo 'export PATH=/bin LD_LIBRARY_PATH=/lib/x86_64-linux-gnu:/usr/lib/x86_64-linux-gnu'
  echo 'export HOME=/tmp XDG_RUNTIME_DIR=/tmp/runtime ALSA_CONFIG_PATH=/etc/alsa-seq.conf'
  for assignment in "${guest_env[@]}"; do printf 'export %q\n' "$assignment"; done
  echo "modules='${modules[*]}'"
  cat <<'EOF'
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mount -t tmpfs tmp /tmp
mkdir -m 700 /tmp/runtime
exec >/dev/console 2>&1 </dev/null
run_phase() {
  for script in /tests/$1/*; do
    [ -x "$script" ] || continue
    name=${script##*/}
    name=${name#*-}
    echo "RIFFTAP-VM RUN $name"
    if (cd /tmp && "$script"); then
      echo "RIFFTAP-VM PASS $name"
    else
      echo "RIFFTAP-VM FAIL $name (exit $?)"
    fi
  done
}
run_phase early
for module in $modules; do
  modprobe "$module" || echo "RIFFTAP-VM FAIL modprobe $module"
done
[ -c /dev/snd/seq ] || echo "RIFFTAP-VM FAIL no /dev/snd/seq after loading the modules"
run_phase main
echo "RIFFTAP-VM DONE"
poweroff -f
EOF
} >"$root/init"
chmod +x "$root/init"

(cd "$root" && find . -print0 | cpio --null -o -H newc --quiet) >"$work/initramfs.cpio"

# A stock kernel boots under KVM only where the CPU offers vmx or svm.
accel=(-accel tcg,thread=multi -cpu max)
if grep -qw -e vmx -e svm /proc/cpuinfo && [ -w /dev/kvm ]; then
  accel=(-accel kvm -cpu host)
fi

console=$work/console.log
echo "Booting $vmlinuz (${accel[1]%%,*}, $cpus cpu), limit ${timeout_s} s"
set +e
timeout --kill-after=10 "$timeout_s" qemu-system-x86_64 "${accel[@]}" -m "$memory_mb" -smp "$cpus" \
  -nic none -display none -monitor none -serial stdio -no-reboot \
  -kernel "$vmlinuz" -initrd "$work/initramfs.cpio" \
  -append "console=ttyS0 quiet loglevel=3 panic=-1" </dev/null 2>&1 | tr -d '\r' | tee "$console"
status=${PIPESTATUS[0]}
set -e

[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "the guest did not finish within ${timeout_s} s (console: $console)"
[ "$status" -eq 0 ] || fail "qemu exited with status $status (console: $console)"
grep -q '^RIFFTAP-VM DONE' "$console" || fail "the guest stopped before running every script (console: $console)"
if grep '^RIFFTAP-VM FAIL' "$console" >&2; then fail "see the failures above (console: $console)"; fi
for name in "${expected[@]}"; do
  grep -qx "RIFFTAP-VM PASS $name" "$console" || fail "$name did not report (console: $console)"
done
echo "VM PASS: ${expected[*]}"
