// The screen's geometry and its font: 80 x 25 cells of 9 x 16 pixels, the glyphs decoded from
// the site's bitmap (one row of 256 cells, white on black; loading.js fetches it).
const careerScreen = Object.freeze({
  columns: 80,
  rows: 25,
  glyphWidth: 9,
  glyphHeight: 16,
  width: 80 * 9,
  height: 25 * 16,
});

// Each glyph line's 9 pixels as bits, left first (0x100 the leftmost), from the bitmap's RGBA
// bytes: a pixel is lit where its red is at least half.
function careerDecodeGlyphs(rgba) {
  const glyphWidth = careerScreen.glyphWidth;
  const glyphHeight = careerScreen.glyphHeight;
  const rowPixels = 256 * glyphWidth;
  const glyphs = new Uint16Array(256 * glyphHeight);
  for (let code = 0; code < 256; ++code) {
    for (let line = 0; line < glyphHeight; ++line) {
      let bits = 0;
      for (let x = 0; x < glyphWidth; ++x) {
        if (rgba[(line * rowPixels + code * glyphWidth + x) * 4] >= 128) bits |= 0x100 >> x;
      }
      glyphs[code * glyphHeight + line] = bits;
    }
  }
  return glyphs;
}
