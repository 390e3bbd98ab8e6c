#!/usr/bin/env bash
# Unpacks the kernel of a Debian release (the package that its
# linux-image-amd64 depends on: linux-image-6.1.0-N-amd64 for bookworm,
# linux-image-6.12.N+deb13-amd64 for trixie) into DIR/root and writes its
# version to DIR/version; does nothing when DIR already holds one. The
# package is fetched with `apt-get download` and never installed, through an
# apt configuration of its own that names RELEASE, with its own package lists
# and cache: the host's apt setup is neither read for packages nor changed,
# so any release's kernel comes to a host of any release.
#
# Several build trees share one DIR, and may ask for it at the same time: a
# lock (DIR.lock) lets one fetch while the others wait, and the kernel is
# unpacked beside DIR and renamed into place, so DIR is either absent or
# complete, even when a fetch is killed half-way.
#
# usage: fetch_kernel.sh DIR [RELEASE]   (RELEASE: bookworm by default)
set -euo pipefail
dir=${1%/}
release=${2:-bookworm}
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

# The Debian archive the host's sources name (its mirror), or Debian's own.
debian_mirror() {
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    sed -n -e 's/^deb \(\[[^]]*\] \)\{0,1\}\([a-z]*:\/\/[^ ]*\/debian\/\{0,1\}\) .*/\2/p' \
      -e 's/^URIs: *\([a-z]*:\/\/[^ ]*\/debian\/\{0,1\}\)\( .*\)\{0,1\}$/\1/p' | head -n 1 || true
}
mirror=$(debian_mirror)
mirror=${mirror:-http://deb.debian.org/debian}

# Made beside DIR, on the same file system, so that the rename is atomic.
new=$(mktemp -d "$dir.new.XXXXXX")
chmod 755 "$new"
trap 'rm -rf "$new"' EXIT
apt=$new/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$new/download"
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $release main" >"$apt/sources.list"
cat >"$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/parts";
Dir::Etc::PreferencesParts "$apt/parts";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
Dir::State::status "/dev/null";
Acquire::Languages "none";
EOF
export APT_CONFIG=$apt/apt.conf

echo "fetch_kernel: reading $release's package list from $mirror"
if ! apt-get update -q >"$new/update.log" 2>&1; then
  cat "$new/update.log" >&2
  echo "fetch_kernel: apt-get update for $release failed (no network, or no such release at $mirror)" >&2
  exit 1
fi
package=$(apt-cache depends linux-image-amd64 2>/dev/null |
  sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*-amd64\)$/\1/p' | head -n 1 || true)
[ -n "$package" ] || { echo "fetch_kernel: $release has no linux-image-amd64 that names a kernel" >&2; exit 1; }

echo "fetch_kernel: downloading $package"
(cd "$new/download" && apt-get download -q "$package") >"$new/download.log" 2>&1 || true
deb=$(find "$new/download" -name "${package}_*.deb" | head -n 1)
if [ -z "$deb" ]; then
  cat "$new/download.log" >&2
  echo "fetch_kernel: apt-get download $package failed (no network?)" >&2
  exit 1
fi
dpkg-deb -x "$deb" "$new/root"
rm -rf "$new/download" "$apt"
version=${package#linux-image-}
[ -f "$new/root/boot/vmlinuz-$version" ] || { echo "fetch_kernel: $deb holds no boot/vmlinuz-$version" >&2; exit 1; }
echo "$version" >"$new/version"
# What is left at DIR is incomplete (complete is checked above, under the lock).
rm -rf "$dir"
mv -T "$new" "$dir"
trap - EXIT
