'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./load_for_tests.js');

const page = loadPage('input.js');

test('keys come out in the order they went in', () => {
  const keys = new page.CareerKeyQueue();
  for (const name of ['ArrowDown', 'ArrowDown', 'Enter', 'x', 'PageUp']) keys.push(name);
  const out = [];
  for (let name = keys.next(); name !== ''; name = keys.next()) out.push(name);
  assert.deepStrictEqual(out, ['ArrowDown', 'ArrowDown', 'Enter', 'x', 'PageUp']);
});

test('a waiter is woken once, by the first key; one already queued wakes it at once', () => {
  const keys = new page.CareerKeyQueue();
  let woken = 0;
  keys.whenKey(() => { woken += 1; });
  assert.strictEqual(woken, 0);
  keys.push('a');
  keys.push('b');
  assert.strictEqual(woken, 1);
  keys.whenKey(() => { woken += 1; });
  assert.strictEqual(woken, 2);
});

test('the page keeps named keys and single characters, never those with Ctrl, Alt or Meta', () => {
  const named = page.careerNamedKeys('ArrowUp\nF10\n\nEnter\n');
  assert.deepStrictEqual([...named], ['ArrowUp', 'F10', 'Enter']);
  const cases = [
    [{ key: 'ArrowUp' }, true],
    [{ key: 'F10' }, true],
    [{ key: 'x' }, true],
    [{ key: 'é' }, true],
    [{ key: '😀' }, true],          // one character of two UTF-16 units
    [{ key: 'F5' }, false],
    [{ key: 'Tab' }, false],
    [{ key: 'x', ctrlKey: true }, false],
    [{ key: 'ArrowUp', altKey: true }, false],
    [{ key: 'v', metaKey: true }, false],
  ];
  for (const [event, kept] of cases) {
    assert.strictEqual(page.careerKeptKey(event, named), kept, JSON.stringify(event));
  }
});
