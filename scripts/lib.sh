# shellcheck shell=bash
# Shared by the scripts in this folder and the measuring scripts in bench/:
# package installation and the build.

RIFFTAP_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The processors this process may use (nproc honours taskset).
RIFFTAP_JOBS=$(nproc 2>/dev/null || echo 2)

# rifftap_packages [PURPOSE...]: the packages of those sections of
# scripts/packages.txt, all of them when none is named.
rifftap_packages() {
  awk -v wanted=" $* " '
    /^[[:space:]]*(#|$)/ { next }
    /^\[[a-z]+\][[:space:]]*$/ { section = substr($1, 2, length($1) - 2); next }
    wanted == "  " || index(wanted, " " section " ") { print $1 }
  ' "$RIFFTAP_ROOT/scripts/packages.txt"
}

# rifftap_ensure_packages [PURPOSE...]: installs the packages of those
# sections (all when none is named) that are missing; quick when all are there.
rifftap_ensure_packages() {
  local missing=() pkg
  while read -r pkg; do
    if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
      missing+=("$pkg")
    fi
  done < <(rifftap_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The kernel the VM tests boot, unpacked once for every build tree
# (tests/vm/fetch_kernel.sh fetches it when the folder is empty).
RIFFTAP_VM_KERNEL_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/rifftap-panel/vm-kernel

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
