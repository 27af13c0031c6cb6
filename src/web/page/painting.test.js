'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, plain } = require('./load_for_tests.js');

const page = loadPage('painting.js');
const { width, height } = page.careerScreen;

// Glyph 0x41 is a bar in the leftmost column; every other glyph is blank.
function painter() {
  const glyphs = new Uint16Array(256 * 16);
  for (let line = 0; line < 16; ++line) glyphs[0x41 * 16 + line] = 0x100;
  const cells = new Uint8Array(80 * 25 * 2);
  return { cells, pixels: new Uint32Array(width * height),
           painter: new page.CareerPainter(cells, glyphs, new Uint32Array(width * height)) };
}

function pixelAt(p, x, y) { return p.painter.pixels[y * width + x]; }

test('a cell is its glyph in its foreground on its background, in its own place', () => {
  const p = painter();
  p.painter.paint(false);
  const at = (2 * 80 + 3) * 2;  // row 2, column 3 (from 0)
  p.cells[at] = 0x41;
  p.cells[at + 1] = 0x1e;  // yellow on blue
  assert.deepStrictEqual(plain(p.painter.paint(false)), { left: 27, top: 32, width: 9, height: 16 });
  const palette = page.careerPalette;
  assert.strictEqual(pixelAt(p, 27, 32), palette[14]);
  assert.strictEqual(pixelAt(p, 27, 47), palette[14]);
  assert.strictEqual(pixelAt(p, 28, 32), palette[1]);
  assert.strictEqual(pixelAt(p, 35, 47), palette[1]);
  assert.strictEqual(pixelAt(p, 26, 32), palette[0]);  // the cell before keeps its black
  assert.strictEqual(pixelAt(p, 36, 32), palette[0]);
  assert.strictEqual(p.painter.paint(false), null, 'nothing changed, nothing drawn');
});

test('the changed rectangle spans every changed cell and no other', () => {
  const p = painter();
  p.painter.paint(false);
  p.cells[(1 * 80 + 70) * 2 + 1] = 0x70;
  p.cells[(4 * 80 + 5) * 2] = 0x41;
  assert.deepStrictEqual(plain(p.painter.paint(false)),
                         { left: 5 * 9, top: 16, width: 66 * 9, height: 4 * 16 });
});

test('blinking text loses its foreground in the blink\'s off half; its background has 8 colours', () => {
  const p = painter();
  p.cells[0] = 0x41;
  p.cells[1] = 0x9e;  // blinking yellow on blue (not light blue)
  assert.ok(p.painter.blinking());
  p.painter.paint(false);
  assert.strictEqual(pixelAt(p, 0, 0), page.careerPalette[14]);
  assert.deepStrictEqual(plain(p.painter.paint(true)), { left: 0, top: 0, width: 9, height: 16 });
  assert.strictEqual(pixelAt(p, 0, 0), page.careerPalette[1]);
  assert.strictEqual(pixelAt(p, 1, 0), page.careerPalette[1]);
  p.cells[1] = 0x1e;
  assert.ok(!p.painter.blinking());
  p.painter.paint(true);
  assert.strictEqual(pixelAt(p, 0, 0), page.careerPalette[14], 'steady text shows in every half');
});
