#!/usr/bin/env bash
# run_static_checks.sh CHECK SOURCE_DIR BUILD_DIR
# CHECK is one of:
#   format    every tracked .cpp and .h is as clang-format (.clang-format) writes it
#   tidy      clang-tidy (.clang-tidy) finds nothing in the project's sources
#             (cached_clang_tidy.py remembers the units it found clean)
#   cppcheck  cppcheck finds nothing
#   layers    every include of the tree keeps to its folder's layer
#             (include_layers.py: the core speaks neither Qt nor ALSA, and no
#             backend includes another)
#   translations  lupdate over the sources leaves every shipped catalogue
#             (translations/*.ts) complete: no new, unfinished or vanished
#             text, and no internal key (the interface file's notr strings)
# BUILD_DIR is a built tree with compile_commands.json (tidy and cppcheck
# read it; tidy also needs the moc files the build generates).
# Findings are fixed, or suppressed at their line with the reason.
set -euo pipefail

check=$1
source_dir=$2
build_dir=${3:-}
jobs=$(nproc 2>/dev/null || echo 2)

need() {
  command -v "$1" >/dev/null || { echo "$1 is missing; scripts/packages.txt lists its package" >&2; exit 1; }
}

case $check in
  format)
    need clang-format
    need git
    cd "$source_dir"
    git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    ;;
  tidy)
    need clang-tidy
    # Only the project's own sources, not the generated ones in the build tree;
    # units found clean before with the same inputs are not checked again.
    root=$(printf '%s' "$source_dir" | sed 's/[][\.*^$+?(){}|]/\\&/g')
    "$(dirname "$0")/cached_clang_tidy.py" "$build_dir" "^$root/(platform|framework|device|shell|tools|tests|bench)/" "$jobs"
    ;;
  cppcheck)
    need cppcheck
    # cppcheck reads no system headers, so it cannot get through the .moc
    # files that tests include (they stop at their "doesn't include <QObject>"
    # check); without their folder on the include path it reads past them.
    # cppcheck 2.11 and later note each unit whose branches it limits
    # (normalCheckLevelMaxBranches): a note on its own depth, not a finding.
    work="$build_dir/static-cppcheck"
    mkdir -p "$work"
    # Nor the sources the build generates (moc, rcc): they are not the
    # project's, and the check may start before the build has made them all.
    sed 's# -I[^ "]*_autogen/include##g' "$build_dir/compile_commands.json" |
      /usr/bin/python3 -c 'import json, sys
build = sys.argv[1].rstrip("/") + "/"
units = json.load(sys.stdin)
json.dump([u for u in units if not u["file"].startswith(build)], sys.stdout, indent=1)' "$build_dir" \
      >"$work/compile_commands.json"
    cppcheck --project="$work/compile_commands.json" -i"$build_dir" \
      --enable=warning,performance,portability --library=qt --library=googletest \
      --inline-suppr --suppress=missingIncludeSystem --suppress=normalCheckLevelMaxBranches \
      --error-exitcode=1 --quiet -j "$jobs" \
      --template='{file}:{line}: {severity}({id}): {message}'
    ;;
  layers)
    # Debian's Python (scripts/packages.txt), whatever else the PATH holds.
    /usr/bin/python3 "$(dirname "$0")/include_layers_test.py" -q
    /usr/bin/python3 "$(dirname "$0")/include_layers.py" "$source_dir"
    ;;
  translations)
    # Qt 6's, which Debian keeps off the PATH (qt6-l10n-tools).
    lupdate=/usr/lib/qt6/bin/lupdate
    [ -x "$lupdate" ] || { echo "$lupdate is missing; scripts/packages.txt lists its package" >&2; exit 1; }
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cd "$source_dir"
    failed=0
    for catalogue in translations/*.ts; do
      cp "$catalogue" "$work/"
      copy=$work/${catalogue##*/}
      # What the same command as a translator's update finds.
      "$lupdate" -silent -no-obsolete -locations none -I . shell platform/qt resources/rifftap-panel.ui -ts "$copy"
      if ! cmp -s "$catalogue" "$copy"; then
        echo "$catalogue is not what lupdate makes of the sources (new, changed or vanished texts):"
        diff "$catalogue" "$copy" || true
        failed=1
      fi
      if grep -n 'type="unfinished"\|<translation/>\|<translation></translation>' "$copy"; then
        echo "$catalogue has texts without a finished translation (above)"
        failed=1
      fi
      for key in name about hide quit help; do
        if grep -n "<source>$key</source>" "$copy"; then
          echo "$catalogue holds the internal key \"$key\": mark it notr=\"true\" in the interface file"
          failed=1
        fi
      done
    done
    [ "$failed" = 0 ] && echo "every catalogue is complete"
    exit "$failed"
    ;;
  *)
    echo "usage: $0 format|tidy|cppcheck|layers|translations SOURCE_DIR [BUILD_DIR]" >&2
    exit 2
    ;;
esac
