#!/usr/bin/env bash
# autostart.sh PANEL DESKTOP_ENTRY: the real panel's --autostart, each case
# in a fresh config folder, with no display. The entry is named like the
# installed desktop entry DESKTOP_ENTRY, passes desktop-file-validate and
# starts the panel hidden; a user's entry that turns the panel off is
# replaced; `off` removes it; a bad value changes nothing; something that is
# not a file at the path is left alone and the failure said. The entry names
# the program as `rifftap-panel` where PATH finds this one (as an installed
# panel is found), and by its absolute path, quoted as an Exec key's value
# holds it, where PATH does not (a build tree's).
set -uo pipefail
panel=${1:?usage: autostart.sh PANEL DESKTOP_ENTRY}
installed=${2:?usage: autostart.sh PANEL DESKTOP_ENTRY}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

fail() {
  echo "FAIL: $case: $*"
  echo "--- stdout:"; cat "$work/stdout"; echo "--- stderr:"; cat "$work/stderr"
  failures=$((failures + 1))
}

# new_case NAME: a fresh config folder; `entry` is where the entry goes.
new_case() {
  case=$1
  export XDG_CONFIG_HOME=$work/config$((passes + failures))
  entry=$XDG_CONFIG_HOME/autostart/$(basename "$installed")
}

# As installed: PATH finds the panel, through a link.
mkdir -p "$work/bin"
ln -s "$panel" "$work/bin/rifftap-panel"
export PATH=$work/bin:$PATH

# run ARGS...: the panel without a display; sets `status`.
run() {
  run_program "$panel" "$@"
}
run_program() {
  local program=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" >"$work/stdout" 2>"$work/stderr"
  status=$?
}

ours() { grep -qx 'Exec=rifftap-panel --hidden' "$entry" && ! grep -q '^Hidden=true' "$entry"; }

new_case "on"
run --autostart on
if [ "$status" != 0 ]; then
  fail "exit status $status"
elif ! [ -f "$entry" ] || ! ours; then
  fail "no entry that starts the panel hidden at $entry"
elif ! validation=$(desktop-file-validate "$entry" 2>&1) || [ -n "$validation" ]; then
  fail "desktop-file-validate: $validation"
elif ! grep -qF "$entry" "$work/stdout"; then
  fail "stdout does not name the entry"
else
  before=$(cat "$entry")
  run --autostart on
  if [ "$status" != 0 ] || [ "$(cat "$entry")" != "$before" ]; then
    fail "a second 'on' changed the entry or failed (exit status $status)"
  else
    passes=$((passes + 1))
  fi
fi

new_case "on over a user's entry that turns the panel off"
mkdir -p "${entry%/*}"
printf '[Desktop Entry]\nType=Application\nName=RiffTap Panel\nExec=rifftap-panel\nHidden=true\n' >"$entry"
run --autostart on
if [ "$status" != 0 ] || ! ours; then
  fail "exit status $status; the entry: $(cat "$entry")"
else
  passes=$((passes + 1))
fi

new_case "off"
run --autostart on
run --autostart off
if [ "$status" != 0 ] || [ -e "$entry" ]; then
  fail "exit status $status; the entry is still there: $([ -e "$entry" ] && echo yes || echo no)"
else
  run --autostart off
  [ "$status" = 0 ] && passes=$((passes + 1)) || fail "'off' without an entry: exit status $status"
fi

new_case "a bad value"
run --autostart maybe
if [ "$status" != 2 ] || [ -e "$XDG_CONFIG_HOME" ] || ! grep -q "on or off" "$work/stderr"; then
  fail "exit status $status, expected 2 with nothing written"
else
  passes=$((passes + 1))
fi

new_case "a folder at the entry's path"
mkdir -p "$entry"
run --autostart on
if [ "$status" != 1 ] || ! [ -d "$entry" ] || ! grep -q "not a file" "$work/stderr"; then
  fail "on: exit status $status, expected 1 with the folder kept and the reason said"
else
  run --autostart off
  if [ "$status" != 1 ] || ! [ -d "$entry" ]; then
    fail "off: exit status $status, expected 1 with the folder kept"
  else
    passes=$((passes + 1))
  fi
fi

new_case "a panel PATH does not find, in a folder with characters to quote"
odd="$work/my \"odd\" \$folder\\ 100%"
mkdir -p "$odd"
cp "$panel" "$odd/rifftap-panel"
run_program "$odd/rifftap-panel" --autostart on
# Quoted, with " $ \ escaped inside the quotes and % doubled; then \ escaped again as in any value.
quoted=$(printf '%s' "$odd/rifftap-panel" | sed -e 's/[\\"$`]/\\&/g' -e 's/%/%%/g' -e 's/\\/\\\\/g')
if [ "$status" != 0 ] || ! grep -qxF "Exec=\"$quoted\" --hidden" "$entry"; then
  fail "exit status $status; expected Exec=\"$quoted\" --hidden in: $(cat "$entry")"
elif ! validation=$(desktop-file-validate "$entry" 2>&1) || [ -n "$validation" ]; then
  fail "desktop-file-validate: $validation"
else
  passes=$((passes + 1))
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
