#!/usr/bin/python3
"""include_layers.py on small trees: what each folder may include, and what not."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_layers  # noqa: E402

# The files every case's tree has, so that includes of them name real files.
TREE = (
    "platform/midi_services.h",
    "platform/platform_string.h",
    "platform/alsa/alsa_midi.h",
    "platform/qt/host_view.h",
    "platform/memory/memory_midi.h",
    "framework/timer.h",
    "device/midi_link.h",
    "shell/window/status_line.h",
    "shell/app/launch_options.h",
    "shell/remote/panel_state.h",
    "shell/guard/single_instance.h",
    "shell/desktop/autostart.h",
    "tests/support/repeated.h",
)


def check(files):
    """Runs the check on a tree of TREE and FILES ({path: text}); its exit status and lines."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**dict.fromkeys(TREE, ""), **files}.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            status = include_layers.main(root)
        return status, printed.getvalue().splitlines()


class Refused(unittest.TestCase):
    # (file, its include, what the report names)
    CASES = (
        ("device/midi_link.cpp", "#include <alsa/asoundlib.h>", "alsa-lib"),
        ("device/midi_link.cpp", '#include "platform/alsa/alsa_midi.h"', "platform/alsa/alsa_midi.h"),
        ("device/midi_link.cpp", "#include <platform/alsa/alsa_midi.h>", "platform/alsa/alsa_midi.h"),
        ("device/midi_link.cpp", "#include <unistd.h>", "the C library"),
        ("framework/timer.cpp", '#include "device/midi_link.h"', "device/midi_link.h"),
        ("framework/timer.cpp", '#include "../shell/window/status_line.h"', "shell/window/status_line.h"),
        ("framework/timer.cpp", "#include <QtCore/QObject>", "Qt"),
        ("framework/timer.cpp", '#include "timer.moc"', "files the build generates"),
        ("platform/midi_services.h", '#include "framework/timer.h"', "framework/timer.h"),
        ("platform/midi_services.h", "#include <iconv.h>", "the C library"),
        ("platform/qt/host_view.cpp", '#include "platform/alsa/alsa_midi.h"', "platform/alsa/alsa_midi.h"),
        ("platform/qt/host_view.cpp", '#include "framework/timer.h"', "framework/timer.h"),
        ("platform/alsa/alsa_midi.cpp", '#include "platform/memory/memory_midi.h"', "platform/memory/memory_midi.h"),
        ("platform/alsa/alsa_midi.cpp", "#include <QtCore/QString>", "Qt"),
        ("shell/app/main.cpp", '#include "platform/alsa/alsa_midi.h"', "platform/alsa/alsa_midi.h"),
        ("shell/app/main.cpp", "#include <alsa/asoundlib.h>", "alsa-lib"),
        ("shell/app/main.cpp", '#include "tests/support/repeated.h"', "tests/support/repeated.h"),
        ("shell/window/status_line.cpp", '#include "shell/app/launch_options.h"', "shell/app/launch_options.h"),
        ("shell/desktop/panel_tray.cpp", '#include "shell/remote/panel_state.h"', "shell/remote/panel_state.h"),
        ("shell/guard/runtime_folder.cpp", '#include "shell/remote/panel_state.h"', "shell/remote/panel_state.h"),
        ("tools/emulator/main.cpp", '#include "device/midi_link.h"', "device/midi_link.h"),
        ("tests/device/x_test.cpp", "#include <somelib/some.h>", "no known library"),
    )

    def test_each_is_reported_at_its_line_with_the_rule(self):
        for path, include, named in self.CASES:
            with self.subTest(path=path, include=include):
                status, lines = check({path: f"// first line\n  {include}  // why\n"})
                self.assertEqual(status, 1)
                self.assertEqual(len(lines), 2, lines)
                self.assertTrue(lines[0].startswith(f"{path}:2: {include}: "), lines[0])
                self.assertIn(named, lines[0])
                layer = include_layers.layer_of(path)
                self.assertIn(layer.rule(), lines[0])

    def test_a_source_outside_every_layer(self):
        for path in ("docs/example.cpp", "shell/stray.cpp"):
            with self.subTest(path=path):
                status, lines = check({path: ""})
                self.assertEqual(status, 1)
                self.assertTrue(lines[0].startswith(f"{path}:1: a source in a folder no layer rule covers"), lines)


class Allowed(unittest.TestCase):
    # (file, its includes)
    CASES = (
        ("platform/window_services.h", ("<cstdint>", '"platform/platform_string.h"')),
        ("platform/platform_string.cpp", ("<iconv.h>", "<cerrno>")),
        ("framework/timer.cpp", ('"framework/timer.h"', '"platform/midi_services.h"', "<vector>")),
        ("device/midi_link.cpp", ('"device/midi_link.h"', '"framework/timer.h"', '"platform/midi_services.h"')),
        ("platform/memory/memory_midi.cpp", ('"platform/memory/memory_midi.h"', '"platform/midi_services.h"')),
        ("platform/qt/host_view.cpp", ('"host_view.h"', "<QtWidgets/QWidget>", "<sys/stat.h>", '"host_view.moc"')),
        ("platform/alsa/alsa_midi.cpp", ('"platform/alsa/alsa_midi.h"', "<alsa/asoundlib.h>", "<poll.h>")),
        ("shell/app/main.cpp", ('"device/midi_link.h"', '"platform/qt/host_view.h"', "<QtGui/QIcon>", "<xcb/xcb.h>")),
        ("shell/remote/panel_control.cpp", ('"shell/guard/single_instance.h"', '"shell/window/status_line.h"')),
        ("shell/desktop/panel_tray.cpp", ('"shell/window/status_line.h"', '"shell/desktop/autostart.h"')),
        ("tools/emulator/main.cpp", ("<alsa/asoundlib.h>", "<sys/signalfd.h>")),
        ("tests/platform/alsa_test.cpp", ('"platform/alsa/alsa_midi.h"', '"shell/window/status_line.h"', "<gtest/gtest.h>")),
        ("bench/latency.cpp", ('"tests/support/repeated.h"', "<benchmark/benchmark.h>", "<rtmidi/RtMidi.h>")),
    )

    def test_what_each_folder_may_use(self):
        for path, includes in self.CASES:
            with self.subTest(path=path):
                status, lines = check({path: "".join(f"#include {include}\n" for include in includes)})
                self.assertEqual(status, 0, lines)

    def test_build_trees_and_hidden_folders_are_not_read(self):
        bad = "#include <alsa/asoundlib.h>\n"
        status, lines = check({"build-x/CMakeCache.txt": "", "build-x/device/generated.cpp": bad,
                               ".cache/device/x.cpp": bad, "device/ok.cpp": "// #include <alsa/asoundlib.h>\n"})
        self.assertEqual(status, 0, lines)


if __name__ == "__main__":
    unittest.main()
