#!/usr/bin/python3
"""Draws the 256 glyphs of code page 437 from a 9 x 16 pixel font into one black and white
row of 256 cells of 9 x 16 (2304 x 16 pixels), as the page draws its screen from.

    make_glyph_bitmap.py FONT.ttf CODE_POINTS OUTPUT.png

CODE_POINTS lists the code point of each byte, one hexadecimal number a line (what
cp437_code_points prints). The ninth column of every glyph is blank but for the line-drawing
glyphs C0h to DFh, which repeat their eighth column there, as the PC's adapter does.
"""
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH = 9
HEIGHT = 16
LINE_DRAWING = range(0xC0, 0xE0)


def main(font_path, code_points_path, output_path):
    with open(code_points_path, encoding="ascii") as listing:
        code_points = [int(line, 16) for line in listing if line.strip()]
    if len(code_points) != 256:
        sys.exit(f"{code_points_path}: {len(code_points)} code points, not 256")
    font = ImageFont.truetype(font_path, HEIGHT)
    sheet = Image.new("1", (256 * WIDTH, HEIGHT), 0)
    for byte, code_point in enumerate(code_points):
        glyph = Image.new("L", (WIDTH, HEIGHT), 0)
        ImageDraw.Draw(glyph).text((0, 0), chr(code_point), font=font, fill=255)
        for y in range(HEIGHT):
            for x in range(WIDTH - 1):
                sheet.putpixel((byte * WIDTH + x, y), 1 if glyph.getpixel((x, y)) >= 128 else 0)
            last = sheet.getpixel((byte * WIDTH + WIDTH - 2, y)) if byte in LINE_DRAWING else 0
            sheet.putpixel((byte * WIDTH + WIDTH - 1, y), last)
    sheet.save(output_path, optimize=True)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
