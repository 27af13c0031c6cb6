// What the program says it waits for, on the page: a line under the screen naming the keys (and
// the pointer) that act now, and a polite live region with the words of what has just come up,
// for screen readers. The program tells both from its own menus, windows and pages; the page
// never reads them back from the screen's cells.

// The live region's lines: one element each, so that a screen reader pauses between them.
function careerNarrationLines(words) {
  return words.split('\n').filter((line) => line !== '');
}

class CareerNarration {
  // `hint` and `live` are the two elements; `documentLike` makes the live region's lines.
  constructor(hint, live, documentLike) {
    this.hint = hint;
    this.live = live;
    this.document = documentLike;
    this.wait = '';
  }

  // `wait` is "menu", "any-key", "pages" or "ended" (with no keys to name: a run-time error's
  // report); `words` empty when nothing new is to be said.
  show(wait, hint, words) {
    this.wait = wait;
    if (this.hint.textContent !== hint) this.hint.textContent = hint;
    this.hint.hidden = hint === '';
    if (words === '') return;
    // New nodes each time, so that the same words said again are announced again.
    const lines = careerNarrationLines(words).map((line) => {
      const paragraph = this.document.createElement('p');
      paragraph.textContent = line;
      return paragraph;
    });
    this.live.replaceChildren(...lines);
  }

  turnsPages() { return this.wait === 'pages'; }

  // The program has ended: nothing waits for a key any more, and `sentence` says so after
  // whatever was said last.
  ended(sentence) {
    this.wait = '';
    this.hint.hidden = true;
    const paragraph = this.document.createElement('p');
    paragraph.textContent = sentence;
    this.live.append(paragraph);
  }
}
