'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, plain } = require('./load_for_tests.js');

const page = loadPage('narration.js');

// Just enough of the DOM for the narration's two elements.
class FakeElement {
  constructor() {
    this.textContent = '';
    this.hidden = true;
    this.children = [];
  }
  replaceChildren(...nodes) { this.children = nodes; }
  append(node) { this.children.push(node); }
}
const fakeDocument = { createElement: () => new FakeElement() };

function lines(element) { return element.children.map((child) => child.textContent); }

test('each wait shows its keys and says its words a line each; nothing new says nothing', () => {
  const hint = new FakeElement();
  const live = new FakeElement();
  const narration = new page.CareerNarration(hint, live, fakeDocument);
  narration.show('menu', 'Arrows move', 'Main Menu\nView Resume Sections, 1 of 7');
  assert.strictEqual(hint.textContent, 'Arrows move');
  assert.strictEqual(hint.hidden, false);
  assert.deepStrictEqual(lines(live), ['Main Menu', 'View Resume Sections, 1 of 7']);
  assert.strictEqual(narration.turnsPages(), false);

  const before = live.children;
  narration.show('menu', 'Arrows move', '');
  assert.strictEqual(live.children, before);

  narration.show('pages', 'PgDn turns', 'Display Resume, page 1 of 5\n\nLine 1');
  assert.deepStrictEqual(lines(live), ['Display Resume, page 1 of 5', 'Line 1']);
  assert.strictEqual(narration.turnsPages(), true);

  // The same words again are new nodes, so a screen reader says them again.
  const said = live.children;
  narration.show('pages', 'PgDn turns', 'Display Resume, page 1 of 5\n\nLine 1');
  assert.notStrictEqual(live.children[0], said[0]);

  // A run-time error's report has no keys to name; the end is said after it.
  narration.show('ended', '', 'Error 53: file not found in resume$.edu');
  assert.strictEqual(hint.hidden, true);
  narration.ended('Career Reader has ended.');
  assert.strictEqual(hint.hidden, true);
  assert.strictEqual(narration.turnsPages(), false);
  assert.deepStrictEqual(lines(live), ['Error 53: file not found in resume$.edu',
                                       'Career Reader has ended.']);
});

test('blank lines are no lines', () => {
  assert.deepStrictEqual(plain(page.careerNarrationLines('\nOne\n\nTwo\n')), ['One', 'Two']);
});
