// The page around Career Reader's browser program, joined at build time into the program's
// loader (emcc --pre-js, in order.txt's order), so the page needs no inline script: this last
// part holds the page's state and is what the program calls (Module.careerPage, web/page.cpp).
// It fetches the site's resume files and the font, draws the frames the program hands it,
// queues the keys and the pointer's events it forwards, sounds its beeps, shows what the program
// says it waits for, and says when the program has ended.
(function careerStartPage() {
  const script = document.currentScript;
  const wasmName = (script && script.dataset.wasm) || 'career-reader.wasm';
  const element = (id) => document.getElementById(id);

  const cells = new Uint8Array(careerScreen.columns * careerScreen.rows * 2);
  const cursor = { row: 0, column: 0, visible: false };
  const keys = new CareerKeyQueue();
  const view = {
    state: 'loading',
    exitStatus: null,
    problemText: null,
    cursor,
    cells: () => cells,
  };
  let namedKeys = new Set();
  let blinkTick = 0;
  let blinkTimer = null;
  let canvas = null;
  let context = null;
  let image = null;
  let painter = null;
  let cursorElement = null;
  let narration = null;
  const speaker = careerPageSpeaker();

  function showProblem(text) {
    view.problemText = text;
    view.state = 'ended';
    const problem = element('problem');
    problem.textContent = text;
    problem.hidden = false;
  }

  function paint() {
    const textBlinks = painter.blinking();
    const changed = painter.paint(careerTextOff(blinkTick));
    if (changed !== null) {
      context.putImageData(image, 0, 0, changed.left, changed.top, changed.width, changed.height);
    }
    const cursorShown = cursor.visible && view.state !== 'ended';
    careerPlaceCursor(cursorElement, cells, cursor, cursorShown && careerCursorOn(blinkTick));
    // The one timer: it runs only while a cursor or blinking text is on the screen.
    const blinking = cursorShown || textBlinks;
    if (blinking && blinkTimer === null) {
      blinkTimer = setInterval(() => { blinkTick = (blinkTick + 1) & 3; paint(); },
                               careerBlinkTickMs);
    } else if (!blinking && blinkTimer !== null) {
      clearInterval(blinkTimer);
      blinkTimer = null;
    }
  }

  function queueKey(name) {
    if (view.state === 'ended') return;
    keys.push(name);
  }

  function startPage(glyphs) {
    canvas = element('screen');
    cursorElement = element('cursor');
    canvas.width = careerScreen.width;
    canvas.height = careerScreen.height;
    context = canvas.getContext('2d');
    image = context.createImageData(careerScreen.width, careerScreen.height);
    painter = new CareerPainter(cells, glyphs, new Uint32Array(image.data.buffer));
    const fit = () => careerFitCanvas(canvas);
    fit();
    window.addEventListener('resize', fit);
    window.addEventListener('keydown', (event) => {
      if (!careerKeptKey(event, namedKeys)) return;
      event.preventDefault();
      queueKey(event.key);
    });
    narration = new CareerNarration(element('key-hint'), element('narration'), document);
    careerListenToPointer(canvas, queueKey, () => narration.turnsPages());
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
    keepNamedKeys(names) { namedKeys = careerNamedKeys(names); },
    beep() { speaker.beep(); },
    showWait(wait, hint, words) {
      if (narration === null) return;
      narration.show(wait, hint, words);
      // While the program turns pages with them, the wheel and a swipe on the screen are its.
      canvas.classList.toggle('turns-pages', narration.turnsPages());
    },
    nextKeyName() { return keys.next(); },
    keyArrives() {
      if (keys.length !== 0) return Promise.resolve();
      view.state = 'waiting';
      return new Promise((resolve) => {
        keys.whenKey(() => { view.state = 'running'; resolve(); });
      });
    },
    async printResume() {
      // The screen as it stands reaches the window before the dialog holds the page.
      await new Promise((resolve) => setTimeout(resolve, 0));
      window.print();
    },
    ended(status, problem) {
      view.exitStatus = status;
      if (problem !== '') {
        showProblem(problem + ' Career Reader cannot start.');
        return;
      }
      view.state = 'ended';
      paint();
      if (narration !== null) narration.ended(element('ended').textContent);
      canvas.classList.remove('turns-pages');
      element('ended').hidden = false;
      careerFitCanvas(canvas);
    },
  };
  Module.careerPage = page;
  careerInstallTestHook(view);

  // The program itself failing to load (its .wasm missing from the site, say) is said on the
  // page as a missing resume file is.
  Module.onAbort = (what) => showProblem('Career Reader cannot start: ' + what);
  Module.locateFile = (path) => (path.endsWith('.wasm') ? wasmName : path);
  // The resume's files and the font load while the .wasm does, not after it: waiting for the
  // program before asking for them made the first frame wait on a chain of round trips.
  // The outcome is taken at once so a failure is said, never left an unhandled rejection.
  const siteLoaded = careerLoadSite('vga-9x16.png').then((site) => site, (error) => {
    showProblem(error.message);
    return null;
  });
  Module.preRun = [() => {
    addRunDependency('career-site');
    siteLoaded.then((site) => {
      if (site === null) return;
      page.siteFiles = site.files;
      startPage(site.glyphs);
      view.state = 'running';
      removeRunDependency('career-site');
    });
  }];
})();
