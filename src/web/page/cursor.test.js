'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, plain } = require('./load_for_tests.js');

const page = loadPage('cursor.js');

test('the cursor stands on its cell\'s scan lines 13 and 14 in the cell\'s foreground', () => {
  const cells = new Uint8Array(4000);
  cells[(24 * 80 + 79) * 2 + 1] = 0x1c;  // light red on blue
  assert.deepStrictEqual(plain(page.careerCursorPlace(cells, 24, 79)),
                         { left: '98.75%', top: '99.25%', colour: 'rgb(255,85,85)' });
  assert.deepStrictEqual(plain(page.careerCursorPlace(cells, 0, 0)),
                         { left: '0%', top: '3.25%', colour: 'rgb(0,0,0)' });
});

test('the cursor\'s element is restyled only when the cursor moves or changes colour', () => {
  const writes = [];
  const style = {};
  for (const name of ['left', 'top', 'backgroundColor']) {
    let value = '';
    Object.defineProperty(style, name, { get: () => value,
                                         set: (v) => { writes.push(name); value = v; } });
  }
  const element = { hidden: true, style, dataset: {} };
  const cells = new Uint8Array(4000).fill(0x07);
  page.careerPlaceCursor(element, cells, { row: 3, column: 4 }, true);
  assert.strictEqual(element.hidden, false);
  assert.deepStrictEqual(writes.splice(0), ['left', 'top', 'backgroundColor']);
  page.careerPlaceCursor(element, cells, { row: 3, column: 4 }, true);
  assert.deepStrictEqual(writes.splice(0), []);
  page.careerPlaceCursor(element, cells, { row: 3, column: 5 }, true);
  assert.deepStrictEqual(writes.splice(0), ['left']);
  page.careerPlaceCursor(element, cells, { row: 3, column: 5 }, false);
  assert.strictEqual(element.hidden, true);
  assert.deepStrictEqual(writes.splice(0), []);
});
