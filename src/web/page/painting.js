// The cells into a pixel buffer: each cell's glyph in its foreground on its background, the
// foreground of blinking text gone in the blink's off half. Only cells whose look changed are
// drawn again, and the caller is told the rectangle around them.
class CareerPainter {
  // `cells`: the screen's bytes, two a cell (character, attribute), as video memory holds them;
  // `pixels`: the picture, one palette pixel each, row by row.
  constructor(cells, glyphs, pixels) {
    const columns = careerScreen.columns;
    const rows = careerScreen.rows;
    this.cells = cells;
    this.glyphs = glyphs;
    this.pixels = pixels;
    this.drawn = new Int32Array(columns * rows).fill(-1);
  }

  // Whether any cell's text blinks.
  blinking() {
    for (let index = 1; index < this.cells.length; index += 2) {
      if ((this.cells[index] & 0x80) !== 0) return true;
    }
    return false;
  }

  // What decides how a cell looks beside its two bytes: blinking text hidden now.
  cellKey(index, textOff) {
    const attribute = this.cells[index * 2 + 1];
    const hidden = (attribute & 0x80) !== 0 && textOff;
    return (this.cells[index * 2] << 16) | (attribute << 8) | (hidden ? 1 : 0);
  }

  drawCell(index, key) {
    const columns = careerScreen.columns;
    const glyphWidth = careerScreen.glyphWidth;
    const glyphHeight = careerScreen.glyphHeight;
    const width = careerScreen.width;
    const character = this.cells[index * 2];
    const attribute = this.cells[index * 2 + 1];
    const background = careerPalette[(attribute >> 4) & 7];
    const foreground = (key & 1) !== 0 ? background : careerPalette[attribute & 15];
    const left = (index % columns) * glyphWidth;
    const top = Math.floor(index / columns) * glyphHeight;
    for (let line = 0; line < glyphHeight; ++line) {
      const bits = this.glyphs[character * glyphHeight + line];
      let at = (top + line) * width + left;
      for (let x = 0; x < glyphWidth; ++x) {
        this.pixels[at++] = (bits & (0x100 >> x)) !== 0 ? foreground : background;
      }
    }
  }

  // Draws the cells whose look changed; the changed rectangle in pixels
  // ({left, top, width, height}), or null when nothing changed.
  paint(textOff) {
    const columns = careerScreen.columns;
    const rows = careerScreen.rows;
    const glyphWidth = careerScreen.glyphWidth;
    const glyphHeight = careerScreen.glyphHeight;
    let top = rows;
    let bottom = -1;
    let left = columns;
    let right = -1;
    for (let index = 0; index < columns * rows; ++index) {
      const key = this.cellKey(index, textOff);
      if (this.drawn[index] === key) continue;
      this.drawCell(index, key);
      this.drawn[index] = key;
      const row = Math.floor(index / columns);
      const column = index % columns;
      top = Math.min(top, row);
      bottom = Math.max(bottom, row);
      left = Math.min(left, column);
      right = Math.max(right, column);
    }
    if (bottom < 0) return null;
    return { left: left * glyphWidth, top: top * glyphHeight,
             width: (right - left + 1) * glyphWidth, height: (bottom - top + 1) * glyphHeight };
  }
}
