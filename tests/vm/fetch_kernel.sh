#!/usr/bin/env bash
# Unpacks Debian's current linux-image-6.1.0-*-amd64 package into DIR/root
# and writes its version to DIR/version; does nothing when DIR already holds
# one. The package is fetched with `apt-get download` and never installed.
#
# Several build trees share one DIR, and may ask for it at the same time: a
# lock (DIR.lock) lets one fetch while the others wait, and the kernel is
# unpacked beside DIR and renamed into place, so DIR is either absent or
# complete, even when a fetch is killed half-way.
#
# usage: fetch_kernel.sh DIR
set -euo pipefail
dir=${1%/}
complete() { [ -s "$dir/version" ] && [ -f "$dir/root/boot/vmlinuz-$(cat "$dir/version")" ]; }
complete && exit 0

mkdir -p "$(dirname "$dir")"
exec 9>"$dir.lock"
flock 9
# Another fetch may have finished while this one waited.
complete && exit 0
for tool in apt-get apt-cache dpkg-deb; do
  command -v $tool >/dev/null || { echo "fetch_kernel: $tool is missing: this needs Debian's apt" >&2; exit 1; }
done

# linux-image-amd64 depends on the current ABI's image, linux-image-6.1.0-N-amd64.
find_package_name() {
  package=$(apt-cache depends linux-image-amd64 2>/dev/null |
    sed -n 's/^ *Depends: \(linux-image-6\.1\.0-[0-9]*-amd64\)$/\1/p' | head -n 1 || true)
  if [ -z "$package" ]; then
    package=$(apt-cache search --names-only '^linux-image-6\.1\.0-[0-9]+-amd64$' 2>/dev/null |
      awk '{print $1}' | sort -V | tail -n 1 || true)
  fi
}
find_package_name
# A fresh machine may have no package lists yet: read them once.
if [ -z "$package" ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo -n)
  "${sudo[@]}" apt-get update -qq >/dev/null 2>&1 || true
  find_package_name
fi
if [ -z "$package" ]; then
  echo "fetch_kernel: apt knows no linux-image-6.1.0-*-amd64 package: run apt-get update" >&2
  exit 1
fi

# Made beside DIR, on the same file system, so that the rename is atomic.
new=$(mktemp -d "$dir.new.XXXXXX")
chmod 755 "$new"
trap 'rm -rf "$new"' EXIT
mkdir -p "$new/download"
echo "fetch_kernel: downloading $package"
(cd "$new/download" && apt-get download -q "$package") >"$new/download.log" 2>&1 || true
deb=$(find "$new/download" -name "${package}_*.deb" | head -n 1)
if [ -z "$deb" ]; then
  cat "$new/download.log" >&2
  echo "fetch_kernel: apt-get download $package failed (no network, or stale lists: run apt-get update)" >&2
  exit 1
fi
dpkg-deb -x "$deb" "$new/root"
rm -rf "$new/download"
version=${package#linux-image-}
[ -f "$new/root/boot/vmlinuz-$version" ] || { echo "fetch_kernel: $deb holds no boot/vmlinuz-$version" >&2; exit 1; }
echo "$version" >"$new/version"
# What is left at DIR is incomplete (complete is checked above, under the lock).
rm -rf "$dir"
mv -T "$new" "$dir"
trap - EXIT
