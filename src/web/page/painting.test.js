'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, plain } = require('./load_for_tests.js');

const page = loadPage('painting.js');
const { width, height } = page.careerScreen;
const palette = [...page.careerPalette];

// Glyph 0x41 is a bar in the leftmost column; every other glyph is blank.
function painter() {
  const glyphs = new Uint16Array(256 * 16);
  for (let line = 0; line < 16; ++line) glyphs[0x41 * 16 + line] = 0x100;
  const cells = new Uint8Array(80 * 25 * 2);
  const screen = new Uint32Array(width * height);
  const blinking = new Uint32Array(width * height);
  return { cells, screen, blinking,
           painter: new page.CareerPainter(cells, glyphs, screen, blinking) };
}

const at = (pixels, x, y) => pixels[y * width + x];

test('a cell is its glyph in its foreground on its background, in its own place', () => {
  const p = painter();
  p.painter.paint();
  const cell = (2 * 80 + 3) * 2;  // row 2, column 3 (from 0)
  p.cells[cell] = 0x41;
  p.cells[cell + 1] = 0x1e;  // yellow on blue
  assert.deepStrictEqual(plain(p.painter.paint()), { left: 27, top: 32, width: 9, height: 16 });
  assert.strictEqual(at(p.screen, 27, 32), palette[14]);
  assert.strictEqual(at(p.screen, 27, 47), palette[14]);
  assert.strictEqual(at(p.screen, 28, 32), palette[1]);
  assert.strictEqual(at(p.screen, 35, 47), palette[1]);
  assert.strictEqual(at(p.screen, 26, 32), palette[0]);  // the cell before keeps its black
  assert.strictEqual(at(p.screen, 36, 32), palette[0]);
  assert.strictEqual(at(p.blinking, 27, 32), 0, 'steady text leaves the blink layer clear');
  assert.strictEqual(p.painter.paint(), null, 'nothing changed, nothing drawn');
});

test('every foreground and background shows as its own palette colour', () => {
  const p = painter();
  for (let attribute = 0; attribute < 128; ++attribute) {
    p.cells[attribute * 2] = 0x41;
    p.cells[attribute * 2 + 1] = attribute;
  }
  p.painter.paint();
  for (let attribute = 0; attribute < 128; ++attribute) {
    const left = (attribute % 80) * 9;
    const top = Math.floor(attribute / 80) * 16;
    assert.deepStrictEqual([at(p.screen, left, top), at(p.screen, left + 1, top)],
                           [palette[attribute & 15], palette[attribute >> 4]],
                           `attribute ${attribute.toString(16)}`);
  }
});

test('the changed rectangle spans every changed cell and no other', () => {
  const p = painter();
  p.painter.paint();
  p.cells[(1 * 80 + 70) * 2 + 1] = 0x70;
  p.cells[(4 * 80 + 5) * 2] = 0x41;
  assert.deepStrictEqual(plain(p.painter.paint()),
                         { left: 5 * 9, top: 16, width: 66 * 9, height: 4 * 16 });
});

test('blinking text is drawn on the blink layer alone; its background has 8 colours', () => {
  const p = painter();
  p.cells[0] = 0x41;
  p.cells[1] = 0x9e;  // blinking yellow on blue (not light blue)
  p.painter.paint();
  assert.strictEqual(at(p.screen, 0, 0), palette[1], 'the screen shows the off half');
  assert.strictEqual(at(p.screen, 1, 0), palette[1]);
  assert.strictEqual(at(p.blinking, 0, 0), palette[14]);
  assert.strictEqual(at(p.blinking, 1, 0), 0, 'the layer is clear beside the glyph');
  p.cells[1] = 0x1e;
  assert.deepStrictEqual(plain(p.painter.paint()), { left: 0, top: 0, width: 9, height: 16 });
  assert.strictEqual(at(p.screen, 0, 0), palette[14], 'steady again: on the screen');
  assert.strictEqual(at(p.blinking, 0, 0), 0, 'and gone from the layer');
});

test('the painter knows while any cell blinks, so the layer blinks only then', () => {
  const p = painter();
  p.painter.paint();
  assert.strictEqual(p.painter.blinks(), false);
  p.cells[1] = 0x9e;
  p.cells[3] = 0x9e;
  p.painter.paint();
  assert.strictEqual(p.painter.blinks(), true);
  p.cells[1] = 0x1e;
  p.painter.paint();
  assert.strictEqual(p.painter.blinks(), true, 'one still blinks');
  p.cells[3] = 0x9f;
  p.painter.paint();
  assert.strictEqual(p.painter.blinks(), true, 'a blinking cell changed stays blinking');
  p.cells[3] = 0x1f;
  p.painter.paint();
  assert.strictEqual(p.painter.blinks(), false);
});
