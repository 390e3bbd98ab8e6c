# Shared by the scripts in this folder and the measuring scripts in bench/:
# package installation and the build.
# shellcheck shell=bash

RIFFTAP_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RIFFTAP_JOBS=$(nproc 2>/dev/null || echo 2)

rifftap_packages() {
  grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$RIFFTAP_ROOT/scripts/packages.txt"
}

# Installs the packages of scripts/packages.txt that are missing; quick when
# all are there.
rifftap_ensure_packages() {
  local missing=() pkg
  while read -r pkg; do
    if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
      missing+=("$pkg")
    fi
  done < <(rifftap_packages)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# rifftap_build BUILD_DIR [cmake options...]
rifftap_build() {
  local dir=$1; shift
  cmake -S "$RIFFTAP_ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$RIFFTAP_JOBS"
}
