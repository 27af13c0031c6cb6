'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, plain } = require('./load_for_tests.js');

const page = loadPage('layout.js');

test('the screen takes whole steps of its size where they fit, else scales down smoothly', () => {
  const cases = [
    // room width, room height, screen width, screen height
    [720, 400, 720, 400],
    [1000, 800, 720, 400],
    [1440, 800, 1440, 800],
    [1700, 1100, 1440, 800],
    [2400, 1500, 2160, 1200],
    [1500, 500, 720, 400],   // the height allows 1.25: one whole step
    [360, 800, 360, 200],
    [320, 640, 320, 177],
    [1000, 200, 360, 200],
    [1000, 0, 1, 1],         // no room at all: still a screen
  ];
  for (const [roomWidth, roomHeight, width, height] of cases) {
    assert.deepStrictEqual(plain(page.careerScreenSize(roomWidth, roomHeight)), { width, height },
                           `${roomWidth} x ${roomHeight}`);
  }
});
