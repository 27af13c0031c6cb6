// The peer's page: a terminal in the browser showing the bytes Career Reader wrote to its own
// terminal (screens.js, captured by the benchmark), with nobody on the other end: a key makes
// the page write the highlight's move as the program wrote it, so a key costs what the terminal
// itself costs and no network. Marks: "written" once the terminal has taken a screen's bytes,
// "rendered" at each of its renders.
'use strict';

(function peerPage() {
  const screens = window.benchScreens;
  const decode = (...texts) => Uint8Array.from(texts.map(atob).join(''), (c) => c.charCodeAt(0));
  // The PC's sixteen colours, so both pages show the same picture.
  const pc = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
              '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff',
              '#ffff55', '#ffffff'];
  // The terminal's colours in ANSI order, each the PC colour the program means by it.
  const names = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];
  const pcIndex = [0, 4, 2, 6, 1, 5, 3, 7];
  const theme = {};
  names.forEach((name, i) => {
    const bright = 'bright' + name[0].toUpperCase() + name.slice(1);
    theme[name] = pc[pcIndex[i]];
    theme[bright] = pc[pcIndex[i] + 8];
  });
  const term = new Terminal({ cols: 80, rows: 25, cursorBlink: true, fontSize: 16, theme });
  term.open(document.getElementById('terminal'));
  term.onRender(() => performance.mark('rendered'));
  const write = (bytes) => term.write(bytes, () => performance.mark('written'));
  const opening = location.hash === '#browser'
      ? decode(screens.startup, screens.menu, screens.down, screens.browser)
      : decode(screens.startup, screens.menu);
  write(opening);
  // The program shows its cursor with xterm-256color's "cursor normal", CSI ? 12 l CSI ? 25 h,
  // whose first half turns the terminal's blink off; CSI ? 12 h turns it on again, so that the
  // terminal's cursor blinks as the page's does.
  term.write('\x1b[?12h');
  term.focus();
  const moves = [decode(screens.down), decode(screens.up)];
  let next = 0;
  term.onData(() => {
    write(moves[next]);
    next = 1 - next;
  });
})();
