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
    resume() { this.state = 'running'; return Promise.resolve(); },
    suspend() { this.state = 'suspended'; return Promise.resolve(); },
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

test('no sound before the reader\'s first key or touch, one tone per beep after it, the ' +
     'context running only while a tone sounds', async () => {
  const context = fakeContext('running');
  let made = 0;
  const speaker = new page.CareerSpeaker(() => { made += 1; return context; });
  speaker.beep();
  assert.strictEqual(made, 0);
  speaker.unlock();
  speaker.unlock();
  assert.strictEqual(made, 1);
  assert.strictEqual(context.state, 'suspended');
  speaker.beep();
  speaker.beep();
  await new Promise((resolve) => setImmediate(resolve));
  assert.strictEqual(context.tones.length, 2);
  assert.strictEqual(context.state, 'running');
  assert.strictEqual(context.tones[0].type, 'square');
  assert.ok(context.tones[0].to > context.tones[0].from);
  context.tones[0].onended();
  assert.strictEqual(context.state, 'running');
  context.tones[1].onended();
  assert.strictEqual(context.state, 'suspended');
});

test('a browser without audio leaves the page silent, never broken', () => {
  const speaker = new page.CareerSpeaker(() => { throw new Error('no audio'); });
  speaker.unlock();
  speaker.beep();
  speaker.unlock();
});
