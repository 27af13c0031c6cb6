'use strict';
const path = require('node:path');
const test = require('node:test');
const assert = require('node:assert');
const { loadScript } = require('./page/load_for_tests.js');

// A page without the program's elements: the start script only defines careerStart.
const bare = { document: { getElementById: () => null, querySelector: () => null } };

test('each cause is one plain sentence naming what failed, with no developer wording', () => {
  const start = loadScript(path.join(__dirname, 'start.js'), bare).careerStart;
  const cases = [
    ['no-webassembly', '', 'because this browser does not run WebAssembly;'],
    ['missing', 'career-reader.1a2b.js', 'because its file career-reader.1a2b.js is missing'],
    ['wrong-type', 'career-reader.1a2b.js', 'sends its file career-reader.1a2b.js as the wrong'],
    ['damaged', 'resume.json', 'because its file resume.json is damaged or incomplete;'],
    ['connection', 'vga-9x16.png', 'because the connection was lost while it loaded;'],
    ['program', 'File not found: RESUME$.CFG. ', 'reported: File not found: RESUME$.CFG;'],
    ['anything else', 'RuntimeError: Aborted(x)', 'because the program met an error in this browser;'],
  ];
  for (const [cause, what, words] of cases) {
    const sentence = start.sentence(cause, what);
    assert.match(sentence,
                 /^The interactive version could not start because .+; the resume is below as text\.$/,
                 cause);
    assert.doesNotMatch(sentence.slice(0, -1), /[.!?]\s/, `${cause}: one sentence`);
    assert.ok(sentence.includes(words), `${cause}: ${sentence}`);
    assert.doesNotMatch(sentence, /Aborted|RuntimeError|undefined|null|ASSERTIONS/, cause);
  }
});

test('a file that did not load is told apart by asking for it again', async () => {
  const answer = (status, type) => async () => ({
    ok: status === 200,
    headers: { get: () => type },
    arrayBuffer: async () => new ArrayBuffer(4),
  });
  const cases = [
    [async () => { throw new TypeError('Failed to fetch'); }, 'connection'],
    [answer(404, 'text/html'), 'missing'],
    [answer(200, 'text/plain; charset=utf-8'), 'wrong-type'],
    [answer(200, 'text/javascript; charset=utf-8'), 'damaged'],
    [answer(200, 'application/javascript'), 'damaged'],
  ];
  for (const [fetch, cause] of cases) {
    const start = loadScript(path.join(__dirname, 'start.js'), { ...bare, fetch }).careerStart;
    const isScript = (type) => /^(text|application)\/(x-)?(java|ecma)script$/.test(type);
    assert.strictEqual(await start.diagnose('career-reader.js', isScript), cause);
  }
});
