#!/usr/bin/env bash
# make_package.sh BUILD_DIR WORK_DIR
# Makes the Debian package from BUILD_DIR with CPack into WORK_DIR/deb and
# unpacks it into the scratch root WORK_DIR/root, as dpkg would install it.
set -euo pipefail
build=$1 work=$2

rm -rf "$work"
mkdir -p "$work/deb"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
debs=("$work"/deb/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "cpack made no single package: ${debs[*]}" >&2
  exit 1
fi
dpkg -x "${debs[0]}" "$work/root"
