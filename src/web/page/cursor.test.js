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

test('in the blink\'s four ticks the cursor blinks twice as often as text', () => {
  const ticks = [0, 1, 2, 3];
  assert.deepStrictEqual(ticks.map(page.careerCursorOn), [true, false, true, false]);
  assert.deepStrictEqual(ticks.map(page.careerTextOff), [false, false, true, true]);
});
