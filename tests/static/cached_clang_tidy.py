#!/usr/bin/python3
"""clang-tidy over the project's translation units, skipping those already found clean.

usage: cached_clang_tidy.py BUILD_DIR FILE_REGEX JOBS

Runs clang-tidy (.clang-tidy: every finding is an error) on each entry of
BUILD_DIR/compile_commands.json whose file matches FILE_REGEX, JOBS at a time,
and exits 1 when any finding is reported. A unit that passed is remembered in
${XDG_CACHE_HOME:-~/.cache}/rifftap-panel/clang-tidy under a key made of
everything its result depends on: clang-tidy's version, .clang-tidy, the
compile command, the unit's own text, the text of every header of the project,
and the installed packages (the system headers). A change to any of them runs
the unit again; findings are never remembered.
"""

import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import subprocess
import sys


def digest_of_files(paths):
    digest = hashlib.sha256()
    for path in sorted(paths):
        digest.update(str(path).encode())
        digest.update(b"\0")
        digest.update(path.read_bytes())
        digest.update(b"\0")
    return digest.hexdigest()


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir = pathlib.Path(sys.argv[1]).resolve()
    pattern = re.compile(sys.argv[2])
    jobs = max(1, int(sys.argv[3]))
    source_dir = pathlib.Path(__file__).resolve().parents[2]

    units = [unit for unit in json.loads((build_dir / "compile_commands.json").read_text())
             if pattern.search(unit["file"])]
    version = subprocess.run(["clang-tidy", "--version"], check=True, capture_output=True).stdout
    headers = [path for folder in ("platform", "framework", "device", "shell", "tools", "tests", "bench")
               for path in (source_dir / folder).rglob("*.h")]
    dpkg_status = pathlib.Path("/var/lib/dpkg/status")
    shared = hashlib.sha256()
    shared.update(version)
    shared.update((source_dir / ".clang-tidy").read_bytes())
    shared.update(digest_of_files(headers).encode())
    if dpkg_status.exists():
        shared.update(dpkg_status.read_bytes())
    cache = pathlib.Path(os.environ.get("XDG_CACHE_HOME") or pathlib.Path.home() / ".cache") / "rifftap-panel" / "clang-tidy"
    cache.mkdir(parents=True, exist_ok=True)

    def key_of(unit):
        digest = shared.copy()
        digest.update(unit.get("command", " ".join(unit.get("arguments", []))).encode())
        digest.update(pathlib.Path(unit["file"]).read_bytes())
        return digest.hexdigest()

    def check(unit):
        key = key_of(unit)
        if (cache / key).exists():
            return True, ""
        result = subprocess.run(["clang-tidy", "-p", str(build_dir), "-quiet", unit["file"]],
                                capture_output=True, text=True)
        if result.returncode == 0:
            (cache / key).touch()
            return True, ""
        return False, result.stdout + result.stderr

    clean = True
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for passed, report in pool.map(check, units):
            if not passed:
                clean = False
                sys.stdout.write(report)
    print(f"clang-tidy: {len(units)} units, {'no findings' if clean else 'findings above'}")
    return 0 if clean else 1


if __name__ == "__main__":
    sys.exit(main())
