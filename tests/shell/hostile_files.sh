#!/usr/bin/env bash
# hostile_files.sh PANEL: the real panel (offscreen, each case in fresh
# folders) with odd things where it keeps its files. In every case it starts,
# a later launch finds it, SIGTERM ends it with its values saved, and what it
# saved it reads back at its next start:
#   lock paths        a FIFO, a link to /dev/zero and a folder at the lock
#                     beside the settings file and at the runtime lock
#   full file         a settings file of 65,535 bytes, most of it one key the
#                     panel does not know: the save stays within what the
#                     reader takes, the whole file is kept as .bad
#   200 MB file       good first lines, then junk: their values are used
#   CR line ends      a file with lone CRs reads as a good file
# Waits are for events (a socket file, an exit), each bounded by 10 s.
set -u
panel=${1:?usage: hostile_files.sh PANEL}
export QT_QPA_PLATFORM=offscreen
source "$(dirname "$0")/../support/panel_cases.sh"

# run NAME: starts the panel, has a later launch find it, and ends it with
# SIGTERM; false with the reason in `reason` when any step fails.
run() {
  start "$1"
  local first=$pid
  wait_until test -S "$socket" || { reason="$1: no socket"; return 1; }
  start "$1-launch"
  wait_until exited "$pid" || { reason="$1: a later launch still runs 10 s after it started"; return 1; }
  said "$1-launch.err" "already running" || { reason="$1: a later launch did not find the panel"; return 1; }
  kill -TERM "$first"
  wait_until exited "$first" || { reason="$1: still running 10 s after SIGTERM"; return 1; }
  wait "$first" || { reason="$1: exit status $? after SIGTERM"; return 1; }
}

# make_thing KIND PATH: what stands at a lock path.
make_thing() {
  case $1 in
    fifo) mkfifo "$2" ;;
    zero) ln -s /dev/zero "$2" ;;
    folder) mkdir "$2" ;;
  esac
}

# --- lock paths
for lock in settings runtime; do
  for kind in fifo zero folder; do
    new_case "$kind at the $lock lock"
    case $lock in
      settings) path=$conf.lock ;;
      runtime) path=$XDG_RUNTIME_DIR/rifftap-panel.lock ;;
    esac
    make_thing "$kind" "$path"
    # Values a save changes: the level clamped to 32, the ring its default.
    printf '[General]\nmix=40\nring=5\nx=100\ny=120\n' >"$conf"
    if ! run panel; then
      fail "$reason"
    elif [ "$(value mix)" != 32 ] || [ "$(value ring)" != 1 ]; then
      fail "the values were not saved: $(tr '\n' ' ' <"$conf")"
    elif { [ "$kind" = folder ] && [ ! -d "$path" ]; } || { [ "$kind" = fifo ] && [ ! -p "$path" ]; } ||
      { [ "$kind" = zero ] && [ ! -L "$path" ]; }; then
      fail "what stood at the lock path was replaced"
    elif ! said panel.err "$path is a"; then
      fail "the panel did not say what stands at the lock path"
    else
      passes=$((passes + 1))
    fi
  done
done

# check_read_back FILE_BEFORE: after a run over a file the panel had to set
# aside, the original is kept whole as .bad, the new file is within 64 KiB,
# and the next start reads it without a word about it, keeping mix=12 ring=0.
# The file's first lines are [General] mix=12 ring=0.
check_read_back() {
  if ! cmp -s "$1" "$conf.bad"; then
    fail "the original file is not kept whole as $conf.bad"
  elif [ "$(stat -c %s "$conf")" -gt 65536 ]; then
    fail "the saved file is larger than 64 KiB: $(stat -c %s "$conf") bytes"
  elif [ "$(value mix)" != 12 ] || [ "$(value ring)" != 0 ]; then
    fail "the values of its first lines were lost: mix=$(value mix) ring=$(value ring)"
  elif ! run again; then
    fail "$reason"
  elif grep -q "$conf" "$dir/again.err"; then
    fail "the panel did not take the file it saved: $(cat "$dir/again.err")"
  elif [ "$(value mix)" != 12 ] || [ "$(value ring)" != 0 ]; then
    fail "the next start did not read the saved values: mix=$(value mix) ring=$(value ring)"
  else
    passes=$((passes + 1))
  fi
}

# --- a file as large as the reader takes, less one byte, without the window's
# place: the save adds it
new_case "full file"
head=$'[General]\nmix=12\nring=0\n'
filler=$((65535 - ${#head} - 6))
{ printf '%s' "$head"; printf 'long='; head -c "$filler" /dev/zero | tr '\0' v; printf '\n'; } >"$conf"
cp "$conf" "$dir/before"
if [ "$(stat -c %s "$conf")" -ne 65535 ]; then
  fail "the test's file is $(stat -c %s "$conf") bytes, not 65,535"
elif ! run panel; then
  fail "$reason"
elif ! said panel.err "dropped 1 settings"; then
  fail "the panel did not say that it dropped the long key"
else
  check_read_back "$dir/before"
fi

# --- 200 MB: good first lines, then ten million junk keys
new_case "200 MB file"
{ printf '[General]\nmix=12\nring=0\nx=100\ny=50\n'; yes 'junk=1' | head -n 30000000 | head -c 200000000; } >"$conf"
ln "$conf" "$dir/before"  # the same file, without another 200 MB
if ! run panel; then
  fail "$reason"
elif ! said panel.err "larger than 64 KiB"; then
  fail "the panel did not say that the file is too large"
else
  check_read_back "$dir/before"
fi

# --- CR line ends
new_case "CR line ends"
printf '[General]\rmix=12\rring=0\rx=100\ry=100\r' >"$conf"
if ! run panel; then
  fail "$reason"
elif grep -q "$conf" "$dir/panel.err" || [ -e "$conf.bad" ]; then
  fail "the file was taken as damaged"
elif [ "$(value mix)" != 12 ] || [ "$(value ring)" != 0 ] || [ "$(value x)" != 100 ]; then
  fail "its values were not read: $(tr '\n' ' ' <"$conf")"
else
  passes=$((passes + 1))
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
