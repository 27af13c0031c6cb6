"""Screens: what the page shows, what the program shows for the same keys (reference_screens,
the web program's own set-up on an emulated PC that draws nowhere), and the picture the PC
would show of a screen, drawn from the font bitmap in the palette the build made from the
program's own table."""
import functools
import os
import subprocess

from PIL import Image

COLUMNS, ROWS = 80, 25
GLYPH_WIDTH, GLYPH_HEIGHT = 9, 16


class Tables:
    """The build's tables: the code point of each code page 437 byte, and the palette."""

    def __init__(self, code_points, palette, font):
        self.code_points_path = code_points
        self.palette_path = palette
        self.font_path = font

    @functools.cached_property
    def code_points(self):
        with open(self.code_points_path, encoding="ascii") as listing:
            return [int(line, 16) for line in listing if line.strip()]

    @functools.cached_property
    def palette(self):
        """Sixteen (red, green, blue) tuples."""
        with open(self.palette_path, encoding="ascii") as listing:
            colours = [int(line, 16) for line in listing if line.strip()]
        assert len(colours) == 16, f"{self.palette_path}: {len(colours)} colours"
        return [((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255) for rgb in colours]


TABLES = None  # set once by run_web_tests.main


class Screen:
    """One picture of the PC's screen: 4000 bytes as video memory holds them and the cursor."""

    def __init__(self, cells, cursor):
        self.cells = bytes(cells)
        self.cursor = tuple(cursor)  # (row, column, visible), from 1

    def __eq__(self, other):
        return self.cells == other.cells and self.cursor == other.cursor

    def __repr__(self):
        return f"Screen(cursor {self.cursor}, {self.row(1).strip()!r}...)"

    def text(self):
        points = TABLES.code_points
        return "\n".join(
            "".join(chr(points[self.cells[(row * COLUMNS + column) * 2]]) for column in range(COLUMNS))
            for row in range(ROWS))

    def row(self, number):
        return self.text().split("\n")[number - 1]

    def describe(self):
        attributes = "\n".join(
            "".join(f"{self.cells[(row * COLUMNS + column) * 2 + 1]:02x}" for column in range(COLUMNS))
            for row in range(ROWS))
        return f"cursor {self.cursor}\n{self.text()}\nattributes:\n{attributes}"


class Reference:
    """The program's own run of the same keys: each wait's screen and how it ended."""

    def __init__(self, program, directory, keys):
        result = subprocess.run([program, directory, *keys], capture_output=True,
                                text=True, check=True, timeout=60)
        self.screens = []
        self.ending = None
        for line in result.stdout.splitlines():
            word, _, rest = line.partition(" ")
            if word == "screen":
                cells, row, column, visible = rest.split(" ")
                self.screens.append(Screen(bytes.fromhex(cells),
                                           (int(row), int(column), visible == "1")))
            else:
                self.ending = line


def shown_screens(viewer, directory, part):
    """The texts `career-reader --show PART` prints for the directory, one for each screen."""
    output = subprocess.run([viewer, "--show", part, directory], capture_output=True,
                            text=True, timeout=60).stdout.split("\n")
    screens = []
    for at, line in enumerate(output):
        if line.endswith(":") and (" window " in line or " page " in line):
            screens.append("\n".join(output[at + 1:at + 1 + ROWS]))
    return screens


def render(screen):
    """The screen as the PC shows it, blinking text in its on half: each cell's glyph from the
    font bitmap in its colours."""
    font = Image.open(TABLES.font_path).convert("1")
    palette = TABLES.palette
    picture = Image.new("RGB", (COLUMNS * GLYPH_WIDTH, ROWS * GLYPH_HEIGHT))
    pixels = picture.load()
    glyphs = font.load()
    for index in range(COLUMNS * ROWS):
        character, attribute = screen.cells[index * 2], screen.cells[index * 2 + 1]
        foreground, background = palette[attribute & 15], palette[(attribute >> 4) & 7]
        left, top = (index % COLUMNS) * GLYPH_WIDTH, (index // COLUMNS) * GLYPH_HEIGHT
        for y in range(GLYPH_HEIGHT):
            for x in range(GLYPH_WIDTH):
                lit = glyphs[character * GLYPH_WIDTH + x, y]
                pixels[left + x, top + y] = foreground if lit else background
    return picture


def differing_pixels(one, other):
    return sum(1 for a, b in zip(one.getdata(), other.getdata()) if a != b)
