// The cells into two pixel buffers: the screen, each cell's glyph in its foreground on its
// background, and the blinking text's layer over it, the foreground of each blinking cell on
// nothing (transparent). The screen shows a blinking cell as in the blink's off half, so the
// layer's own blink (the style sheet's) is all that blinks, with no script. Only cells whose
// bytes changed are drawn again, and the caller is told the rectangle around them.
class CareerPainter {
  // `cells`: the screen's bytes, two a cell (character, attribute), as video memory holds them;
  // `pixels`, `blinkPixels`: the two pictures, one palette pixel each, row by row.
  constructor(cells, glyphs, pixels, blinkPixels) {
    this.cells = cells;
    this.glyphs = glyphs;
    this.pixels = pixels;
    this.blinkPixels = blinkPixels;
    this.drawn = new Int32Array(careerScreen.columns * careerScreen.rows).fill(-1);
    this.blinkingCells = 0;
  }

  // Whether any cell on the screen blinks: the layer's animation need run only then.
  blinks() { return this.blinkingCells !== 0; }

  drawCell(index) {
    const columns = careerScreen.columns;
    const glyphWidth = careerScreen.glyphWidth;
    const glyphHeight = careerScreen.glyphHeight;
    const width = careerScreen.width;
    const character = this.cells[index * 2];
    const attribute = this.cells[index * 2 + 1];
    const blinks = (attribute & 0x80) !== 0;
    // The top bit of the attribute is the blink's, so a background has eight colours.
    const background = careerPalette[(attribute >> 4) & 7];
    const foreground = careerPalette[attribute & 15];
    const shown = blinks ? background : foreground;
    const blinking = blinks ? foreground : 0;
    const left = (index % columns) * glyphWidth;
    const top = Math.floor(index / columns) * glyphHeight;
    for (let line = 0; line < glyphHeight; ++line) {
      const bits = this.glyphs[character * glyphHeight + line];
      let at = (top + line) * width + left;
      for (let x = 0; x < glyphWidth; ++x, ++at) {
        const lit = (bits & (0x100 >> x)) !== 0;
        this.pixels[at] = lit ? shown : background;
        this.blinkPixels[at] = lit ? blinking : 0;
      }
    }
  }

  // Draws the cells that changed; the changed rectangle in pixels ({left, top, width,
  // height}), or null when nothing changed.
  paint() {
    const columns = careerScreen.columns;
    const rows = careerScreen.rows;
    let top = rows;
    let bottom = -1;
    let left = columns;
    let right = -1;
    for (let index = 0; index < columns * rows; ++index) {
      const key = (this.cells[index * 2] << 8) | this.cells[index * 2 + 1];
      const before = this.drawn[index];
      if (before === key) continue;
      this.drawCell(index);
      this.drawn[index] = key;
      this.blinkingCells += ((key & 0x80) !== 0) - (before >= 0 && (before & 0x80) !== 0);
      const row = Math.floor(index / columns);
      const column = index % columns;
      top = Math.min(top, row);
      bottom = Math.max(bottom, row);
      left = Math.min(left, column);
      right = Math.max(right, column);
    }
    if (bottom < 0) return null;
    const glyphWidth = careerScreen.glyphWidth;
    const glyphHeight = careerScreen.glyphHeight;
    return { left: left * glyphWidth, top: top * glyphHeight,
             width: (right - left + 1) * glyphWidth, height: (bottom - top + 1) * glyphHeight };
  }
}
