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

test('a manifest that is not a list of plain file names is a damaged resume.json', () => {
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
                  { reason: 'damaged', file: 'resume.json' }, text);
  }
});

test('a page where a resume file belongs is no resume file, by its type or its first bytes', () => {
  const bytes = (text) => new TextEncoder().encode(text);
  const pages = [
    ['text/html; charset=utf-8', bytes('anything')],
    ['TEXT/HTML', bytes('')],
    ['application/octet-stream', bytes('<!DOCTYPE html>\n<html lang="en">')],
    ['', bytes('\uFEFF  \n<!doctype HTML><title>x</title>')],
    [null, bytes('<html>\n<body>')],
  ];
  for (const [type, body] of pages) assert.ok(page.careerIsHtml(type, body), String(type));
  const files = [
    ['application/octet-stream', bytes('APPLICANT NAME\r\n100 Main Street\r\n')],
    ['text/plain', bytes('<b>not a page</b>')],
    [null, bytes('<htmlish>')],
    ['text/htmlx', bytes('0\r\n')],
    [null, new Uint8Array([0xc4, 0xb3, 0x0d, 0x0a])],
  ];
  for (const [type, body] of files) assert.ok(!page.careerIsHtml(type, body), String(type));
});
