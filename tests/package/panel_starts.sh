#!/usr/bin/env bash
# panel_starts.sh WORK_DIR SOURCE_DIR BUILD_DIR
# The panel installed in the scratch root (WORK_DIR/root, made by
# make_package.sh) starts under Qt's offscreen platform: its libraries
# resolve, it reads its settings file and no interface file from disk (the one
# built into it, not one in the source or build tree), and it is still running
# once it is ready for SIGTERM; SIGTERM then closes its window, which saves the
# settings it read, and it exits with status 0. The program names neither the
# source tree nor the build tree, in 8-bit or in UTF-16 text (a QString
# literal), so it runs the same wherever it is.
#
# strace records which files the panel opens and when it takes SIGTERM; the
# test waits for those, for an open of an interface file, or for the panel's
# end, and never for a length of time. It runs under a session bus of its
# own, as on a desktop, where the panel takes its bus name without a word.
set -euo pipefail
if [ -z "${RIFFTAP_IN_BUS:-}" ]; then
  RIFFTAP_IN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
work=$(cd "$1" && pwd)
root=$work/root
panel=$root/usr/bin/rifftap-panel
run=$work/panel-run

fail() {
  echo "FAIL: $*" >&2
  [ -s "$run/stderr" ] && { echo "--- the panel's standard error:" >&2; cat "$run/stderr" >&2; }
  exit 1
}

[ -x "$panel" ] || fail "the package has no $panel"
missing=$(ldd "$panel" | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries the panel needs are missing: $missing"
for tree in "$2" "$3"; do
  named=$( { strings -a "$panel"; strings -a -e l "$panel"; } | grep -F "$tree" | head -n 3 || true)
  [ -z "$named" ] || fail "the panel names the tree it was built from, $tree: $named"
done

# A user of its own: settings with a value of each kind, so that the panel
# has a settings file to read when it opens its window. The runtime folder,
# where the panel's socket goes (at most 107 bytes of path), is under /tmp
# rather than in the build tree, which may be anywhere.
rm -rf "$run"
mkdir -p "$run/home" "$run/config/rifftap-panel"
runtime=$(mktemp -d)
settings=$run/config/rifftap-panel/rifftap-panel.conf
printf '[General]\nx=40\ny=30\nmix=7\nring=0\n' >"$settings"

env -i PATH=/usr/bin:/bin DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" HOME="$run/home" XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$runtime" \
  QT_QPA_PLATFORM=offscreen LD_LIBRARY_PATH="$root/usr/lib/x86_64-linux-gnu:$root/usr/lib" \
  strace -f -qq -e trace=open,openat,rt_sigaction -e signal=none -o "$run/trace" "$panel" </dev/null >"$run/stdout" 2>"$run/stderr" &
tracer=$!
# However the test ends, the panel ends with it.
stop() { kill $(pgrep -P "$tracer") "$tracer" 2>/dev/null || true; }
trap 'stop; rm -rf "$runtime"' EXIT

# A successful open of PATH: 'openat(AT_FDCWD, "PATH", O_RDONLY...) = 3'.
opened() { grep -F "\"$1\"" "$run/trace" 2>/dev/null | grep -q -E '= [0-9]+$'; }
# Any interface file it reads from disk is the wrong one: the panel carries
# its own.
interface_from_disk() {
  grep -o -E '"[^"]*\.ui", [^)]*\) = [0-9]+$' "$run/trace" 2>/dev/null | head -n 1 | cut -d '"' -f 2 || true
}
# Its own SIGTERM handler in place: 'rt_sigaction(SIGTERM, {sa_handler=0x...'.
handles_sigterm() { grep -q -E 'rt_sigaction\(SIGTERM, \{sa_handler=0x' "$run/trace" 2>/dev/null; }
until opened "$settings" && handles_sigterm; do
  wrong=$(interface_from_disk)
  [ -z "$wrong" ] || fail "the panel read the interface file $wrong instead of the one built into it"
  if ! kill -0 "$tracer" 2>/dev/null; then
    status=0
    wait "$tracer" || status=$?
    opened "$settings" || fail "the panel ended (exit status $status) before reading its settings"
    fail "the panel ended (exit status $status) before it was ready for SIGTERM"
  fi
  sleep 0.1
done

panel_pid=$(pgrep -P "$tracer" || true)
[ -n "$panel_pid" ] || fail "the panel ended once it was ready for SIGTERM"
rm -f "$settings"
kill -TERM "$panel_pid"
status=0
wait "$tracer" || status=$?
trap 'rm -rf "$runtime"' EXIT
# strace ends as the panel did.
[ "$status" -eq 0 ] || fail "the panel ended with status $status at SIGTERM rather than closing its window"
! grep -q '^rifftap-panel: ' "$run/stderr" || fail "the panel reported an error"
[ -f "$settings" ] || fail "the panel saved no settings when its window closed"
value() { sed -n "s/^$1=//p" "$settings"; }
[ "$(value mix)" = 7 ] && [ "$(value ring)" = 0 ] ||
  fail "the panel saved other settings than it read (mix=7, ring=0): $(tr '\n' ' ' <"$settings")"
[[ "$(value x)" =~ ^-?[0-9]+$ && "$(value y)" =~ ^-?[0-9]+$ ]] ||
  fail "the panel saved no window position: $(tr '\n' ' ' <"$settings")"
[ -z "$(interface_from_disk)" ] || fail "the panel read the interface file $(interface_from_disk) instead of the one built into it"
echo "the installed panel read its settings and no interface file from disk, and saved them when SIGTERM closed its window"
