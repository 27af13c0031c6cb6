// The page around Career Reader's web program, joined at build time into the program's
// loader (emcc --pre-js, in order.txt's order), so the page needs no inline script. This last
// part holds the page's state and is what the program calls (Module.careerPage,
// web/script_page.cpp): it fetches the site's resume files and the font, draws the frames the
// program hands it, queues the keys and the pointer's events it forwards, sounds its beeps,
// shows what the program says it waits for, and says when the program has ended or could not
// start (through careerStart, the page's start script).
(function careerStartPage() {
  const script = document.currentScript;
  const wasmName = (script && script.dataset.wasm) || 'career-reader.wasm';
  const fontName = 'vga-9x16.png';
  const element = (id) => document.getElementById(id);
  const start = typeof careerStart === 'undefined' ? null : careerStart;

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
  let screen = null;  // the canvases' layers and the painter, once the page has started
  let canvas = null;
  let narration = null;
  const speaker = careerPageSpeaker();

  // The program cannot run: the page says why in the screen's place.
  function cannotStart(cause, what) {
    view.state = 'ended';
    if (start === null) return;
    start.cannotStart(cause, what);
    view.problemText = start.said();
  }

  function paint() {
    const changed = screen.painter.paint();
    if (changed !== null) {
      for (const layer of screen.layers) {
        layer.context.putImageData(layer.image, 0, 0, changed.left, changed.top, changed.width,
                                   changed.height);
      }
      // Each step of a running animation is a compositor frame, even over a clear layer.
      element('blinking-text').classList.toggle('steady', !screen.painter.blinks());
    }
    careerPlaceCursor(element('cursor'), cells, cursor, cursor.visible && view.state !== 'ended');
  }

  function queueKey(name) {
    if (view.state === 'ended') return;
    keys.push(name);
  }

  function startPage(glyphs) {
    const display = element('display');
    canvas = element('screen');
    const blinkCanvas = element('blinking-text');
    // The screen and, over it, the blinking text's layer (painting.js).
    const layers = [canvas, blinkCanvas].map((layerCanvas) => {
      const context = layerCanvas.getContext('2d');
      return { context, image: context.createImageData(careerScreen.width, careerScreen.height) };
    });
    screen = {
      layers,
      painter: new CareerPainter(cells, glyphs, new Uint32Array(layers[0].image.data.buffer),
                                 new Uint32Array(layers[1].image.data.buffer)),
    };
    element('program').classList.add('started');
    window.addEventListener('resize', () => careerFitScreen(display));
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
      if (screen !== null) paint();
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
        cannotStart('program', problem);
        return;
      }
      view.state = 'ended';
      paint();
      if (narration !== null) narration.ended(element('ended').textContent);
      canvas.classList.remove('turns-pages');
      element('ended').hidden = false;
    },
  };
  Module.careerPage = page;
  careerInstallTestHook(view);
  careerFitScreen(element('display'));

  // The program failing to load or run: its .wasm missing, damaged or cut off, or no
  // WebAssembly at all. Emscripten's own words are for developers; the page asks for the file
  // again to say in the reader's which it was.
  Module.onAbort = () => {
    if (typeof WebAssembly !== 'object') {
      cannotStart('no-webassembly');
    } else if (view.state === 'loading' && start !== null) {
      start.diagnose(wasmName, (type) => type === 'application/wasm')
          .then((cause) => cannotStart(cause, start.fileName(wasmName)));
    } else {
      cannotStart('failed');
    }
  };
  Module.locateFile = (path) => (path.endsWith('.wasm') ? wasmName : path);
  // The resume's files and the font load while the .wasm does, not after it: waiting for the
  // program before asking for them made the first frame wait on a chain of round trips.
  // The outcome is taken at once so a failure is said, never left an unhandled rejection.
  const siteLoaded = careerLoadSite(fontName).then((site) => site, (problem) => {
    cannotStart(problem.reason, problem.file);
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
