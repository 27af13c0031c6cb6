'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, plain } = require('./load_for_tests.js');

const page = loadPage('pointer.js');

test('a point on the screen is the cell under it, from 1, and nothing off it', () => {
  // The screen drawn at half its size, 360 x 200, 10 px from the viewport's corner.
  const rect = { left: 10, top: 10, width: 360, height: 200 };
  const cases = [
    [[10, 10], { row: 1, column: 1 }],
    [[369.9, 209.9], { row: 25, column: 80 }],
    [[10 + 4.5 * 2 + 0.1, 10 + 8 * 7 + 0.1], { row: 8, column: 3 }],
    [[9.9, 100], null],
    [[370, 100], null],
    [[100, 210], null],
  ];
  for (const [[x, y], cell] of cases) assert.deepStrictEqual(plain(page.careerCellAt(rect, x, y)), cell, `${x},${y}`);
  assert.strictEqual(page.careerCellAt({ left: 0, top: 0, width: 0, height: 0 }, 0, 0), null);
});

test('pointer events are named so that no key name can be one', () => {
  assert.strictEqual(page.careerPointerName('press', { row: 9, column: 20 }), 'pointer press 9 20');
  assert.strictEqual(page.careerPointerName('wheel-down', { row: 1, column: 80 }),
                     'pointer wheel-down 1 80');
});

test('the wheel turns in whole steps: a notch each, a touchpad a screenful each', () => {
  const wheel = new page.CareerWheel();
  assert.strictEqual(wheel.steps(3, 1), 1);    // one notch, in lines
  assert.strictEqual(wheel.steps(-1, 1), -1);
  assert.strictEqual(wheel.steps(1, 2), 1);    // in pages
  const pixels = [30, 30, 30, 30, 30, 30, 30].map((delta) => wheel.steps(delta, 0));
  assert.deepStrictEqual(pixels, [0, 0, 0, 1, 0, 0, 1]);
  assert.strictEqual(wheel.steps(50, 0), 0);
  assert.strictEqual(wheel.steps(-120, 0), -1);  // turned back: the 60 px left over are gone
  assert.strictEqual(wheel.steps(-440, 0), -4);
  assert.strictEqual(wheel.steps(0, 1), 0);
});

test('a swipe is a mostly upright movement long enough; a finger going up reads on', () => {
  const from = { x: 100, y: 100 };
  assert.strictEqual(page.careerSwipe(from, { x: 110, y: 40 }), 'down');
  assert.strictEqual(page.careerSwipe(from, { x: 90, y: 160 }), 'up');
  assert.strictEqual(page.careerSwipe(from, { x: 100, y: 80 }), null);   // a tap that moved
  assert.strictEqual(page.careerSwipe(from, { x: 200, y: 40 }), null);   // sideways
});
