#!/usr/bin/env python3
"""A full redraw of the main screen reaches the terminal as at most one
screenful: the bytes sent for it are measured on a pseudo-terminal of our own
and compared with a complete repaint of the same picture."""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def read_until_quiet(fd, quiet=1.0, limit=20.0, needle=b""):
    """Everything the program writes for what it was sent: some bytes (with
    the needle, if given), then silence for `quiet` seconds. Silence before
    the first byte is a busy machine, not the answer."""
    data = b""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            if data and needle in data:
                return data
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
    raise AssertionError("the program did not settle; it wrote %r" % data[-400:])


def main():
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.environ.pop("NO_COLOR", None)
        binary = harness.binary_path("nuvoro")
        os.execv(binary, [binary])
    try:
        set_size(fd, 25, 80)
        read_until_quiet(fd, needle="Press any key".encode())
        os.write(fd, b" ")
        read_until_quiet(fd, needle="Main Menu".encode())

        # Open and close a pull-down: the redraw after it puts back the same
        # picture, so next to nothing needs sending.
        os.write(fd, b"d")
        read_until_quiet(fd, needle=b"Beep on/off")
        os.write(fd, b"\x1b")
        same = read_until_quiet(fd)

        # Switch to monochrome: the redraw after the pull-down changes every cell.
        os.write(fd, b"d")
        read_until_quiet(fd, needle=b"Beep on/off")
        os.write(fd, b"\x1b[B\r")  # Down to "Color mode", Enter
        read_until_quiet(fd, needle=b"Yes")
        os.write(fd, b"n")
        read_until_quiet(fd)
        os.write(fd, b"\x1b")
        changed = read_until_quiet(fd)

        # A repaint from scratch of that picture, as after a resize.
        set_size(fd, 25, 80)
        os.kill(pid, signal.SIGWINCH)
        full = read_until_quiet(fd)

        print("bytes: pull-down closed %d, scheme switched %d, full repaint %d" %
              (len(same), len(changed), len(full)))
        assert len(full) > 2000, "the repaint looks incomplete: %d bytes" % len(full)
        assert len(changed) <= len(full), "the redraw sent more than a screenful"
        assert len(same) < len(full) // 4, "an unchanged redraw was sent again"
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)
    print("ok")


if __name__ == "__main__":
    main()
