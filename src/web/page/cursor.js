// The cursor is the PC's underline: scan lines 13 and 14 of the cell's 16, in the cell's
// foreground. It is an element of its own over the canvas, so showing and hiding it redraws
// no canvas.
const careerCursorFirstLine = 13;
// The cursor changes every 8 of the adapter's 70 frames a second, blinking text every 16.
const careerBlinkTickMs = 8000 / 70;

// Where the cursor's element stands, in percent of the screen's size, and its colour.
function careerCursorPlace(cells, row, column) {
  const columns = careerScreen.columns;
  const glyphHeight = careerScreen.glyphHeight;
  const height = careerScreen.height;
  const attribute = cells[(row * columns + column) * 2 + 1];
  return {
    left: (column * 100 / columns) + '%',
    top: ((row * glyphHeight + careerCursorFirstLine) * 100 / height) + '%',
    colour: careerCssColour(careerPalette[attribute & 15]),
  };
}

// The blink's four phases: the cursor is off in odd ticks, blinking text in ticks 2 and 3.
function careerCursorOn(tick) { return (tick & 1) === 0; }
function careerTextOff(tick) { return (tick & 2) !== 0; }

function careerPlaceCursor(element, cells, cursor, shown) {
  element.hidden = !shown;
  if (!shown) return;
  const place = careerCursorPlace(cells, cursor.row, cursor.column);
  element.style.left = place.left;
  element.style.top = place.top;
  element.style.backgroundColor = place.colour;
}
