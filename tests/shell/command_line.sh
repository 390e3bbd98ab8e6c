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

# run ENV... -- ARGS...
#   In the current case, PANEL with ARGS under ENV and `limits` (prlimit's
#   options, none unless the caller sets them; descriptors then from 3):
#   sets got, the exit status; stdout and stderr in run.out and run.err. The
#   case speaks English unless ENV says otherwise.
run() {
  local env_args=()
  while [ "$1" != -- ]; do env_args+=("$1"); shift; done
  shift
  local runner=(timeout 20)
  [ -z "${limits:-}" ] || runner+=(bash -c "$standard_streams_only" bash prlimit "$limits")
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C.UTF-8 \
    "${env_args[@]}" "${runner[@]}" "$panel" "$@" >"$dir/run.out" 2>"$dir/run.err"
  got=$?
}

# check NAME STATUS STREAM PATTERN ENV... -- ARGS...
#   In a case of its own (new_case), the run must exit with STATUS and print
#   on STREAM (stdout or stderr) a text that PATTERN, a grep -E pattern,
#   matches (line by line).
check() {
  local name=$1 status=$2 stream=$3 pattern=$4
  shift 4
  new_case "$name"
  run "$@"
  if [ "$got" != "$status" ]; then fail "exit status $got, expected $status"
  elif ! grep -Eq -- "$pattern" "$dir/run.${stream#std}"; then fail "$stream does not match /$pattern/"
  else
    echo "ok: $name"
    passes=$((passes + 1))
  fi
}

# usage_error NAME REASON ENV... -- ARGS...
#   The run is a usage error: exit status 2, nothing on standard output, and
#   on standard error exactly the line "rifftap-panel: REASON" and the
#   pointer to --help.
usage_error() {
  local name=$1 reason=$2
  shift 2
  new_case "$name"
  run "$@"
  local expected
  expected=$(printf "rifftap-panel: %s\nTry 'rifftap-panel --help' for more information." "$reason")
  if [ "$got" != 2 ]; then fail "exit status $got, expected 2"
  elif [ -s "$dir/run.out" ]; then fail "printed on stdout"
  elif [ "$(cat "$dir/run.err")" != "$expected" ]; then fail "stderr is not: $expected"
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
check "unknown short option" 2 stderr "^rifftap-panel: Unknown option 'q'\.$" -- -q
check "an argument" 2 stderr "^rifftap-panel: unexpected argument 'song.mid'$" -- song.mid
check "Qt's options are known" 2 stderr "^rifftap-panel: Unknown option 'frobnicate'\.$" -- -platform offscreen -style fusion --frobnicate
check "Qt's option wants its value" 2 stderr "Missing value after '-platform'" -- -platform

# A usage error is its reason and where to read more, never the whole usage.
usage_error "a short usage error" "Unknown option 'frobnicate'." -- --frobnicate
usage_error "a value out of range" "--mix takes a level from 0 to 32, or a step +N or -N, not '33'" -- --mix 33
usage_error "a word it does not know" "--ring takes on, off or toggle, not 'maybe'" -- --ring maybe
# Each of the panel's options once, whatever its spelling: the second value
# would silently win over the first.
usage_error "a value given twice" "--mix is given more than once" -- --mix 12 --mix 13
usage_error "a value given twice, spelt apart" "--ring is given more than once" -- --ring on --ring=on
usage_error "a flag given twice" "--status is given more than once" -- --status --status
usage_error "a short and a long name" "--help is given more than once" -- -h --help
# --device names one unit, and --list lists them all: neither goes with what
# would make the other meaningless.
usage_error "an empty unit" "--device takes the id of a unit, as --list shows it, not ''" -- --device ''
usage_error "a unit given twice" "--device is given more than once" -- --device A --device=B --mix 1
usage_error "a list and a change" "--list does not go with --mix, --ring, --status, --quit or --device" -- --list --mix 1
usage_error "a list of a unit" "--list does not go with --mix, --ring, --status, --quit or --device" -- --list --device A
usage_error "a unit to quit" "--device does not go with --quit or --autostart" -- --device A --quit
usage_error "JSON of nothing" "--json goes with --status or --list" -- --json
# Values match whatever their case; none of these starts a panel (the ring
# is on until a setting says otherwise).
check "a value in capitals" 0 stdout "; ring off$" -- --ring TOGGLE --status
check "on and off in capitals" 0 stdout "^rifftap-panel: does not start at login$" -- --autostart OFF

# The user's language, the panel's own texts and Qt's: the help (an option's
# text, the usage's first line), a usage error (Qt's reason, the pointer to
# --help), a message of --autostart and the line of an unreachable display.
# Qt's texts are matched loosely (its catalogues differ in their quotes from
# one Qt release to another); they are never the English ones.
while IFS='|' read -r language option_line usage_line unknown_line try_line autostart_line display_line; do
  env_args=("LANGUAGE=$language")
  check "$language: an option's help" 0 stdout "^  -h, --help +$option_line$" "${env_args[@]}" -- --help
  check "$language: Qt's usage line" 0 stdout "^$usage_line rifftap-panel \[" "${env_args[@]}" -- --help
  check "$language: Qt's reason" 2 stderr "^rifftap-panel: $unknown_line$" "${env_args[@]}" -- --frobnicate
  check "$language: where to read more" 2 stderr "^$try_line$" "${env_args[@]}" -- --frobnicate
  check "$language: --autostart" 0 stdout "^rifftap-panel ?: $autostart_line$" "${env_args[@]}" -- --autostart off
  check "$language: no display" 1 stderr "^$display_line" "${env_args[@]}" DISPLAY=:$unreachable --
done <<'EOF'
de|Zeigt diese Hilfe an und endet\.|Aufruf:|Unbekannte Option .+frobnicate.+\.|Weitere Informationen mit „rifftap-panel --help“\.|startet nicht bei der Anmeldung|keine Anzeige: die von DISPLAY
fr|Affiche cette aide et quitte\.|Utilisation.*:|Option inconnue .*frobnicate.*\.|Essayez « rifftap-panel --help » pour plus d'informations\.|ne démarre pas à la connexion|pas d'affichage : celui que nomme DISPLAY
es|Muestra esta ayuda y sale\.|Uso:|Opción desconocida .*frobnicate.*\.|Pruebe «rifftap-panel --help» para más información\.|no se inicia al iniciar sesión|sin pantalla: la que nombra DISPLAY
EOF

check "an X display nobody answers" 1 stderr "^$no_display$" DISPLAY=:$unreachable --

# Out of descriptors before anything else (one left, for the loader): the
# signals cannot be caught, which is said, and the panel goes on.
limits=--nofile=4:4 check "signals that cannot be caught" 0 stderr \
  '^rifftap-panel: cannot catch SIGINT, SIGTERM and SIGHUP \(.*\): they end the panel at once' -- --version

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
