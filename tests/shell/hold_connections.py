#!/usr/bin/env python3
"""hold_connections.py SOCKET COUNT [BYTES [PATIENCE]]: a crowd of clients at a panel's socket.

Opens COUNT connections to SOCKET one after the other. One that the
listener's queue has no room for is tried again every millisecond for up to
PATIENCE seconds (default 0: not at all) and then not made, nor counted. It
sends BYTES (Python escapes, e.g. 'raise' or '') on each, and prints "held N"
(with ", queue full" when a connection was not made) once they are all
open. Then it waits, up to 60 s, until the panel has closed every connection
it made, printing "closed N" for those it closed, and exits; the caller may
stop it earlier. Its own descriptor limit is raised to fit COUNT."""
import resource
import select
import socket
import sys
import time

path, count = sys.argv[1], int(sys.argv[2])
data = sys.argv[3].encode().decode("unicode_escape").encode("latin-1") if len(sys.argv) > 3 else b""
patience = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, count + 64)), hard))

held = {}
full = False

def connect():
    give_up = time.monotonic() + patience
    while True:
        client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        client.setblocking(False)
        try:
            client.connect(path)
            return client
        except BlockingIOError:  # the queue is full: no connection
            client.close()
        if time.monotonic() >= give_up:
            return None
        time.sleep(0.001)


for _ in range(count):
    client = connect()
    if client is None:
        full = True
        continue
    if data:
        client.send(data)
    held[client.fileno()] = client
print(f"held {len(held)}" + (", queue full" if full else ""), flush=True)

closed = 0
watch = select.poll()
for fd in held:
    watch.register(fd, select.POLLIN)
deadline = time.monotonic() + 60
while held and time.monotonic() < deadline:
    for fd, _ in watch.poll(500):
        try:
            ended = held[fd].recv(64) == b""
        except ConnectionResetError:
            ended = True
        if ended:
            watch.unregister(fd)
            held.pop(fd).close()
            closed += 1
print(f"closed {closed}", flush=True)
