#!/usr/bin/env bash
# command_line.sh PANEL VERSION
# The real panel's command line: each case runs PANEL with its arguments and
# environment and checks the exit status and what the panel printed. No case
# starts the panel: the one that would has a display no server answers (the
# panel without a display is tests/shell/displayless.sh's).
set -uo pipefail
panel=$1
version=$2
source "$(dirname "$0")/../support/panel_cases.sh"

# A display number no X server answers: no socket for it.
unreachable=99
while [ -e "/tmp/.X11-unix/X$unreachable" ]; do unreachable=$((unreachable + 1)); done

no_display='no display: the one DISPLAY or WAYLAND_DISPLAY names does not answer \(with neither set, the panel runs without a window\)'

# Runs its arguments with no descriptor open but 0, 1 and 2, whatever the
# test's runner left open, so that a limit on descriptors counts from 3.
standard_streams_only='for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ "$fd" -le 2 ] || eval "exec $fd>&-"; done; exec "$@"'

# check NAME STATUS STREAM PATTERN ENV... -- ARGS...
#   In a case of its own (new_case), PANEL with ARGS under ENV and `limits`
#   (prlimit's options, none unless the caller sets them; descriptors then
#   from 3) must exit with STATUS and print on STREAM (stdout or stderr) a
#   text that PATTERN, a grep -E pattern, matches (line by line).
check() {
  local name=$1 status=$2 stream=$3 pattern=$4
  shift 4
  local env_args=()
  while [ "$1" != -- ]; do env_args+=("$1"); shift; done
  shift
  local runner=(timeout 20)
  [ -z "${limits:-}" ] || runner+=(bash -c "$standard_streams_only" bash prlimit "$limits")
  new_case "$name"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${env_args[@]}" \
    "${runner[@]}" "$panel" "$@" >"$dir/run.out" 2>"$dir/run.err"
  local got=$?
  if [ "$got" != "$status" ]; then fail "exit status $got, expected $status"
  elif ! grep -Eq -- "$pattern" "$dir/run.${stream#std}"; then fail "$stream does not match /$pattern/"
  else
    echo "ok: $name"
    passes=$((passes + 1))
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

# Out of descriptors before anything else (one left, for the loader): the
# signals cannot be caught, which is said, and the panel goes on.
limits=--nofile=4:4 check "signals that cannot be caught" 0 stderr \
  '^rifftap-panel: cannot catch SIGINT, SIGTERM and SIGHUP \(.*\): they end the panel at once' -- --version

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
