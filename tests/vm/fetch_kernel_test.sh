#!/usr/bin/env bash
# fetch_kernel.sh against stand-ins for apt-get, apt-cache and dpkg-deb (on
# PATH before the real ones): two build trees fetching into one empty cache
# at the same time download once and both find it complete; an incomplete
# cache left by a killed fetch of the old kind is replaced; a failed download
# leaves no cache behind; apt reads only the fetch's own sources, which name
# the release asked for.
#
# usage: fetch_kernel_test.sh FETCH_KERNEL WORK_DIR
set -euo pipefail
fetch=$1 work=$2
rm -rf "$work"
mkdir -p "$work/bin"
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/bin/apt-cache" <<'EOF'
#!/bin/sh
[ "$1" = depends ] && echo "  Depends: linux-image-6.1.0-99-amd64"
exit 0
EOF
# The download is slow enough for the second fetch to arrive during it.
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
if [ "$1" = update ]; then
  sources=$(sed -n 's/^Dir::Etc::SourceList "\(.*\)";$/\1/p' "${APT_CONFIG:-/nonexistent}")
  cat "$sources" >>"$FAKE_APT_LOG.sources" || echo "no sources of its own" >>"$FAKE_APT_LOG.sources"
fi
[ "$1" = download ] || exit 0
echo download >>"$FAKE_APT_LOG"
sleep 1
[ -n "${FAKE_APT_FAIL:-}" ] && exit 100
echo deb >"${3}_1_amd64.deb"
EOF
cat >"$work/bin/dpkg-deb" <<'EOF'
#!/bin/sh
mkdir -p "$3/boot" && echo kernel >"$3/boot/vmlinuz-6.1.0-99-amd64"
EOF
chmod +x "$work/bin"/*
export PATH="$work/bin:$PATH" FAKE_APT_LOG="$work/downloads"

cache=$work/cache/vm-kernel
"$fetch" "$cache" >"$work/first.log" 2>&1 &
first=$!
sleep 0.3
"$fetch" "$cache" >"$work/second.log" 2>&1 || fail "the second fetch failed: $(cat "$work/second.log")"
wait $first || fail "the first fetch failed: $(cat "$work/first.log")"
[ "$(wc -l <"$work/downloads")" -eq 1 ] || fail "two fetches downloaded $(wc -l <"$work/downloads") times"
[ "$(cat "$cache/version")" = 6.1.0-99-amd64 ] || fail "no version in the cache"
[ -f "$cache/root/boot/vmlinuz-6.1.0-99-amd64" ] || fail "no kernel in the cache"
leftovers=$(find "$work/cache" -maxdepth 1 -name 'vm-kernel.new.*')
[ -z "$leftovers" ] || fail "scratch folders left: $leftovers"

# A cache with a kernel but no version (a fetch killed before its end).
rm -f "$cache/version" "$work/downloads"
"$fetch" "$cache" >/dev/null 2>&1 || fail "the fetch over an incomplete cache failed"
[ "$(cat "$cache/version")" = 6.1.0-99-amd64 ] || fail "the incomplete cache was not completed"

rm -rf "$cache"
if FAKE_APT_FAIL=1 "$fetch" "$cache" >"$work/failed.log" 2>&1; then fail "a failed download passed"; fi
grep -q 'apt-get download .* failed' "$work/failed.log" || fail "no message for the failed download"
[ ! -e "$cache" ] || fail "a failed download left $cache"
leftovers=$(find "$work/cache" -maxdepth 1 -name 'vm-kernel.new.*')
[ -z "$leftovers" ] || fail "a failed download left $leftovers"
# Another release's kernel, through sources that name it.
rm -f "$work/downloads.sources"
"$fetch" "$work/cache/trixie" trixie >/dev/null 2>&1 || fail "the fetch of trixie's kernel failed"
grep -q '^deb \[[^]]*\] [a-z]*://[^ ]* trixie main$' "$work/downloads.sources" ||
  fail "the fetch for trixie read other sources: $(cat "$work/downloads.sources")"
echo "PASS"
