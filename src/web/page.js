// The page around Career Reader's browser program: it fetches the site's resume files and the
// font, draws the frames the program hands it on the canvas, queues the keys it forwards, and
// says when the program has ended. Built into the program's loader (emcc --pre-js), so the page
// needs no script of its own and no inline script.
'use strict';

(function careerReaderPage() {
  const COLUMNS = 80;
  const ROWS = 25;
  const GLYPH_WIDTH = 9;
  const GLYPH_HEIGHT = 16;
  const WIDTH = COLUMNS * GLYPH_WIDTH;
  const HEIGHT = ROWS * GLYPH_HEIGHT;
  // The cursor is the PC's underline: scan lines 13 and 14 of the cell's 16, in the cell's
  // foreground. It is an element of its own over the canvas, blinking by the style sheet's
  // animation (every 8 of the adapter's 70 frames a second), so a blinking cursor wakes no
  // script and redraws no canvas.
  const CURSOR_FIRST_LINE = 13;
  // The cursor changes every 8 frames, blinking text every 16.
  const BLINK_TICK_MS = 8000 / 70;
  // Keys typed faster than the program reads them wait here, as in a terminal's input; beyond
  // this many the page drops them.
  const KEY_QUEUE_LIMIT = 64;
  // The PC's sixteen colours (levels 00, 55, AA, FF; brown AA5500), as canvas pixels.
  const PALETTE = [
    [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
    [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
    [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
    [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
  ].map(([r, g, b]) => (0xff000000 | (b << 16) | (g << 8) | r) >>> 0);

  const script = document.currentScript;
  const wasmName = (script && script.dataset.wasm) || 'career-reader.wasm';

  const cells = new Uint8Array(COLUMNS * ROWS * 2);
  const drawn = new Int32Array(COLUMNS * ROWS).fill(-1);
  const cursor = { row: 0, column: 0, visible: false };
  const glyphs = new Uint16Array(256 * GLYPH_HEIGHT);  // each glyph line's 9 pixels, left first
  const keyQueue = [];
  let namedKeys = new Set();
  let keyWaiter = null;
  let state = 'loading';
  let exitStatus = null;
  let problemText = null;
  let blinkTick = 0;
  let blinkTimer = null;
  let canvas = null;
  let context = null;
  let image = null;
  let pixels = null;
  let cursorElement = null;

  function element(id) { return document.getElementById(id); }

  function showProblem(text) {
    problemText = text;
    state = 'ended';
    const problem = element('problem');
    problem.textContent = text;
    problem.hidden = false;
  }

  async function fetchBytes(name) {
    const response = await fetch(encodeURIComponent(name), { cache: 'no-cache' });
    if (!response.ok) {
      throw new Error('The resume\'s file ' + name + ' is missing from this site (HTTP ' +
                      response.status + ').');
    }
    return new Uint8Array(await response.arrayBuffer());
  }

  async function loadGlyphs() {
    const picture = new Image();
    picture.src = 'vga-9x16.png';
    try {
      await picture.decode();
    } catch (error) {
      throw new Error('The font vga-9x16.png is missing from this site.');
    }
    const scratch = document.createElement('canvas');
    scratch.width = 256 * GLYPH_WIDTH;
    scratch.height = GLYPH_HEIGHT;
    const scratchContext = scratch.getContext('2d');
    scratchContext.drawImage(picture, 0, 0);
    const data = scratchContext.getImageData(0, 0, scratch.width, scratch.height).data;
    for (let code = 0; code < 256; ++code) {
      for (let line = 0; line < GLYPH_HEIGHT; ++line) {
        let bits = 0;
        for (let x = 0; x < GLYPH_WIDTH; ++x) {
          const at = (line * scratch.width + code * GLYPH_WIDTH + x) * 4;
          if (data[at] >= 128) bits |= 0x100 >> x;
        }
        glyphs[code * GLYPH_HEIGHT + line] = bits;
      }
    }
  }

  async function loadSite() {
    const manifestBytes = await fetchBytes('resume.json');
    let manifest;
    try {
      manifest = JSON.parse(new TextDecoder().decode(manifestBytes));
    } catch (error) {
      throw new Error('This site\'s resume.json is not a list of the resume\'s files.');
    }
    // The resume's files stand beside the page: a name is never a path.
    const fileName = (name) => typeof name === 'string' && name !== '' && !/[/\\]/.test(name);
    if (!manifest || !Array.isArray(manifest.files) || !manifest.files.every(fileName)) {
      throw new Error('This site\'s resume.json is not a list of the resume\'s files.');
    }
    const [files] = await Promise.all([
      Promise.all(manifest.files.map(async (name) => ({ name, bytes: await fetchBytes(name) }))),
      loadGlyphs(),
    ]);
    page.siteFiles = files;
  }

  // One cell into the picture: its glyph in its foreground on its background, the foreground
  // of blinking text gone in the blink's off half.
  function drawCell(index, key) {
    const character = cells[index * 2];
    const attribute = cells[index * 2 + 1];
    const background = PALETTE[(attribute >> 4) & 7];
    const foreground = (key & 1) !== 0 ? background : PALETTE[attribute & 15];
    const left = (index % COLUMNS) * GLYPH_WIDTH;
    const top = Math.floor(index / COLUMNS) * GLYPH_HEIGHT;
    for (let line = 0; line < GLYPH_HEIGHT; ++line) {
      const bits = glyphs[character * GLYPH_HEIGHT + line];
      let at = (top + line) * WIDTH + left;
      for (let x = 0; x < GLYPH_WIDTH; ++x) {
        pixels[at++] = (bits & (0x100 >> x)) !== 0 ? foreground : background;
      }
    }
  }

  // What decides how a cell looks beside its two bytes: blinking text hidden now.
  function cellKey(index) {
    const attribute = cells[index * 2 + 1];
    const textOff = (attribute & 0x80) !== 0 && (blinkTick & 2) !== 0;
    return (cells[index * 2] << 16) | (attribute << 8) | (textOff ? 1 : 0);
  }

  function placeCursor() {
    const shown = cursor.visible && state !== 'ended' && (blinkTick & 1) === 0;
    cursorElement.hidden = !shown;
    if (!shown) return;
    const attribute = cells[(cursor.row * COLUMNS + cursor.column) * 2 + 1];
    const colour = PALETTE[attribute & 15];
    cursorElement.style.left = (cursor.column * 100 / COLUMNS) + '%';
    cursorElement.style.top = ((cursor.row * GLYPH_HEIGHT + CURSOR_FIRST_LINE) * 100 / HEIGHT) + '%';
    cursorElement.style.backgroundColor =
        'rgb(' + (colour & 0xff) + ',' + ((colour >> 8) & 0xff) + ',' + ((colour >> 16) & 0xff) + ')';
  }

  // Draws the cells that changed and hands the canvas only the rectangle around them, so a
  // blinking cursor costs the browser one cell's repaint.
  function paint() {
    let blinking = cursor.visible && state !== 'ended';
    let top = ROWS;
    let bottom = -1;
    let left = COLUMNS;
    let right = -1;
    for (let index = 0; index < COLUMNS * ROWS; ++index) {
      if ((cells[index * 2 + 1] & 0x80) !== 0) blinking = true;
      const key = cellKey(index);
      if (drawn[index] === key) continue;
      drawCell(index, key);
      drawn[index] = key;
      const row = Math.floor(index / COLUMNS);
      const column = index % COLUMNS;
      top = Math.min(top, row);
      bottom = Math.max(bottom, row);
      left = Math.min(left, column);
      right = Math.max(right, column);
    }
    if (bottom >= 0) {
      context.putImageData(image, 0, 0, left * GLYPH_WIDTH, top * GLYPH_HEIGHT,
                           (right - left + 1) * GLYPH_WIDTH, (bottom - top + 1) * GLYPH_HEIGHT);
    }
    placeCursor();
    // The one timer: it runs only while text on the screen blinks.
    if (blinking && blinkTimer === null) {
      blinkTimer = setInterval(() => { blinkTick = (blinkTick + 1) & 3; paint(); }, BLINK_TICK_MS);
    } else if (!blinking && blinkTimer !== null) {
      clearInterval(blinkTimer);
      blinkTimer = null;
    }
  }

  // Whole steps of the screen's size where the window has room for one, else scaled down to
  // the window's width; the pixels stay sharp (the style sheet's image-rendering).
  function fitCanvas() {
    const keys = element('keys');
    const room = window.innerHeight - (keys && keys.offsetParent !== null ? keys.offsetHeight : 0) -
                 element('ended').offsetHeight;
    const scale = Math.min(window.innerWidth / WIDTH, Math.max(room, 1) / HEIGHT);
    const step = scale >= 1 ? Math.floor(scale) : scale;
    canvas.style.width = Math.floor(WIDTH * step) + 'px';
    canvas.style.height = Math.floor(HEIGHT * step) + 'px';
  }

  function queueKey(name) {
    if (state === 'ended' || keyQueue.length >= KEY_QUEUE_LIMIT) return;
    keyQueue.push(name);
    if (keyWaiter !== null) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake();
    }
  }

  function keptKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return false;
    return namedKeys.has(event.key) || [...event.key].length === 1;
  }

  function onKeyDown(event) {
    if (!keptKey(event)) return;
    event.preventDefault();
    queueKey(event.key);
  }

  function startPage() {
    canvas = element('screen');
    cursorElement = element('cursor');
    canvas.width = WIDTH;
    canvas.height = HEIGHT;
    context = canvas.getContext('2d');
    image = context.createImageData(WIDTH, HEIGHT);
    pixels = new Uint32Array(image.data.buffer);
    fitCanvas();
    window.addEventListener('resize', fitCanvas);
    window.addEventListener('keydown', onKeyDown);
    for (const button of document.querySelectorAll('#keys button')) {
      // The on-screen keys keep the focus where it is and never start a text selection.
      button.addEventListener('pointerdown', (event) => event.preventDefault());
      button.addEventListener('click', () => queueKey(button.dataset.key));
    }
  }

  const page = {
    siteFiles: [],
    showFrame(frameCells, row, column, visible) {
      cells.set(frameCells);
      cursor.row = row;
      cursor.column = column;
      cursor.visible = visible !== 0;
      if (context !== null) paint();
    },
    keepNamedKeys(names) { namedKeys = new Set(names.split('\n').filter((name) => name !== '')); },
    nextKeyName() { return keyQueue.length === 0 ? '' : keyQueue.shift(); },
    keyArrives() {
      if (keyQueue.length !== 0) return Promise.resolve();
      state = 'waiting';
      return new Promise((resolve) => {
        keyWaiter = () => { state = 'running'; resolve(); };
      });
    },
    async printResume() {
      // The screen as it stands reaches the window before the dialog holds the page.
      await new Promise((resolve) => setTimeout(resolve, 0));
      window.print();
    },
    ended(status, problem) {
      exitStatus = status;
      if (problem !== '') {
        showProblem(problem + ' Career Reader cannot start.');
        return;
      }
      state = 'ended';
      paint();
      element('ended').hidden = false;
      fitCanvas();
    },
  };
  Module.careerPage = page;

  window.careerReader = Object.freeze({
    cells: () => Array.from(cells),
    state: () => state,
    cursor: () => ({ row: cursor.row + 1, column: cursor.column + 1, visible: cursor.visible }),
    status: () => (state === 'ended' ? exitStatus : null),
    problem: () => problemText,
  });

  // The program itself failing to load (its .wasm missing from the site, say) is said on the
  // page as a missing resume file is.
  Module.onAbort = (what) => showProblem('Career Reader cannot start: ' + what);
  Module.locateFile = (path) => (path.endsWith('.wasm') ? wasmName : path);
  // The resume's files and the font load while the .wasm does, not after it: waiting for the
  // program before asking for them made the first frame wait on a chain of round trips.
  // The outcome is taken at once so a failure is said, never left an unhandled rejection.
  const siteLoaded = loadSite().then(() => true, (error) => {
    showProblem(error.message);
    return false;
  });
  Module.preRun = [() => {
    addRunDependency('career-site');
    siteLoaded.then((loaded) => {
      if (!loaded) return;
      startPage();
      state = 'running';
      removeRunDependency('career-site');
    });
  }];
})();
