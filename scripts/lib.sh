# shellcheck shell=bash
# Shared by the scripts in this folder and the measuring scripts in bench/:
# package installation and the build (with the presets of CMakePresets.json).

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

# rifftap_read_lists ENTRY...: sets the array rifftap_real to the
# alternatives of those entries that this release's package lists have as a
# package of their own (not only as a name that others provide), in one
# look-up.
declare -A rifftap_real=()
rifftap_read_lists() {
  local names=() entry name
  rifftap_real=()
  for entry in "$@"; do
    [[ $entry == *'|'* ]] && IFS='|' read -ra names <<<"${entry// /}" && for name in "${names[@]}"; do
      rifftap_real[$name]=0
    done
  done
  [ ${#rifftap_real[@]} -eq 0 ] && return 0
  while read -r name; do rifftap_real[$name]=1; done < <(apt-cache policy "${!rifftap_real[@]}" 2>/dev/null |
    awk '/^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) } /^ *Candidate: / && $2 != "(none)" { print name }')
}

# rifftap_choice ENTRY: the package to install for an entry of the list: the
# package it names, or of alternatives the first that rifftap_real has (the
# first alternative when it has none, as before the first apt-get update).
rifftap_choice() {
  local alternatives pkg
  IFS='|' read -ra alternatives <<<"${1// /}"
  for pkg in "${alternatives[@]}"; do [ "${rifftap_real[$pkg]:-0}" = 1 ] && echo "$pkg" && return 0; done
  echo "${alternatives[0]}"
}

# rifftap_ensure_packages [PURPOSE...]: installs what those sections (all when
# none is named) name and is missing; quick when all are there.
rifftap_ensure_packages() {
  local entries=() missing=() entry
  mapfile -t entries < <(rifftap_packages "$@")
  rifftap_read_lists "${entries[@]}"
  for entry in "${entries[@]}"; do
    rifftap_installed "$(rifftap_choice "$entry")" || missing+=("$entry")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  rifftap_read_lists "${missing[@]}"
  local install=()
  local pkg
  for entry in "${missing[@]}"; do
    pkg=$(rifftap_choice "$entry")
    [[ " ${install[*]} " == *" $pkg "* ]] || install+=("$pkg")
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

# rifftap_configure PRESET [cmake options...]: configures the tree of that
# configure preset of CMakePresets.json, which holds every build's flags
# (-B DIR: in DIR instead of the preset's own folder).
rifftap_configure() {
  local preset=$1; shift
  # shellcheck disable=SC2046  # the options are words on purpose
  cmake -S "$RIFFTAP_ROOT" --preset "$preset" $(rifftap_cmake_options) "$@" >/dev/null
}

# rifftap_build PRESET [BUILD_DIR]: configures the tree of that preset (in
# BUILD_DIR when given) and builds all of it with RIFFTAP_JOBS jobs.
rifftap_build() {
  local preset=$1 dir=${2:-}
  if [ -z "$dir" ]; then
    rifftap_configure "$preset"
    (cd "$RIFFTAP_ROOT" && cmake --build --preset "$preset" -j "$RIFFTAP_JOBS")
  else
    rifftap_configure "$preset" -B "$dir"
    cmake --build "$dir" -j "$RIFFTAP_JOBS"
  fi
}
