'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./load_for_tests.js');

const page = loadPage('sound.js');

// An AudioContext that records the tones it was asked to play.
function fakeContext(state = 'suspended') {
  const context = {
    state,
    currentTime: 2,
    destination: {},
    tones: [],
    resume() { this.state = 'running'; },
    createGain() { return { gain: { value: 1 }, connect() {} }; },
    createOscillator() {
      const tone = { frequency: { value: 0 }, connect() {},
                     start(at) { this.from = at; }, stop(at) { this.to = at; } };
      context.tones.push(tone);
      return tone;
    },
  };
  return context;
}

test('no sound before the reader\'s first key or touch, one tone per beep after it', () => {
  const context = fakeContext();
  let made = 0;
  const speaker = new page.CareerSpeaker(() => { made += 1; return context; });
  speaker.beep();
  assert.strictEqual(made, 0);
  speaker.unlock();
  speaker.unlock();
  assert.strictEqual(made, 1);
  assert.strictEqual(context.state, 'running');
  speaker.beep();
  speaker.beep();
  assert.strictEqual(context.tones.length, 2);
  assert.strictEqual(context.tones[0].type, 'square');
  assert.ok(context.tones[0].to > context.tones[0].from);
});

test('a browser without audio leaves the page silent, never broken', () => {
  const speaker = new page.CareerSpeaker(() => { throw new Error('no audio'); });
  speaker.unlock();
  speaker.beep();
  speaker.unlock();
});
