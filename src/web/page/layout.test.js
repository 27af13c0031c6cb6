'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, plain } = require('./load_for_tests.js');

const page = loadPage('layout.js');

test('the screen takes whole steps of its size where they fit, else scales down smoothly', () => {
  const cases = [
    // room width, room height, screen width, screen height, whole steps
    [720, 400, 720, 400, true],
    [1000, 800, 720, 400, true],
    [1440, 800, 1440, 800, true],
    [1700, 1100, 1440, 800, true],
    [2400, 1500, 2160, 1200, true],
    [1500, 500, 720, 400, true],   // the height allows 1.25: one whole step
    [1300, 800, 720, 400, true],   // 1.8 times the width: a step nearer two is still one
    [1700, 760, 720, 400, true],   // 1.9 times the height: the same
    [719, 1000, 719, 399.44, false],
    [412, 900, 412, 228.89, false],
    [390, 800, 390, 216.67, false],
    [360, 800, 360, 200, false],
    [320, 640, 320, 177.78, false],
    [1000, 200, 360, 200, false],
    [1000, 0, 1, 0.56, false],     // no room at all: a screen of a pixel, not NaN
  ];
  const rounded = (size) => ({ width: Math.round(size.width * 100) / 100,
                               height: Math.round(size.height * 100) / 100, whole: size.whole });
  for (const [roomWidth, roomHeight, width, height, whole] of cases) {
    assert.deepStrictEqual(rounded(plain(page.careerScreenSize(roomWidth, roomHeight))),
                           { width, height, whole }, `${roomWidth} x ${roomHeight}`);
  }
});
