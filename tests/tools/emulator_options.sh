#!/usr/bin/env bash
# emulator_options.sh EMULATOR VERSION
# rifftap-emulator's command line, which it reads before it opens the
# sequencer (none is needed here): --version and --help print and exit 0; a
# usage error is two lines on standard error, the reason, naming the option or
# value at fault, and the pointer to --help, with exit status 2.
set -uo pipefail
emulator=${1:?usage: emulator_options.sh EMULATOR VERSION}
version=${2:?usage: emulator_options.sh EMULATOR VERSION}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
try="Try 'rifftap-emulator --help' for more information."

# expect STATUS STDOUT-FIRST-LINE STDERR ARGS...: the exit status, the first
# line of standard output and the whole of standard error.
expect() {
  local status=$1 out=$2 err=$3
  shift 3
  timeout 20 "$emulator" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" != "$status" ] || [ "$(head -n 1 "$work/out")" != "$out" ] || [ "$(cat "$work/err")" != "$err" ]; then
    echo "FAIL: $*: exit status $got (expected $status)"
    echo "--- stdout:"; cat "$work/out"
    echo "--- stderr:"; cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok: $*"
  fi
}

expect 0 "rifftap-emulator $version" "" --version
expect 0 "usage: rifftap-emulator [--name NAME] [--raw] [--exit-after N] [--accept-unconnected]" "" --help
grep -q -- '--version  *print the version and exit' "$work/out" || { echo "FAIL: --help does not list --version"; failures=$((failures + 1)); }
expect 2 "" "rifftap-emulator: unknown option '--bogus'"$'\n'"$try" --bogus
expect 2 "" "rifftap-emulator: unknown option '-x'"$'\n'"$try" --raw -x
expect 2 "" "rifftap-emulator: unexpected argument 'song.mid'"$'\n'"$try" song.mid
expect 2 "" "rifftap-emulator: --name needs a NAME that is not empty"$'\n'"$try" --name
expect 2 "" "rifftap-emulator: --name needs a NAME that is not empty"$'\n'"$try" --name ""
expect 2 "" "rifftap-emulator: --exit-after needs a number N"$'\n'"$try" --exit-after
expect 2 "" "rifftap-emulator: --exit-after takes a whole number from 1, not '0'"$'\n'"$try" --exit-after 0
expect 2 "" "rifftap-emulator: --exit-after takes a whole number from 1, not '3x'"$'\n'"$try" --exit-after 3x
expect 2 "" "rifftap-emulator: --raw is given more than once"$'\n'"$try" --raw --raw
expect 2 "" "rifftap-emulator: --name is given more than once"$'\n'"$try" --name a --name b

[ "$failures" = 0 ] || exit 1
echo "PASS"
