#!/usr/bin/env bash
# autostart.sh PANEL DESKTOP_ENTRY: the real panel's --autostart, each case
# in a fresh config folder, with no display. The entry is named like the
# installed desktop entry DESKTOP_ENTRY, passes desktop-file-validate and
# starts the panel hidden; a user's entry that turns the panel off (Hidden,
# GNOME's X-GNOME-Autostart-enabled) is replaced, one that starts it is kept
# with the keys added by hand; what would not start it and is no entry (a
# link to a device, a FIFO or a link to one, a file too large) is refused
# and left as it was; `off` removes it; a bad value changes nothing; something that is
# not a file at the path is left alone and the failure said. The folder
# follows HOME where XDG_CONFIG_HOME is relative; a relative HOME is an
# error that names it, and nothing is written where it would point. The entry
# names the program as `rifftap-panel` where PATH finds this one (as an
# installed panel is found), and by its absolute path, quoted as an Exec key's
# value holds it, where PATH does not (a build tree's).
set -uo pipefail
panel=$(realpath -- "${1:?usage: autostart.sh PANEL DESKTOP_ENTRY}")  # run from the case's folder
installed=${2:?usage: autostart.sh PANEL DESKTOP_ENTRY}
source "$(dirname "$0")/../support/panel_cases.sh"

# autostart_case NAME: a case of its own (new_case), with a home folder and an
# empty folder to run in; `entry` is where the entry goes.
autostart_case() {
  new_case "$1"
  export HOME=$dir/home
  mkdir -p "$HOME" "$dir/cwd"
  entry=$XDG_CONFIG_HOME/autostart/$(basename "$installed")
}

# As installed: PATH finds the panel, through a link.
mkdir -p "$work/bin"
ln -s "$panel" "$work/bin/rifftap-panel"
export PATH=$work/bin:$PATH

# run ARGS...: the panel without a display, in the case's empty folder; sets
# `status`.
run() {
  run_program "$panel" "$@"
}
# run_program PROGRAM ARGS...: the same with another copy of the panel.
run_program() {
  local program=$1
  shift
  (cd "$dir/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@") \
    >"$dir/run.out" 2>"$dir/run.err"
  status=$?
}

# made_in FOLDER: lists what is in FOLDER, which should be empty.
made_in() { find "$1" -mindepth 1; }

ours() { grep -qx 'Exec=rifftap-panel --hidden' "$entry" && ! grep -q '^Hidden=true' "$entry"; }

autostart_case "on"
run --autostart on
if [ "$status" != 0 ]; then
  fail "exit status $status"
elif ! [ -f "$entry" ] || ! ours; then
  fail "no entry that starts the panel hidden at $entry"
elif ! validation=$(desktop-file-validate "$entry" 2>&1) || [ -n "$validation" ]; then
  fail "desktop-file-validate: $validation"
elif ! grep -qF "$entry" "$dir/run.out"; then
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

autostart_case "on over a user's entry that turns the panel off"
mkdir -p "${entry%/*}"
printf '[Desktop Entry]\nType=Application\nName=RiffTap Panel\nExec=rifftap-panel\nHidden=true\n' >"$entry"
run --autostart on
if [ "$status" != 0 ] || ! ours; then
  fail "exit status $status; the entry: $(cat "$entry")"
else
  passes=$((passes + 1))
fi

autostart_case "on over an entry GNOME's own switch turns off"
mkdir -p "${entry%/*}"
printf '[Desktop Entry]\nType=Application\nName=RiffTap Panel\nExec=rifftap-panel --hidden\nX-GNOME-Autostart-enabled=false\n' >"$entry"
run --autostart on
if [ "$status" != 0 ] || ! ours || grep -q 'X-GNOME-Autostart-enabled=false' "$entry"; then
  fail "exit status $status; the entry: $(cat "$entry")"
else
  passes=$((passes + 1))
fi

autostart_case "on keeps the keys added by hand to an entry that starts the panel"
mkdir -p "${entry%/*}"
printf '[Desktop Entry]\nType=Application\nName=RiffTap Panel\nExec=rifftap-panel --hidden\nX-GNOME-Autostart-Delay=5\n' >"$entry"
before=$(cat "$entry")
run --autostart on
[ "$status" = 0 ] && [ "$(cat "$entry")" = "$before" ] && passes=$((passes + 1)) ||
  fail "exit status $status; the entry became: $(cat "$entry")"

# What would not start the panel and is no entry to replace: on fails, says
# so, and leaves it as it was (without blocking on a FIFO).
for kind in "a link to /dev/null" "a FIFO" "a link to a FIFO" "a file of 65 KiB"; do
  autostart_case "on over $kind"
  mkdir -p "${entry%/*}"
  case $kind in
    "a link to /dev/null") ln -s /dev/null "$entry" ;;
    "a FIFO") mkfifo "$entry" ;;
    "a link to a FIFO") mkfifo "$dir/fifo" && ln -s "$dir/fifo" "$entry" ;;
    "a file of 65 KiB") { printf '[Desktop Entry]\nExec=rifftap-panel --hidden\n'; head -c 66560 /dev/zero | tr '\0' '#'; } >"$entry" ;;
  esac
  before=$(stat -c '%F %s %N' "$entry")
  run --autostart on
  if [ "$status" != 1 ] || ! said run.err "left alone" || [ -s "$dir/run.out" ]; then
    fail "exit status $status, expected 1 with the reason said: $(cat "$dir/run.out" "$dir/run.err")"
  elif [ "$(stat -c '%F %s %N' "$entry")" != "$before" ]; then
    fail "it was changed: $(stat -c '%F %s %N' "$entry")"
  else
    passes=$((passes + 1))
  fi
done

autostart_case "off"
run --autostart on
run --autostart off
if [ "$status" != 0 ] || [ -e "$entry" ]; then
  fail "exit status $status; the entry is still there: $([ -e "$entry" ] && echo yes || echo no)"
else
  run --autostart off
  [ "$status" = 0 ] && passes=$((passes + 1)) || fail "'off' without an entry: exit status $status"
fi

autostart_case "a bad value"
rm -r "$XDG_CONFIG_HOME"
run --autostart maybe
if [ "$status" != 2 ] || [ -e "$XDG_CONFIG_HOME" ] || ! said run.err "on or off"; then
  fail "exit status $status, expected 2 with nothing written"
else
  passes=$((passes + 1))
fi

autostart_case "a folder at the entry's path"
mkdir -p "$entry"
run --autostart on
if [ "$status" != 1 ] || ! [ -d "$entry" ] || ! grep -qE "not a (regular )?file" "$dir/run.err"; then
  fail "on: exit status $status, expected 1 with the folder kept and the reason said"
else
  run --autostart off
  if [ "$status" != 1 ] || ! [ -d "$entry" ]; then
    fail "off: exit status $status, expected 1 with the folder kept"
  else
    passes=$((passes + 1))
  fi
fi

autostart_case "a relative XDG_CONFIG_HOME is passed over for HOME's"
XDG_CONFIG_HOME=config run --autostart on
entry=$HOME/.config/autostart/$(basename "$installed")
if [ "$status" != 0 ] || ! [ -f "$entry" ] || ! ours || [ -n "$(made_in "$dir/cwd")" ]; then
  fail "exit status $status, expected 0 with the entry at $entry and nothing in the folder it ran in:" \
    "$(made_in "$dir/cwd")"
else
  passes=$((passes + 1))
fi

autostart_case "a panel PATH does not find, in a folder with characters to quote"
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

# Wherever HOME is relative to, nothing is written: on and off both fail,
# naming HOME.
for value in on off; do
  autostart_case "$value with a relative HOME"
  HOME=relative XDG_CONFIG_HOME= run --autostart "$value"
  if [ "$status" != 1 ] || ! said run.err '^rifftap-panel: .*HOME is "relative"' || [ -s "$dir/run.out" ] ||
    [ -n "$(made_in "$dir/cwd")" ]; then
    fail "exit status $status, expected 1 with HOME named and nothing written: $(made_in "$dir/cwd")"
  else
    passes=$((passes + 1))
  fi
done

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
