#!/usr/bin/env python3
"""hostile_clients.py SOCKET PANEL: beside three clients of the one-panel
socket that hold it (one silent, one sending garbage, one a line longer than
the protocol takes), `PANEL --status --json` is answered at once. Exits 0
when the garbage got no answer and the command answered; else says why.
The socket timeouts are deadlines (10 s), not measurements."""
import socket
import subprocess
import sys

path, panel = sys.argv[1], sys.argv[2]
silent = socket.socket(socket.AF_UNIX)
silent.connect(path)
garbage = socket.socket(socket.AF_UNIX)
garbage.connect(path)
garbage.sendall(b"\x00\xffgarbage\n")
too_long = socket.socket(socket.AF_UNIX)
too_long.connect(path)
too_long.sendall(b"control " + b"x" * 500)
garbage.settimeout(10)
if garbage.recv(100) != b"":
    sys.exit("the garbage was answered")
answer = subprocess.run([panel, "--status", "--json"], capture_output=True, timeout=10, check=False)
if answer.returncode != 0 or b'"mix": ' not in answer.stdout:
    sys.exit(f"no answer beside the silent client: {answer.returncode} {answer.stdout!r} {answer.stderr!r}")
