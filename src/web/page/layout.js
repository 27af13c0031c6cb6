// The screen's size on the page: whole steps of its own size where the room allows one, else
// the room's, smoothed (`whole` false); the room is the layout viewport's width (what a phone
// lays the page out in, not the window it may have zoomed to fit something wider) and the
// height its first screenful leaves the screen.
function careerScreenSize(roomWidth, roomHeight) {
  const width = careerScreen.width;
  const height = careerScreen.height;
  const scale = Math.max(Math.min(roomWidth / width, roomHeight / height), 1 / width);
  const whole = scale >= 1;
  const step = whole ? Math.floor(scale) : scale;
  return { width: Math.floor(width * step), height: Math.floor(height * step), whole };
}

// The screen's box sized to the page as it is laid out now: the height left beside the parts
// of the first screenful that are not the screen (the link above it, the lines and keys under
// it), never less than a quarter of the screen's own height.
function careerFitScreen(display) {
  const page = document.documentElement;
  const program = document.getElementById('program');
  const others = program.getBoundingClientRect().height - display.getBoundingClientRect().height +
                 program.getBoundingClientRect().top + window.scrollY;
  const room = Math.max(page.clientHeight - others, careerScreen.height / 4);
  const size = careerScreenSize(page.clientWidth, room);
  display.style.width = size.width + 'px';
  display.style.height = size.height + 'px';
  display.classList.toggle('smooth', !size.whole);
}
