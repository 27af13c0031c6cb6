'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./load_for_tests.js');

const page = loadPage('glyphs.js');
const BITMAP_WIDTH = 256 * 9;

function bitmapWith(lit) {
  const rgba = new Uint8Array(BITMAP_WIDTH * 16 * 4);
  for (const [x, y, red] of lit) rgba[(y * BITMAP_WIDTH + x) * 4] = red;
  return rgba;
}

test('each glyph line is its nine pixels, leftmost the highest bit, lit from half red up', () => {
  const glyphs = page.careerDecodeGlyphs(bitmapWith([
    [0, 0, 255],          // glyph 0, line 0, leftmost
    [8, 0, 128],          // glyph 0, line 0, rightmost, just lit
    [9, 0, 255],          // glyph 1's leftmost, not glyph 0's
    [7, 1, 127],          // just not lit
    [255 * 9 + 4, 15, 200],  // the last glyph's last line
  ]));
  assert.strictEqual(glyphs.length, 256 * 16);
  assert.strictEqual(glyphs[0], 0x101);
  assert.strictEqual(glyphs[1], 0);
  assert.strictEqual(glyphs[16], 0x100);
  assert.strictEqual(glyphs[255 * 16 + 15], 0x10);
  assert.strictEqual(glyphs.reduce((count, bits) => count + (bits !== 0 ? 1 : 0), 0), 3);
});
