#!/usr/bin/env bash
# leak_check.sh PROGRAM SUPPRESSIONS
# Runs the sanitized leak_check under LeakSanitizer with SUPPRESSIONS (added
# to the LSAN_OPTIONS given): without a leak of its own it must exit 0 (what
# third-party libraries leak is suppressed), and with one it must fail with
# LeakSanitizer's report naming the function that leaked.
set -euo pipefail
program=$1 suppressions=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/rifftap-leak-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions"
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! "$program" >"$work/clean.log" 2>&1; then
  cat "$work/clean.log" >&2
  fail "the program without a leak of its own failed: a leak the suppressions do not cover, or another fault"
fi

status=0
"$program" leak >"$work/leak.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || { cat "$work/leak.log" >&2; fail "our own leak passed: the suppressions hide it"; }
grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$work/leak.log" ||
  { cat "$work/leak.log" >&2; fail "the leaking run failed (exit $status) without LeakSanitizer's report"; }
grep -q 'lose_a_block' "$work/leak.log" ||
  { cat "$work/leak.log" >&2; fail "LeakSanitizer's report does not name lose_a_block"; }
echo "PASS: no report without our leak; our leak reported (exit $status)"
