#!/usr/bin/python3
"""screen_reader.py PROGRAM: what a screen reader learns of the panel's window
through AT-SPI, the desktop's accessibility bus. Run inside a session bus
with the AT-SPI bus and registry running and an X server, PROGRAM being
panel_in_memory. Checks that:
  - once the device is there, the focused object is the slider, named
    "Mix level", so the reader starts on it;
  - a status change reaches the reader as a name change (or, on Qt 6.8 and
    later, an announcement) of the status line, with the new text.
Prints what it saw; exit status 0 when every check held."""
import subprocess
import sys

import pyatspi
from gi.repository import GLib

DEADLINE_S = 20
CONNECTED = "Connected to Velmorant RiffTap Pro (129:0)"
program = sys.argv[1]
panel = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def command(line):
    panel.stdin.write(line + "\n")
    panel.stdin.flush()
    answer = panel.stdout.readline().strip()
    if answer != "done":
        sys.exit(f"FAIL: {line}: the program answered {answer!r}")


def application():
    name = program.rsplit("/", 1)[-1]
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def focused(node, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
        for child in node:
            found = focused(child, depth + 1)
            if found is not None:
                return found
    except Exception:  # an object gone while it was walked
        return None
    return None


def run_until(done, seconds=DEADLINE_S):
    """Runs the event loop until done() holds or `seconds` have passed."""
    loop = GLib.MainLoop()

    def check():
        if done():
            loop.quit()
            return False
        return True

    GLib.timeout_add(50, check)
    GLib.timeout_add_seconds(seconds, loop.quit)
    loop.run()
    return done()


if panel.stdout.readline().strip() != "ready":
    sys.exit("FAIL: the program did not start")
if not run_until(lambda: application() is not None):
    sys.exit("FAIL: the program never appeared on the accessibility bus")

heard = []


def on_event(event):
    text = event.any_data if event.type.startswith("object:announcement") else event.source.name
    heard.append((event.type, str(text)))


pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name", "object:announcement")
# The application's bridge learns of a new listener a while after it
# registers (on a busy machine, seconds later) and sends nothing before: the
# device comes and goes until a change is heard, or the deadline passes.
told = False
for attempt in range(DEADLINE_S // 2):
    command("plug")
    told = run_until(lambda: any(CONNECTED in text for _, text in heard), 2)
    if told:
        break
    command("unplug")
# The window manager gives the window the focus in its own time.
run_until(lambda: (lambda node: node is not None and node.getRole() == pyatspi.ROLE_SLIDER)(focused(application())))
node = focused(application())
failures = 0
print("heard:", heard)
if not told:
    print(f"FAIL: the new status line was never told: {heard}")
    failures += 1
if node is None or node.getRole() != pyatspi.ROLE_SLIDER or node.name != "Mix level":
    print(f"FAIL: the focus is on {node.getRoleName() if node else None} {node.name if node else None!r}, "
          "not the slider \"Mix level\"")
    failures += 1
else:
    print('focus: slider "Mix level"')
command("quit")
panel.wait(timeout=DEADLINE_S)
print(f"{2 - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
