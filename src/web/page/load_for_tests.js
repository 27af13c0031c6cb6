// Loads the page's script files into a fresh context for the node tests, as the build joins
// them: in order.txt's order, up to the file named, as one script; the page's top-level names
// are read through the object returned.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

function loadPage(last, globals = {}) {
  const order = fs.readFileSync(path.join(__dirname, 'order.txt'), 'utf8').split('\n')
      .filter((name) => name !== '');
  const files = order.slice(0, order.indexOf(last) + 1);
  if (files.length === 0) throw new Error(last + ' is not in order.txt');
  const context = vm.createContext({ ...globals });
  const source = files.map((name) => fs.readFileSync(path.join(__dirname, name), 'utf8'));
  vm.runInContext(source.join('\n'), context, { filename: last });
  return new Proxy({}, { get: (target, name) => vm.runInContext(String(name), context) });
}

// A value made in the page's context as this context's plain data, for deepStrictEqual (which
// tells objects of two contexts apart by their prototypes).
function plain(value) { return JSON.parse(JSON.stringify(value)); }

module.exports = { loadPage, plain };
