// Loads the page's script files into a fresh context for the node tests, as the build joins
// them: in order.txt's order, up to the file named, as one script; the page's top-level names
// are read through the object returned. The files order.txt names under generated/ are made by
// the build, in the folder CAREER_PAGE_GENERATED names (ctest sets it).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

function placeOf(name) {
  const generated = name.match(/^generated\/(.*)$/);
  if (generated === null) return path.join(__dirname, name);
  const folder = process.env.CAREER_PAGE_GENERATED;
  if (!folder) throw new Error('CAREER_PAGE_GENERATED names no folder of the build\'s ' + name);
  return path.join(folder, generated[1]);
}

function loadPage(last, globals = {}) {
  const order = fs.readFileSync(path.join(__dirname, 'order.txt'), 'utf8').split('\n')
      .filter((name) => name !== '');
  const files = order.slice(0, order.indexOf(last) + 1);
  if (files.length === 0) throw new Error(last + ' is not in order.txt');
  const context = vm.createContext({ ...globals });
  const source = files.map((name) => fs.readFileSync(placeOf(name), 'utf8'));
  vm.runInContext(source.join('\n'), context, { filename: last });
  return new Proxy({}, { get: (target, name) => vm.runInContext(String(name), context) });
}

// One script of the page's own (the start script, say) in a fresh context, as loadPage does.
function loadScript(file, globals = {}) {
  const context = vm.createContext({ ...globals });
  vm.runInContext(fs.readFileSync(file, 'utf8'), context, { filename: file });
  return new Proxy({}, { get: (target, name) => vm.runInContext(String(name), context) });
}

// A value made in the page's context as this context's plain data, for deepStrictEqual (which
// tells objects of two contexts apart by their prototypes).
function plain(value) { return JSON.parse(JSON.stringify(value)); }

module.exports = { loadPage, loadScript, plain };
