'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./load_for_tests.js');

const page = loadPage('loading.js');

test('the manifest gives its file names', () => {
  assert.deepStrictEqual(
      [...page.careerManifestFiles('{"files": ["RESUME$.CFG", "asc$.dat", "résumé.txt"]}')],
      ['RESUME$.CFG', 'asc$.dat', 'résumé.txt']);
  assert.deepStrictEqual([...page.careerManifestFiles('{"files": []}')], []);
});

test('a manifest that is not a list of plain file names is refused with the reader\'s words', () => {
  const refused = [
    '',
    'not json',
    'null',
    '[]',
    '{}',
    '{"files": "asc$.dat"}',
    '{"files": ["asc$.dat", 7]}',
    '{"files": [""]}',
    '{"files": ["../secret"]}',
    '{"files": ["sub/asc$.dat"]}',
    '{"files": ["sub\\\\asc$.dat"]}',
    '{"files": ["/etc/passwd"]}',
  ];
  for (const text of refused) {
    assert.throws(() => page.careerManifestFiles(text),
                  { message: 'This site\'s resume.json is not a list of the resume\'s files.' },
                  text);
  }
});
