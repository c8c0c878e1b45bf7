#!/usr/bin/python3
"""Checks that the virtual display of scripts/with-display.sh never drops a program that is still
connecting: a connection accepted but not yet set up outlives the last set-up client leaving.

    with-display.sh display-keeps-connections.py

An X server started without -noreset resets when its last set-up client leaves, and the reset
closes every connection that is accepted but not set up yet. A test's short-lived clients (the
accessibility bus launcher, a look-up of the bus address) leave while the program is starting: on
a slow machine, the program's connect() succeeds and its setup then reads the end of the stream
("could not connect to display"). Here a client holds such a connection while the only set-up
client leaves, then completes its setup, which must succeed.
"""

import os
import select
import socket
import struct
import sys

from patience import PATIENCE, hang

SETTLE = 2.0  # seconds in which a reset would have closed the held connection


def cookie():
    """The MIT-MAGIC-COOKIE-1 entry of XAUTHORITY, as (name, data); empty without one."""
    path = os.environ.get("XAUTHORITY")
    if not path:
        return b"", b""
    with open(path, "rb") as f:
        data = f.read()
    at = 0

    def field():
        nonlocal at
        (length,) = struct.unpack_from(">H", data, at)
        value = data[at + 2:at + 2 + length]
        at += 2 + length
        return value

    while at + 2 <= len(data):
        at += 2  # family
        field()  # address
        field()  # display number
        name, secret = field(), field()
        if name == b"MIT-MAGIC-COOKIE-1":
            return name, secret
    return b"", b""


def pad(data):
    return data + b"\0" * (-len(data) % 4)


def connect():
    display = os.environ["DISPLAY"]
    number = display.split(":", 1)[1].split(".", 1)[0]
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(f"/tmp/.X11-unix/X{number}")
    return s


def set_up(s):
    """Sends the connection setup and reads the first byte of the answer: 1 is Success, 0 Failed,
    2 Authenticate, None the end of the stream."""
    name, secret = cookie()
    s.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, len(name), len(secret)) + pad(name) + pad(secret))
    ready, _, _ = select.select([s], [], [], PATIENCE)
    if not ready:
        raise SystemExit(f"FAIL {hang('the server to answer the setup')}")
    answer = s.recv(8)
    return answer[0] if answer else None


def main():
    first = connect()
    if set_up(first) != 1:
        print("FAIL the first client was not set up")
        return 1
    held = connect()  # accepted, not set up yet
    first.close()  # the only set-up client leaves
    # A reset closes the held connection at once; without one, nothing arrives on it.
    closed, _, _ = select.select([held], [], [], SETTLE)
    if closed and not held.recv(1, socket.MSG_PEEK):
        print("FAIL the server closed a connection being set up when its last client left")
        return 1
    outcome = set_up(held)
    names = {None: "the end of the stream", 0: "Failed", 1: "Success", 2: "Authenticate"}
    print(f"the held connection's setup: {names.get(outcome, outcome)}")
    return 0 if outcome == 1 else 1


if __name__ == "__main__":
    sys.exit(main())
