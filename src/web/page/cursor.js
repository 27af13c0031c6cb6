// The cursor is the PC's underline: scan lines 13 and 14 of the cell's 16, in the cell's
// foreground. It is an element of its own over the canvas that the style sheet blinks, so the
// page moves it only when the program does and no canvas is redrawn for it.
const careerCursorFirstLine = 13;

// Where the cursor's element stands, in percent of the screen's size, and its colour.
function careerCursorPlace(cells, row, column) {
  const columns = careerScreen.columns;
  const attribute = cells[(row * columns + column) * 2 + 1];
  return {
    left: (column * 100 / columns) + '%',
    top: ((row * careerScreen.glyphHeight + careerCursorFirstLine) * 100 / careerScreen.height) +
         '%',
    colour: careerCssColour(careerPalette[attribute & 15]),
  };
}

// Shows the cursor where the program has it, or hides it; styles it only when that changed.
function careerPlaceCursor(element, cells, cursor, shown) {
  if (element.hidden !== !shown) element.hidden = !shown;
  if (!shown) return;
  const place = careerCursorPlace(cells, cursor.row, cursor.column);
  const style = element.style;
  if (style.left !== place.left) style.left = place.left;
  if (style.top !== place.top) style.top = place.top;
  if (element.dataset.colour !== place.colour) {
    element.dataset.colour = place.colour;
    style.backgroundColor = place.colour;
  }
}
