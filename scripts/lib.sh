# shellcheck shell=bash
# Shared by the scripts in this folder and the measuring scripts in bench/:
# package installation and the build.

RIFFTAP_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The processors this process may use (nproc honours taskset).
RIFFTAP_JOBS=$(nproc 2>/dev/null || echo 2)

# rifftap_packages [PURPOSE...]: the entries of those sections of
# scripts/packages.txt, all of them when none is named, one a line: a package,
# or alternatives "A | B" (the first that the release has is installed).
rifftap_packages() {
  awk -v wanted=" $* " '
    /^[[:space:]]*(#|$)/ { next }
    /^\[[a-z]+\][[:space:]]*$/ { section = substr($1, 2, length($1) - 2); next }
    wanted == "  " || index(wanted, " " section " ") { sub(/[[:space:]]+$/, ""); print }
  ' "$RIFFTAP_ROOT/scripts/packages.txt"
}

rifftap_installed() { [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]; }

# rifftap_real_package NAME: true when this release's package lists have a
# package NAME (not only other packages that provide it).
rifftap_real_package() {
  local candidate
  candidate=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p')
  [ -n "$candidate" ] && [ "$candidate" != "(none)" ]
}

# rifftap_ensure_packages [PURPOSE...]: installs what those sections (all when
# none is named) name and is missing; quick when all are there. An entry of
# alternatives is there when one of them is installed; otherwise its first
# alternative that the release has is installed.
rifftap_ensure_packages() {
  local missing=() entry alternatives pkg chosen
  while read -r entry; do
    IFS='|' read -ra alternatives <<<"${entry// /}"
    chosen=
    for pkg in "${alternatives[@]}"; do rifftap_installed "$pkg" && chosen=$pkg && break; done
    [ -n "$chosen" ] || missing+=("$entry")
  done < <(rifftap_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  local install=()
  for entry in "${missing[@]}"; do
    IFS='|' read -ra alternatives <<<"${entry// /}"
    chosen=${alternatives[0]}
    for pkg in "${alternatives[@]}"; do rifftap_real_package "$pkg" && chosen=$pkg && break; done
    install+=("$chosen")
  done
  echo "Installing missing packages: ${install[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${install[@]}"
}

# The kernels the VM tests boot, Debian 12's and Debian 13's, unpacked once
# for every build tree (tests/vm/fetch_kernel.sh fetches each when its folder
# is empty).
RIFFTAP_VM_KERNEL_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/rifftap-panel/vm-kernel
RIFFTAP_VM_TRIXIE_KERNEL_CACHE=$RIFFTAP_VM_KERNEL_CACHE-trixie

# Options for every configure: ccache when it is there (and none when it has
# gone, so that a tree configured with it still builds).
rifftap_cmake_options() {
  local launcher=
  if command -v ccache >/dev/null; then launcher=ccache; fi
  echo "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher -DCMAKE_C_COMPILER_LAUNCHER=$launcher"
}

# rifftap_configure BUILD_DIR [cmake options...]
rifftap_configure() {
  local dir=$1; shift
  # shellcheck disable=SC2046  # the options are words on purpose
  cmake -S "$RIFFTAP_ROOT" -B "$dir" $(rifftap_cmake_options) "$@" >/dev/null
}

# rifftap_build BUILD_DIR [cmake options...]: configures and builds with
# RIFFTAP_JOBS jobs.
rifftap_build() {
  local dir=$1; shift
  rifftap_configure "$dir" "$@"
  cmake --build "$dir" -j "$RIFFTAP_JOBS"
}
