#!/usr/bin/env bash
# check_package.sh CHECK WORK_DIR [ARGS...]
# Checks the package that make_package.sh made in WORK_DIR (WORK_DIR/deb/*.deb,
# unpacked in WORK_DIR/root). Prints what is wrong and exits 1 when a check
# fails.
set -euo pipefail
check=$1 work=$2
shift 2
root=$work/root
debs=("$work"/deb/*.deb)
deb=${debs[0]}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# contents EXPECTED_FILES DEPENDENCY...
# The package holds exactly the files listed in EXPECTED_FILES (paths under
# the root, one a line), its programs are stripped, each bitmap icon is of
# the size its folder names, and Depends names each DEPENDENCY.
check_contents() {
  local expected=$1
  shift
  local listed
  listed=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
  if ! diff -u <(sort "$expected") <(echo "$listed") >"$work/contents.diff"; then
    cat "$work/contents.diff" >&2
    fail "the package's files differ from the expected ones (- missing, + unexpected)"
  fi
  local program
  for program in "$root"/usr/bin/*; do
    [ -e "$program" ] || continue
    file -b "$program" | grep -q ', stripped' || fail "$program is not stripped: $(file -b "$program")"
  done
  local png size
  while read -r png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    file -b "$png" | grep -q "^PNG image data, ${size/x/ x }," || fail "$png is not a ${size} PNG: $(file -b "$png")"
  done < <(find "$root/usr/share/icons" -name '*.png' 2>/dev/null)
  local depends dependency
  depends=$(dpkg-deb -f "$deb" Depends)
  for dependency in "$@"; do
    [[ ", $depends," =~ [[:space:]]${dependency}[[:space:]\(,] ]] || fail "Depends lacks $dependency: $depends"
  done
}

# versions METAINFO_RELATIVE_PATH
# The package's version, its changelog's latest entry, the metainfo's latest
# release and the manual pages' headers agree.
check_versions() {
  local version changelog release
  version=$(dpkg-deb -f "$deb" Version)
  changelog=$(zcat "$root/usr/share/doc/rifftap-panel/changelog.gz" | dpkg-parsechangelog -l - -S Version)
  release=$(grep -o '<release [^>]*version="[^"]*"' "$root/$1" | head -n 1 | sed 's/.*version="\([^"]*\)"/\1/')
  [ "$version" = "$changelog" ] || fail "package version $version, changelog's latest entry $changelog"
  [ "$version" = "$release" ] || fail "package version $version, metainfo's latest release $release"
  local page
  for page in "$root"/usr/share/man/man1/*.1.gz; do
    zcat "$page" | grep -q "^\.TH .*\"rifftap-panel $version\"" ||
      fail "$(basename "$page") is not headed with version $version: $(zcat "$page" | grep '^\.TH')"
  done
}

check_lintian() {
  # Errors fail; warnings and notes are shown for whoever reads the log.
  local report status=0
  report=$(lintian --fail-on error --display-info "$deb" 2>&1) || status=$?
  grep -v 'running with root privileges' <<<"$report" || true
  [ "$status" -eq 0 ] || fail "lintian reports errors"
}

# desktop ICON_SIZE...
# Each desktop entry validates clean and gives a menu what it reads: a name,
# categories, a program in the package and an icon in the package at every
# size, named with the application's id, and its texts in German, Spanish
# and French.
check_desktop() {
  local entries=("$root"/usr/share/applications/*.desktop)
  [ -f "${entries[0]}" ] || fail "the package has no desktop entry"
  local entry report
  for entry in "${entries[@]}"; do
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
    local name categories exec icon hidden
    name=$(sed -n 's/^Name=//p' "$entry" | head -n 1)
    categories=$(sed -n 's/^Categories=//p' "$entry" | head -n 1)
    exec=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
    icon=$(sed -n 's/^Icon=//p' "$entry" | head -n 1)
    hidden=$(sed -n -e 's/^NoDisplay=//p' -e 's/^Hidden=//p' "$entry")
    [ -n "$name" ] || fail "$entry: no Name"
    [ -n "$categories" ] || fail "$entry: no Categories, so no place in a menu"
    [[ "$hidden" != *true* ]] || fail "$entry: hidden from menus"
    exec=${exec%% *}
    [[ "$exec" != /* ]] || fail "$entry: Exec names a path, $exec; a program on PATH is expected"
    [ -x "$root/usr/bin/$exec" ] || fail "$entry: Exec=$exec is not a program of the package"
    [ -n "$icon" ] && [[ "$icon" != */* ]] || fail "$entry: Icon should name a theme icon: '$icon'"
    [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
    # One identity: the entry, its icon and the application carry one id.
    [ "$(basename "$entry" .desktop)" = io.github.rifftap.panel ] && [ "$icon" = io.github.rifftap.panel ] ||
      fail "$entry: the entry and its icon should be io.github.rifftap.panel (Icon=$icon)"
    # The texts a menu shows, in each language the panel speaks.
    local language key
    for language in de es fr; do
      for key in GenericName Comment; do
        grep -q "^$key\[$language\]=." "$entry" || fail "$entry: no $key[$language]"
      done
    done
    local size
    for size in "$@"; do
      [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
        fail "no ${size}x${size} icon $icon.png"
    done
  done
}

# metainfo
# AppStream's validator passes the metainfo with no warning against the
# installed tree (which also checks that the desktop entry it launches is
# there). The one
# issue allowed is Debian 12's validator (AppStream 0.16) not knowing the
# <developer> tag, which AppStream 1.0 (Debian 13) has in place of the
# <developer_name> it takes as deprecated.
check_metainfo() {
  local report status=0 others
  report=$(appstreamcli validate-tree --no-net --strict "$root" 2>&1) || status=$?
  if [ "$status" -ne 0 ]; then
    others=$(grep -E '^[[:space:]]*[EWIP]: ' <<<"$report" | grep -v -E '^[[:space:]]*I: [^ ]+: unknown-tag developer$' || true)
    [ -z "$others" ] && grep -q -E '^[[:space:]]*I: [^ ]+: unknown-tag developer$' <<<"$report" || fail "appstreamcli: $report"
  fi
  echo "$report"
  # One identity: the component's id and the desktop entry it launches.
  local file
  for file in "$root"/usr/share/metainfo/*.xml; do
    grep -q '<id>io.github.rifftap.panel</id>' "$file" &&
      grep -q '<launchable type="desktop-id">io.github.rifftap.panel.desktop</launchable>' "$file" ||
      fail "$file: the id and the launchable should be io.github.rifftap.panel"
    grep -q '<summary xml:lang="de">' "$file" || fail "$file: no German summary"
  done
}

# manpages
# Every program of the package has a manual page; each renders without a
# warning from groff or man; rifftap-emulator's page describes each option
# its --help lists.
check_manpages() {
  local program page
  for program in "$root"/usr/bin/*; do
    [ -e "$program" ] || continue
    page=$root/usr/share/man/man1/$(basename "$program").1.gz
    [ -f "$page" ] || fail "$(basename "$program") has no manual page"
  done
  local warnings
  for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | groff -ww -man -z 2>&1)
    [ -z "$warnings" ] || fail "groff on $(basename "$page"): $warnings"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man on $(basename "$page"): $warnings"
  done
  local emulator=$root/usr/bin/rifftap-emulator
  if [ -x "$emulator" ]; then
    local text option
    text=$(LC_ALL=C MANWIDTH=1000 man -l "$root/usr/share/man/man1/rifftap-emulator.1.gz" 2>/dev/null)
    for option in $("$emulator" --help | grep -o -e '--[a-z][a-z-]*' | sort -u); do
      grep -q -e "^ *$option\b" <<<"$text" || fail "rifftap-emulator(1) does not describe $option"
    done
  fi
}

# unit
# The systemd user unit passes systemd-analyze verify with nothing to say,
# as the user's manager would load it, with no manager running (as root in a
# chroot too): its command is found as systemd's search path finds it, here
# the package's own program. Run as the unit says, with a display in the
# environment that nobody answers (a session's, imported), the panel still
# starts, with no window, and ends on --quit with status 0.
check_unit() {
  local unit=$root/usr/lib/systemd/user/rifftap-panel.service
  [ -f "$unit" ] || fail "no systemd user unit at ${unit#"$root"}"
  local command
  command=$(sed -n 's/^ExecStart=//p' "$unit")
  [[ $command == "rifftap-panel "* ]] || fail "ExecStart should run rifftap-panel from systemd's search path: $command"
  local scratch
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' RETURN
  mkdir -p "$scratch/home" "$scratch/runtime" "$scratch/units"
  chmod 700 "$scratch/runtime"
  local program
  program=$(realpath "$root/usr/bin/rifftap-panel")
  sed "s|^ExecStart=rifftap-panel |ExecStart=$program |" "$unit" >"$scratch/units/rifftap-panel.service"
  local report status=0
  report=$(HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_RUNTIME_DIR=$scratch/runtime \
    systemd-analyze --user verify --man=no "$scratch/units/rifftap-panel.service" 2>&1) || status=$?
  [ "$status" = 0 ] && [ -z "$report" ] || fail "systemd-analyze verify (exit status $status): $report"

  local unset_variables=() name
  read -r -a unset_variables <<<"$(sed -n 's/^UnsetEnvironment=//p' "$unit")"
  local unreachable=99
  while [ -e "/tmp/.X11-unix/X$unreachable" ]; do unreachable=$((unreachable + 1)); done
  local environment=("DISPLAY=:$unreachable" WAYLAND_DISPLAY=nowhere "XDG_RUNTIME_DIR=$scratch/runtime"
    "XDG_CONFIG_HOME=$scratch/home/.config")
  for name in "${unset_variables[@]}"; do environment=("${environment[@]/#$name=*/}"); done
  # shellcheck disable=SC2086  # the command's words
  env -i PATH="${program%/*}:/usr/bin:/bin" ${environment[*]} ${command} >/dev/null 2>"$scratch/panel.err" &
  local pid=$! waited=0
  until [ -S "$scratch/runtime/rifftap-panel.socket" ]; do
    if ! kill -0 "$pid" 2>/dev/null || [ $waited -ge 200 ]; then
      kill "$pid" 2>/dev/null || true
      fail "the unit's command did not start: $(cat "$scratch/panel.err")"
    fi
    sleep 0.05
    waited=$((waited + 1))
  done
  XDG_RUNTIME_DIR=$scratch/runtime "$root/usr/bin/rifftap-panel" --quit >/dev/null 2>&1
  wait "$pid" || fail "the unit's command ended with status $? on --quit: $(cat "$scratch/panel.err")"
}

case $check in
  contents) check_contents "$@" ;;
  versions) check_versions "$@" ;;
  lintian) check_lintian "$@" ;;
  desktop) check_desktop "$@" ;;
  metainfo) check_metainfo "$@" ;;
  manpages) check_manpages "$@" ;;
  unit) check_unit "$@" ;;
  *) fail "no check named $check" ;;
esac
