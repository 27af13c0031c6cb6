// Keys typed faster than the program reads them wait here, as in a terminal's input; beyond
// the limit the queue refuses them.
class CareerKeyQueue {
  constructor(limit) {
    this.limit = limit;
    this.keys = [];
    this.waiter = null;
  }

  get length() { return this.keys.length; }

  // False when the queue is full and the key is not kept.
  push(name) {
    if (this.keys.length >= this.limit) return false;
    this.keys.push(name);
    if (this.waiter !== null) {
      const wake = this.waiter;
      this.waiter = null;
      wake();
    }
    return true;
  }

  // The oldest key, or '' when none waits.
  next() { return this.keys.length === 0 ? '' : this.keys.shift(); }

  // Calls `wake` once a key is queued (at once when one is).
  whenKey(wake) {
    if (this.keys.length !== 0) {
      wake();
    } else {
      this.waiter = wake;
    }
  }
}

const careerKeyQueueLimit = 64;

// Whether the page keeps a key event from the browser for the program: a key the program
// names, or one character, without Ctrl, Alt or Meta (those are the browser's).
function careerKeptKey(event, namedKeys) {
  if (event.ctrlKey || event.altKey || event.metaKey) return false;
  return namedKeys.has(event.key) || [...event.key].length === 1;
}

// The program's list of key names, one a line.
function careerNamedKeys(lines) {
  return new Set(lines.split('\n').filter((name) => name !== ''));
}
