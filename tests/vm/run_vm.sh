#!/usr/bin/env bash
# Boots a Debian kernel under qemu with an initramfs of busybox, the given
# programs and files (with the libraries ldd names) and the sound and USB
# modules, runs the guest scripts and decides from the console.
#
# The guest loads the ALSA sequencer with snd-seq-dummy ("Midi Through") and
# the kernel's USB-MIDI path: a virtual USB controller and gadget pair
# (dummy_hcd, dummy_udc.0), the gadget's MIDI function (libcomposite,
# usb_f_midi; configfs mounted at /sys/kernel/config), and the host's USB
# audio driver with the sequencer's ports for MIDI cards (snd-usb-audio,
# snd-seq-midi). No gadget exists until a script makes one.
#
# usage: run_vm.sh --work DIR --kernel-dir DIR [options]
#   --args FILE          more arguments, one a line (the build writes one)
#   --work DIR           where the initramfs and console.log are made (emptied)
#   --kernel-dir DIR     cache of the unpacked linux-image package (fetched when empty)
#   --kernel-release R   the Debian release whose kernel an empty cache gets
#                        (default bookworm: 6.1; trixie: 6.12)
#   --program FILE       copied to /bin (repeatable)
#   --file SRC=DEST      file or folder copied to DEST in the guest; its ELF
#                        files bring their libraries, so Qt plugin folders can
#                        go in this way (repeatable)
#   --early-test SCRIPT  run before the sound modules load: no /dev/snd/seq (repeatable)
#   --test SCRIPT        run once the modules are loaded (repeatable)
#   --env NAME=VALUE     exported to the guest scripts (repeatable)
#   --only NAME          run only the guest scripts named NAME (file name
#                        without .sh; repeatable)
#   --timeout SECONDS    limit for the whole boot (default 600)
#   --memory MB          guest memory (default 1024)
#   --cpus N             guest processors (default 1)
#
# A later option wins over an earlier one (--timeout, --memory, --cpus, and
# --env for the same NAME), so a command can extend the build's --args file.
#
# Each script runs in order as a shell script with /bin on PATH; it passes
# when it exits 0. The guest prints "RIFFTAP-VM PASS name at S s" (S: seconds
# since boot) or "RIFFTAP-VM FAIL name" for each, then "RIFFTAP-VM DONE".
# qemu exits 0 whatever the guest did, so this script exits 0 only when every
# script passed and the guest finished in time; otherwise it prints why and
# exits 1.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work="" kernel_dir="" kernel_release=bookworm timeout_s=600 memory_mb=1024 cpus=1
programs=() files=() early_tests=() tests=() guest_env=() only=()

fail() {
  echo "VM FAIL: $*" >&2
  exit 1
}

while [ $# -gt 0 ]; do
  case $1 in
    --args)
      [ -f "$2" ] || fail "arguments file is missing: $2"
      mapfile -t from_file < <(grep -v '^$' "$2")
      shift 2
      set -- "${from_file[@]}" "$@"
      ;;
    --work) work=$2; shift 2 ;;
    --kernel-dir) kernel_dir=$2; shift 2 ;;
    --kernel-release) kernel_release=$2; shift 2 ;;
    --program) programs+=("$2"); shift 2 ;;
    --file) files+=("$2"); shift 2 ;;
    --early-test) early_tests+=("$2"); shift 2 ;;
    --test) tests+=("$2"); shift 2 ;;
    --env) guest_env+=("$2"); shift 2 ;;
    --only) only+=("$2"); shift 2 ;;
    --timeout) timeout_s=$2; shift 2 ;;
    --memory) memory_mb=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    *) fail "unknown argument: $1 (see the usage at the top of $0)" ;;
  esac
done
[ -n "$work" ] && [ -n "$kernel_dir" ] || fail "--work and --kernel-dir are required"

for tool in qemu-system-x86_64:qemu-system-x86 cpio:cpio depmod:kmod modinfo:kmod ldd:libc-bin; do
  command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} is missing: install the Debian package ${tool#*:}"
done
busybox=/bin/busybox
if [ ! -x $busybox ] || ldd $busybox >/dev/null 2>&1; then
  fail "$busybox is missing or not static: install the Debian package busybox-static"
fi

"$here/fetch_kernel.sh" "$kernel_dir" "$kernel_release" || fail "no kernel: see the message above"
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

# The modules the guest loads, in order; modprobe brings in their
# dependencies, which are copied with them (modinfo names them). Compressed
# modules (Debian 13's .ko.xz) are unpacked, so that the guest's modprobe
# needs no decompressor.
modules=(snd-seq snd-seq-dummy snd-seq-midi snd-usb-audio configfs dummy_hcd usb_f_midi)
# In the guest under /lib/modules; Debian 13's package has them under /usr.
moddir=lib/modules/$version
kmoddir=$kroot/$moddir
[ -d "$kmoddir" ] || kmoddir=$kroot/usr/$moddir
[ -d "$kmoddir/kernel" ] || fail "$kroot holds no modules for $version"
mkdir -p "$root/$moddir"
cp "$kmoddir"/modules.{order,builtin,builtin.modinfo} "$root/$moddir/" 2>/dev/null || true
pending=("${modules[@]}") copied=" "
while [ ${#pending[@]} -gt 0 ]; do
  module=${pending[0]}
  pending=("${pending[@]:1}")
  [ -n "$module" ] || continue
  case $copied in *" $module "*) continue ;; esac
  copied+="$module "
  # Module names treat - and _ alike.
  ko=$(find "$kmoddir/kernel" -name "$(printf '%s' "$module" | sed 's/[-_]/[-_]/g').ko*" | head -n 1)
  [ -n "$ko" ] || fail "module $module is not in $kmoddir"
  guest_ko=$root/$moddir/${ko#"$kmoddir/"}
  mkdir -p "$(dirname "$guest_ko")"
  case $ko in
    *.ko.xz) guest_ko=${guest_ko%.xz}; $busybox xzcat "$ko" >"$guest_ko" ;;
    *.ko) cp "$ko" "$guest_ko" ;;
    *) fail "module $module is compressed in a way this script does not unpack: $ko" ;;
  esac
  IFS=, read -ra needs <<<"$(modinfo -F depends "$guest_ko")"
  pending+=("${needs[@]}")
done
depmod -b "$root" "$version"

# alsa-lib opens the sequencer only through a configuration.
cat >"$root/etc/alsa-seq.conf" <<'EOF'
seq.default { type hw }
seq.hw { type hw }
EOF

selected() {
  local name
  [ ${#only[@]} -gt 0 ] || return 0
  for name in "${only[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}

add_scripts() {
  local phase=$1 n=0 script name
  shift
  for script in "$@"; do
    [ -f "$script" ] || fail "guest script is missing: $script"
    name=$(basename "$script" .sh)
    selected "$name" || continue
    n=$((n + 1))
    cp "$script" "$root/tests/$phase/$(printf '%02d' $n)-$name"
    chmod +x "$root/tests/$phase/$(printf '%02d' $n)-$name"
    expected+=("$name")
  done
}
expected=()
add_scripts early "${early_tests[@]}"
add_scripts main "${tests[@]}"
[ ${#expected[@]} -gt 0 ] || fail "no guest scripts given${only:+ (or none named by --only)}"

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
# Seconds since boot, to a hundredth.
uptime_s() { read -r up _ </proc/uptime; echo "$up"; }
run_phase() {
  for script in /tests/$1/*; do
    [ -x "$script" ] || continue
    name=${script##*/}
    name=${name#*-}
    echo "RIFFTAP-VM RUN $name at $(uptime_s) s"
    if (cd /tmp && "$script"); then
      echo "RIFFTAP-VM PASS $name at $(uptime_s) s"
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
mount -t configfs configfs /sys/kernel/config || echo "RIFFTAP-VM FAIL mount configfs"
echo "RIFFTAP-VM modules loaded at $(uptime_s) s"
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
started_s=$SECONDS
# Line by line, so that a long soak shows its progress.
timeout --kill-after=10 "$timeout_s" qemu-system-x86_64 "${accel[@]}" -m "$memory_mb" -smp "$cpus" \
  -nic none -display none -monitor none -serial stdio -no-reboot \
  -kernel "$vmlinuz" -initrd "$work/initramfs.cpio" \
  -append "console=ttyS0 quiet loglevel=3 panic=-1 no_timer_check" </dev/null 2>&1 | stdbuf -oL tr -d '\r' | tee "$console"
status=${PIPESTATUS[0]}
set -e

# timeout answers 124, or 137 once it had to kill; 137 sooner is qemu killed
# by someone else (the kernel's OOM killer on a crowded host).
[ "$status" -ne 124 ] || fail "the guest did not finish within ${timeout_s} s (console: $console)"
[ "$status" -ne 137 ] || [ $((SECONDS - started_s)) -lt "$timeout_s" ] ||
  fail "the guest did not finish within ${timeout_s} s (console: $console)"
[ "$status" -ne 137 ] || fail "qemu was killed (SIGKILL) after $((SECONDS - started_s)) s, before the limit: the host out of memory? (console: $console)"
[ "$status" -eq 0 ] || fail "qemu exited with status $status (console: $console)"
grep -q '^RIFFTAP-VM DONE' "$console" || fail "the guest stopped before running every script (console: $console)"
if grep '^RIFFTAP-VM FAIL' "$console" >&2; then fail "see the failures above (console: $console)"; fi
for name in "${expected[@]}"; do
  grep -q "^RIFFTAP-VM PASS $name at " "$console" || fail "$name did not report (console: $console)"
done
echo "VM PASS: ${expected[*]}"
