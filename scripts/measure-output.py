#!/usr/bin/env python3
"""Bytes and writes the program sends to its terminal: the first frame, and each move of the
main menu's highlight, beside the least a move can cost.

Runs the built program in a pseudo-terminal under strace (to count its write calls), reads the
screen through libvterm, and for each move counts, per run of changed cells, one cursor move,
the colour changes within the run and its glyphs' bytes, plus the synchronized-output markers.

    scripts/measure-output.py build/career-reader examples/sample [--moves 30] [--term TERM]
"""
import argparse
import ctypes
import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import termios
import threading
import time

VTERM = ctypes.CDLL("libvterm.so.0")
VTERM.vterm_new.restype = ctypes.c_void_p
VTERM.vterm_new.argtypes = [ctypes.c_int, ctypes.c_int]
VTERM.vterm_obtain_screen.restype = ctypes.c_void_p
VTERM.vterm_obtain_screen.argtypes = [ctypes.c_void_p]
VTERM.vterm_set_utf8.argtypes = [ctypes.c_void_p, ctypes.c_int]
VTERM.vterm_screen_reset.argtypes = [ctypes.c_void_p, ctypes.c_int]
VTERM.vterm_screen_enable_altscreen.argtypes = [ctypes.c_void_p, ctypes.c_int]
VTERM.vterm_input_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]


class Pos(ctypes.Structure):
    _fields_ = [("row", ctypes.c_int), ("col", ctypes.c_int)]


VTERM.vterm_screen_get_cell.argtypes = [ctypes.c_void_p, Pos, ctypes.c_char_p]

ROWS, COLUMNS = 25, 80


class Terminal:
    def __init__(self):
        self.vt = VTERM.vterm_new(ROWS, COLUMNS)
        VTERM.vterm_set_utf8(self.vt, 1)
        self.screen = VTERM.vterm_obtain_screen(self.vt)
        VTERM.vterm_screen_enable_altscreen(self.screen, 0)
        VTERM.vterm_screen_reset(self.screen, 1)
        self.lock = threading.Lock()
        self.log = []  # (time, bytes)

    def feed(self, data):
        with self.lock:
            self.log.append((time.time(), data))
            VTERM.vterm_input_write(self.vt, data, len(data))

    def cells(self):
        buffer = ctypes.create_string_buffer(64)
        picture = []
        with self.lock:
            for row in range(ROWS):
                for column in range(COLUMNS):
                    VTERM.vterm_screen_get_cell(self.screen, Pos(row, column), buffer)
                    raw = buffer.raw
                    char = struct.unpack_from("<I", raw, 0)[0]
                    attrs = struct.unpack_from("<I", raw, 28)[0]
                    picture.append((char, attrs & 0x31, raw[32:36], raw[36:40]))
        return picture

    def text(self):
        return "".join(chr(c[0]) if 0 < c[0] < 0x110000 else " " for c in self.cells())


def sgr_length(colour, foreground):
    kind, index = colour[0], colour[1]
    if kind & 1 == 0:  # RGB
        return len("\x1b[38;2;%d;%d;%dm" % tuple(colour[1:4]))
    if index < 8 or (index < 16 and foreground):
        return 5
    if index < 16:
        return 6
    return len("\x1b[38;5;%dm" % index)


def move_length(previous, row, column):
    absolute = len("\x1b[%d;%dH" % (row + 1, column + 1))
    if previous is None:
        return absolute
    prow, pcol = previous
    options = [absolute]
    if prow == row:
        if column > pcol:
            options.append(len("\x1b[%dC" % (column - pcol)))
        options.append(len("\x1b[%dG" % (column + 1)))
    else:
        down = row - prow
        vertical = min(down, len("\x1b[%dB" % down)) if down > 0 else len("\x1b[%dA" % -down)
        horizontal = [len("\x1b[%dG" % (column + 1)), 1 + (len("\x1b[%dC" % column) if column else 0)]
        if column > pcol:
            horizontal.append(len("\x1b[%dC" % (column - pcol)))
        if column < pcol:
            horizontal.append(len("\x1b[%dD" % (pcol - column)))
        options.append(vertical + min(horizontal))
    return min(options)


def least_bytes(before, after):
    total, rows, previous, pen = 0, set(), None, None
    for row in range(ROWS):
        column = 0
        while column < COLUMNS:
            index = row * COLUMNS + column
            if before[index] == after[index]:
                column += 1
                continue
            rows.add(row)
            total += move_length(previous, row, column)
            while column < COLUMNS and before[row * COLUMNS + column] != after[row * COLUMNS + column]:
                char, attrs, fg, bg = after[row * COLUMNS + column]
                if pen is not None and pen[1] & ~attrs:
                    total += 6  # sgr0, after which everything is set again
                    pen = None
                added = attrs if pen is None else attrs & ~pen[1]
                total += 4 * bin(added).count("1")
                if pen is None or pen[2] != fg:
                    total += sgr_length(fg, True)
                if pen is None or pen[3] != bg:
                    total += sgr_length(bg, False)
                pen = (None, attrs, fg, bg)
                total += len(chr(char if char else 32).encode())
                column += 1
            previous = (row, column)
    return total + (16 if len(rows) > 1 else 0)


def writes_between(trace, start, end):
    counts, sizes = 0, 0
    for stamp, size in trace:
        if start <= stamp < end:
            counts += 1
            sizes += size
    return counts, sizes


def read_trace(path):
    pattern = re.compile(r"^(?:\d+\s+)?(\d+\.\d+) write\(1, .*\) = (\d+)")
    trace = []
    with open(path) as lines:
        for line in lines:
            match = pattern.match(line)
            if match:
                trace.append((float(match.group(1)), int(match.group(2))))
    return trace


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("directory")
    parser.add_argument("--moves", type=int, default=30)
    parser.add_argument("--term", default="xterm-256color")
    parser.add_argument("--trace", default="/tmp/career-measure.trace")
    parser.add_argument("--env", action="append", default=[], help="NAME=value for the program")
    arguments = parser.parse_args()

    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    environment = {"TERM": arguments.term, "LANG": "C.UTF-8", "PATH": os.environ["PATH"],
                   "COMSPEC": "/bin/true", "SHELL": "/bin/true"}
    for setting in arguments.env:
        name, _, value = setting.partition("=")
        environment[name] = value
    process = subprocess.Popen(
        ["strace", "-qq", "-ttt", "-s", "65536", "-e", "trace=write", "-e", "signal=none", "-o", arguments.trace,
         os.path.abspath(arguments.binary)],
        stdin=slave, stdout=slave, stderr=subprocess.DEVNULL, cwd=arguments.directory,
        env=environment, start_new_session=True,
        preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(slave)
    terminal = Terminal()

    def pump():
        while True:
            ready, _, _ = select.select([master], [], [], 0.5)
            if not ready:
                if process.poll() is not None:
                    return
                continue
            try:
                data = os.read(master, 65536)
            except OSError:
                return
            if not data:
                return
            terminal.feed(data)

    reader = threading.Thread(target=pump, daemon=True)
    reader.start()

    def wait_for(text, seconds=10):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if text in terminal.text():
                return True
            time.sleep(0.02)
        sys.exit("did not see %r" % text)

    def settle(seconds=0.25):
        time.sleep(seconds)

    wait_for("Hit any key to continue")
    settle()
    notice_end = time.time()
    os.write(master, b" ")
    wait_for("Main Menu")
    settle(0.5)
    results = []
    for _ in range(arguments.moves):
        before = terminal.cells()
        start = time.time()
        with terminal.lock:
            seen = len(terminal.log)
        os.write(master, b"\x1b[B")
        settle()
        end = time.time()
        after = terminal.cells()
        with terminal.lock:
            sent = sum(len(d) for _, d in terminal.log[seen:])
        results.append((start, end, sent, least_bytes(before, after)))
    os.killpg(process.pid, 15)
    process.wait()
    trace = read_trace(arguments.trace)
    first = trace[0][1] if trace else 0
    print("TERM=%s" % arguments.term)
    print("first frame: %d bytes in the first write" % first)
    writes, written = writes_between(trace, 0, notice_end)
    print("start-up to the whole notice: %d bytes in %d writes" % (written, writes))
    ratios, writes_per_move, bytes_per_move, least_per_move = [], [], [], []
    for start, end, sent, least in results:
        writes, written = writes_between(trace, start, end)
        writes_per_move.append(writes)
        bytes_per_move.append(written)
        least_per_move.append(least)
        ratios.append(written / least if least else 0)
    print("highlight moves: %d" % len(results))
    print("bytes per move: min %d median %d max %d" % (
        min(bytes_per_move), sorted(bytes_per_move)[len(bytes_per_move) // 2], max(bytes_per_move)))
    print("least per move: min %d median %d max %d" % (
        min(least_per_move), sorted(least_per_move)[len(least_per_move) // 2], max(least_per_move)))
    print("ratio: min %.3f median %.3f max %.3f" % (
        min(ratios), sorted(ratios)[len(ratios) // 2], max(ratios)))
    print("writes per move: %s" % sorted(set(writes_per_move)))


if __name__ == "__main__":
    main()
