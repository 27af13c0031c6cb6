// The pointer on the screen: a click or tap, a wheel's turn and a finger's swipe told to the
// program as what was done at which cell. What it means is the program's to decide; the page
// only keeps the wheel and the swipe from scrolling the page while the program turns pages with
// them.

// The cell under a point of the viewport, row and column from 1; null off the screen.
function careerCellAt(rect, x, y) {
  if (rect.width <= 0 || rect.height <= 0) return null;
  const column = Math.floor((x - rect.left) / rect.width * careerScreen.columns) + 1;
  const row = Math.floor((y - rect.top) / rect.height * careerScreen.rows) + 1;
  if (column < 1 || column > careerScreen.columns || row < 1 || row > careerScreen.rows) {
    return null;
  }
  return { row, column };
}

// One entry of the program's input queue for a pointer event; key names never take this form
// (a key kept is one character or one of the program's named keys).
function careerPointerName(action, cell) {
  return 'pointer ' + action + ' ' + cell.row + ' ' + cell.column;
}

// A wheel's movement in whole steps: one a notch of a mouse wheel, one each 100 pixels of a
// touchpad's smooth scrolling, so a long scroll turns a few pages, not one for each event.
const careerWheelStepPixels = 100;

class CareerWheel {
  constructor() { this.pending = 0; }

  // Steps down (positive) or up (negative) for the event's deltaY in its deltaMode: pixels (0),
  // lines (1) or pages (2).
  steps(deltaY, deltaMode) {
    // A notch, in lines or pages, of any size is a step of its own.
    if (deltaMode !== 0) {
      this.pending = 0;
      return Math.sign(deltaY);
    }
    // Turning back starts afresh: what was left over in the other direction is no step.
    if (Math.sign(deltaY) !== Math.sign(this.pending)) this.pending = 0;
    this.pending += deltaY;
    const whole = Math.trunc(this.pending / careerWheelStepPixels);
    this.pending -= whole * careerWheelStepPixels;
    return whole;
  }
}

// A finger moved mostly up or down by this much is a swipe, one wheel step; a shorter movement
// is left to be a tap.
const careerSwipePixels = 30;

// 'down' for a finger moving up (the text goes on below, as a wheel turned down shows it),
// 'up' for a finger moving down, null for no swipe.
function careerSwipe(from, to) {
  const dy = to.y - from.y;
  const dx = to.x - from.x;
  if (Math.abs(dy) < careerSwipePixels || Math.abs(dy) < Math.abs(dx)) return null;
  return dy < 0 ? 'down' : 'up';
}

// Reports the canvas's clicks, taps, wheel turns and swipes through `report(name)`;
// `turnsPages()` says whether the program now takes the wheel and the swipe.
function careerListenToPointer(canvas, report, turnsPages) {
  const cellOf = (event) => careerCellAt(canvas.getBoundingClientRect(), event.clientX,
                                         event.clientY);
  const wheel = new CareerWheel();
  let touchFrom = null;
  let swiped = false;
  canvas.addEventListener('click', (event) => {
    const cell = cellOf(event);
    if (swiped || cell === null) return;
    report(careerPointerName('press', cell));
  });
  canvas.addEventListener('wheel', (event) => {
    const cell = cellOf(event);
    if (cell === null) return;
    if (turnsPages()) event.preventDefault();
    const steps = wheel.steps(event.deltaY, event.deltaMode);
    for (let i = 0; i < Math.abs(steps); ++i) {
      report(careerPointerName(steps > 0 ? 'wheel-down' : 'wheel-up', cell));
    }
  }, { passive: false });
  canvas.addEventListener('pointerdown', (event) => {
    swiped = false;
    touchFrom = event.pointerType === 'touch' ? { x: event.clientX, y: event.clientY } : null;
  });
  canvas.addEventListener('pointercancel', () => { touchFrom = null; });
  canvas.addEventListener('pointerup', (event) => {
    if (touchFrom === null) return;
    const direction = careerSwipe(touchFrom, { x: event.clientX, y: event.clientY });
    const cell = careerCellAt(canvas.getBoundingClientRect(), touchFrom.x, touchFrom.y);
    touchFrom = null;
    if (direction === null || cell === null) return;
    swiped = true;
    report(careerPointerName('wheel-' + direction, cell));
  });
}
