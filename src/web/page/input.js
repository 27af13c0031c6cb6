// Keys (and the pointer's events) typed faster than the program reads them wait here, as in a
// terminal's input, until the program next asks, when it takes them all into its type-ahead;
// what that cannot keep it drops there with one beep, by the rule the terminal keeps too.
class CareerKeyQueue {
  constructor() {
    this.keys = [];
    this.waiter = null;
  }

  get length() { return this.keys.length; }

  push(name) {
    this.keys.push(name);
    if (this.waiter !== null) {
      const wake = this.waiter;
      this.waiter = null;
      wake();
    }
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
