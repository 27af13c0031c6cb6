"""The program's own terminal output for the peer's page: Career Reader run on a pseudo-terminal
of 80 x 25 (xterm-256color, UTF-8), its status requests answered as a terminal in good order
answers them, and the bytes it writes cut at each key: the start-up screen, the main menu after
a key, the highlight moving down and up again, and the whole-resume browser (down, Enter)."""
import os
import pty
import select
import signal
import struct
import fcntl
import termios
import time

STATUS_REQUEST = b"\x1b[5n"
STATUS_ANSWER = b"\x1b[0n"
QUIET = 0.6  # seconds without output that end a screen
DEADLINE = 30.0


def _read_screen(fd, first_wait):
    """The bytes up to the first quiet spell after some output came; status requests answered
    and taken out (the peer's page has nobody to answer)."""
    data = b""
    deadline = time.monotonic() + DEADLINE
    while time.monotonic() < deadline:
        wait = first_wait if not data else QUIET
        ready, _, _ = select.select([fd], [], [], wait)
        if not ready:
            if data:
                break
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        for _ in range(chunk.count(STATUS_REQUEST)):
            os.write(fd, STATUS_ANSWER)
        data += chunk.replace(STATUS_REQUEST, b"")
    return data


def capture(career_reader, directory):
    """Each screen's bytes (startup, menu, down, up, down_again, browser) as the program wrote them."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update({"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        os.execv(career_reader, [career_reader, directory])
    try:
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.kill(pid, signal.SIGWINCH)
        screens = {"startup": _read_screen(fd, 5.0)}
        for name, key in (("menu", b"\r"), ("down", b"\x1b[B"), ("up", b"\x1b[A"),
                          ("down_again", b"\x1b[B"), ("browser", b"\r")):
            os.write(fd, key)
            screens[name] = _read_screen(fd, 5.0)
        return screens
    finally:
        os.kill(pid, signal.SIGTERM)
        try:
            while True:
                ready, _, _ = select.select([fd], [], [], 1.0)
                if not ready or not os.read(fd, 65536):
                    break
        except OSError:
            pass
        os.waitpid(pid, 0)
        os.close(fd)
