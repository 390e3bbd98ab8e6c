#!/usr/bin/python3
"""Every #include of the tree points down or stays in its own layer.

usage: include_layers.py SOURCE_DIR

Reads every C++ source and header under SOURCE_DIR (not the build trees,
which hold a CMakeCache.txt, nor hidden folders) and prints one line per
include its folder may not use, as FILE:LINE: the include, what it is, and
the rule of that folder; exits 1 when there is any. Every library takes its
headers from the project root, so the compiler alone would accept any of
them: this is what keeps the core free of Qt and ALSA, and each backend out
of the others.

An include is a file of the tree when it starts with one of its folders
("device/midi_link.h", also in angle brackets) or names a file from the
including file's folder; otherwise it belongs to one of LIBRARIES. A quoted name that is in
no folder is a file the build generates (Qt's moc and uic make them), which
only folders that use Qt include. A header of no known library fails
everywhere: name it in LIBRARIES and in the rules of the folders that may
use it.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".inc", ".ipp")

# The C++ standard library's headers (C++23), the C ones in their <cname> form.
CXX_STANDARD = frozenset("""
    algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
    condition_variable coroutine deque exception execution expected filesystem flat_map flat_set format
    forward_list fstream functional future generator initializer_list iomanip ios iosfwd iostream
    istream iterator latch limits list locale map mdspan memory memory_resource mutex new numbers
    numeric optional ostream print queue random ranges ratio regex scoped_allocator semaphore set
    shared_mutex source_location span spanstream sstream stack stacktrace stdexcept stdfloat stop_token
    streambuf string string_view strstream syncstream system_error thread tuple type_traits typeindex
    typeinfo unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
    cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split())

# The C library and the system calls of Linux (glibc, POSIX, the kernel's headers).
SYSTEM_HEADERS = frozenset("""
    dirent.h dlfcn.h errno.h fcntl.h glob.h grp.h iconv.h langinfo.h poll.h pthread.h pwd.h sched.h
    signal.h spawn.h termios.h time.h unistd.h
""".split())
SYSTEM_FOLDERS = ("sys/", "linux/", "netinet/", "arpa/")

STANDARD = "the C++ standard library"
SYSTEM = "the C library and Linux's system calls"
GENERATED = "files the build generates"
# Libraries by the folder their headers are included from.
LIBRARIES = {
    "Qt": re.compile(r"Qt[A-Za-z]*/"),
    "alsa-lib": re.compile(r"alsa/"),
    "xcb": re.compile(r"xcb/"),
    "GoogleTest": re.compile(r"(gtest|gmock)/"),
    "Google Benchmark": re.compile(r"benchmark/"),
    "RtMidi": re.compile(r"rtmidi/"),
}
EVERY_KIND = (STANDARD, SYSTEM, GENERATED, *LIBRARIES)

PROJECT_FOLDERS = ("framework", "device", "platform", "shell", "tools", "tests", "bench")
NARROW = "platform/*.h"
# The shell's folders, from the top down: the application and its options;
# remote control; the one-panel guard; the desktop's parts; the window.
SHELL_FOLDERS = ("app", "remote", "guard", "desktop", "window")


class Layer:
    """The files a path pattern matches, and what they may include.

    folders: project paths as "folder/" (anything under it) or "platform/*.h"
    (the files directly in platform/ ending .h); kinds: STANDARD, SYSTEM,
    GENERATED and names of LIBRARIES."""

    def __init__(self, name, files, folders, kinds):
        self.name = name
        self.files = re.compile(files)
        self.folders = folders
        self.kinds = kinds

    def allows_file(self, path):
        return any(re.fullmatch(r"platform/[^/]+\.h", path) if folder == NARROW else path.startswith(folder)
                   for folder in self.folders)

    def rule(self):
        return f"{self.name} may include only {', '.join(self.kinds + self.folders)}"


# The first layer whose pattern matches a file's path is its own.
LAYERS = (
    Layer("platform/*.h", r"platform/[^/]+\.h", (NARROW,), (STANDARD,)),
    Layer("platform/*.cpp", r"platform/[^/]+", (NARROW,), (STANDARD, SYSTEM)),
    Layer("framework/", r"framework/.*", ("framework/", NARROW), (STANDARD,)),
    Layer("device/", r"device/.*", ("device/", "framework/", NARROW), (STANDARD,)),
    Layer("platform/memory/", r"platform/memory/.*", ("platform/memory/", NARROW), (STANDARD,)),
    Layer("platform/qt/", r"platform/qt/.*", ("platform/qt/", NARROW), (STANDARD, SYSTEM, "Qt", GENERATED)),
    Layer("platform/alsa/", r"platform/alsa/.*", ("platform/alsa/", NARROW), (STANDARD, SYSTEM, "alsa-lib")),
    # The shell's folders, each above those after it: a folder includes only
    # itself and the folders below it, besides the core and the Qt backend.
    *(Layer(f"shell/{folder}/", rf"shell/{folder}/.*",
            tuple(f"shell/{below}/" for below in SHELL_FOLDERS[index:]) + ("device/", "framework/", NARROW, "platform/qt/"),
            (STANDARD, SYSTEM, "Qt", "xcb", GENERATED))
      for index, folder in enumerate(SHELL_FOLDERS)),
    Layer("tools/", r"tools/.*", ("tools/",), (STANDARD, SYSTEM, "alsa-lib")),
    # The build's own converters, run while the program is built.
    Layer("resources/", r"resources/.*", (), (STANDARD, "Qt")),
    Layer("tests/", r"tests/.*", tuple(f"{folder}/" for folder in PROJECT_FOLDERS if folder != "bench") + (NARROW,),
          EVERY_KIND),
    Layer("bench/", r"bench/.*", tuple(f"{folder}/" for folder in PROJECT_FOLDERS) + (NARROW,), EVERY_KIND),
)

INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    return next((layer for layer in LAYERS if layer.files.fullmatch(path)), None)


def library_of(name):
    if name in CXX_STANDARD:
        return STANDARD
    if name in SYSTEM_HEADERS or name.startswith(SYSTEM_FOLDERS):
        return SYSTEM
    return next((library for library, folder in LIBRARIES.items() if folder.match(name)), None)


def project_file(root, including, name, quoted):
    """The tree's file an include names, as a path from the root, or None."""
    path = os.path.normpath(name)
    if path.split(os.sep)[0] in PROJECT_FOLDERS:
        return path
    if quoted:
        path = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if os.path.isfile(os.path.join(root, path)):
            return path
    return None


def violations_in(root, path):
    layer = layer_of(path)
    if layer is None:
        yield 1, f"a source in a folder no layer rule covers; add one to {os.path.basename(__file__)}"
        return
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, name = match.group(1) == '"', match.group(2)
            spelled = f'"{name}"' if quoted else f"<{name}>"
            found = project_file(root, path, name, quoted)
            if found is not None:
                if not layer.allows_file(found):
                    yield number, f"#include {spelled}: {found}; {layer.rule()}"
                continue
            kind = GENERATED if quoted else library_of(name)
            if kind is None:
                yield number, f"#include {spelled}: a header of no known library; {layer.rule()}"
            elif kind not in layer.kinds:
                yield number, f"#include {spelled}: {kind}; {layer.rule()}"


def sources(root):
    for folder, subfolders, files in os.walk(root):
        if "CMakeCache.txt" in files:
            subfolders.clear()
            continue
        subfolders[:] = sorted(name for name in subfolders if not name.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root)


def main(root):
    checked = 0
    failed = 0
    for path in sources(root):
        checked += 1
        for number, message in violations_in(root, path):
            print(f"{path}:{number}: {message}")
            failed += 1
    if failed:
        print(f"{failed} includes break their layer's rule (above)")
        return 1
    print(f"the includes of {checked} files keep to their layers")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("\n\n")[1])
    sys.exit(main(sys.argv[1]))
