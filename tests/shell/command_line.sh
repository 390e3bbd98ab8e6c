#!/usr/bin/env bash
# command_line.sh PANEL VERSION
# The real panel's command line: each case runs PANEL with its arguments and
# environment and checks the exit status and what the panel printed. No case
# starts the panel: the one that would has a display no server answers (the
# panel without a display is tests/shell/displayless.sh's).
set -uo pipefail
panel=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0

# A display number no X server answers: no socket for it.
unreachable=99
while [ -e "/tmp/.X11-unix/X$unreachable" ]; do unreachable=$((unreachable + 1)); done

no_display='no display: the one DISPLAY or WAYLAND_DISPLAY names does not answer \(with neither set, the panel runs without a window\)'

# check NAME STATUS STREAM PATTERN ENV... -- ARGS...
#   STREAM is stdout or stderr; PATTERN a grep -E pattern its whole text must
#   match (line by line); "=N" instead asks for exactly N lines.
check() {
  local name=$1 status=$2 stream=$3 pattern=$4
  shift 4
  local env_args=()
  while [ "$1" != -- ]; do env_args+=("$1"); shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${env_args[@]}" \
    timeout 20 "$panel" "$@" >"$out/stdout" 2>"$out/stderr"
  local got=$?
  local problem=
  if [ "$got" != "$status" ]; then problem="exit status $got, expected $status"
  elif ! grep -Eq -- "$pattern" "$out/$stream"; then problem="$stream does not match /$pattern/"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL: $name: $problem"
    echo "--- stdout:"; cat "$out/stdout"; echo "--- stderr:"; cat "$out/stderr"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

check "help" 0 stdout '^Usage: rifftap-panel \[options\]$' -- --help
check "short help" 0 stdout '^  -v, --version ' -- -h
check "version from the project" 0 stdout "^rifftap-panel ${version//./\\.}$" -- --version
check "short version" 0 stdout "^rifftap-panel ${version//./\\.}$" -- -v
check "help needs no display" 0 stdout '^Options:$' -- --help
check "unknown long option" 2 stderr "^rifftap-panel: Unknown option 'frobnicate'\.$" -- --frobnicate
check "usage after the error" 2 stderr '^Usage: rifftap-panel \[options\]$' -- --frobnicate
check "unknown short option" 2 stderr "^rifftap-panel: Unknown option 'q'\.$" -- -q
check "an argument" 2 stderr "^rifftap-panel: unexpected argument 'song.mid'$" -- song.mid
check "Qt's options are known" 2 stderr "^rifftap-panel: Unknown option 'frobnicate'\.$" -- -platform offscreen -style fusion --frobnicate
check "Qt's option wants its value" 2 stderr "Missing value after '-platform'" -- -platform
check "an X display nobody answers" 1 stderr "^$no_display$" DISPLAY=:$unreachable --

[ "$failures" = 0 ] && echo PASS || { echo "FAIL: $failures cases"; exit 1; }
