#!/usr/bin/env python3
"""mute_listener.py SOCKET | --x-display: a server that accepts every connection and never answers.

With SOCKET, listens on that path; with --x-display, on the abstract socket
of the first free X display from :4000 up (where X clients look first), and
prints the display's number. Then prints "listening" and holds every
connection open, reading nothing, until it is killed."""
import socket
import sys

server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
if sys.argv[1:] == ["--x-display"]:
    for number in range(4000, 5000):
        try:
            server.bind("\0/tmp/.X11-unix/X%d" % number)
        except OSError:
            continue
        print(number)
        break
    else:
        sys.exit("mute_listener.py: no free X display from :4000 to :4999")
else:
    server.bind(sys.argv[1])
server.listen(64)
print("listening", flush=True)
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
