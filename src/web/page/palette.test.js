'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./load_for_tests.js');

const page = loadPage('palette.js');

test('each colour is the adapter\'s: red, green, blue at AA, intensity adding 55, brown AA5500', () => {
  const expected = [];
  for (let index = 0; index < 16; ++index) {
    const level = (bit) => ((index & bit) !== 0 ? 0xaa : 0) + ((index & 8) !== 0 ? 0x55 : 0);
    const green = index === 6 ? 0x55 : level(2);
    expected.push(`rgb(${level(4)},${green},${level(1)})`);
  }
  assert.deepStrictEqual([...page.careerPalette].map(page.careerCssColour), expected);
});

test('a palette pixel is opaque little-endian RGBA', () => {
  const bytes = new Uint8Array(new Uint32Array([page.careerPalette[6]]).buffer);
  assert.deepStrictEqual([...bytes], [0xaa, 0x55, 0x00, 0xff]);
});
