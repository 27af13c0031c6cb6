// The screen's size on the page: whole steps of its own size where the room allows one, else
// the room's, smoothed (`whole` false); the room is the layout viewport's width (what a phone
// lays the page out in, not the window it may have zoomed to fit something wider) and the
// height its first screenful leaves the screen.
function careerScreenSize(roomWidth, roomHeight) {
  const width = careerScreen.width;
  const height = careerScreen.height;
  const scale = Math.max(Math.min(roomWidth / width, roomHeight / height), 1 / width);
  // Scaled down, the size is the room's to the fraction of a pixel, as the style sheet's own
  // box for the screen is before the script runs, so nothing moves when it takes over.
  if (scale < 1) return { width: width * scale, height: height * scale, whole: false };
  const step = Math.floor(scale);
  return { width: width * step, height: height * step, whole: true };
}

// The screen's box sized to the page as it is laid out now. The style sheet gives the box its
// size scaled down (to the width, or to the height the first screenful leaves it beside what
// is around it, --around-screen), so that it stands from the first picture on; the script adds
// the whole steps above one, which a style sheet cannot count, and smooths a scaled-down screen.
function careerFitScreen(display) {
  const page = document.documentElement;
  const around = parseFloat(getComputedStyle(display).getPropertyValue('--around-screen')) || 0;
  const size = careerScreenSize(page.clientWidth, page.clientHeight - around);
  display.style.width = size.whole && size.width > careerScreen.width ? size.width + 'px' : '';
  display.classList.toggle('smooth', !size.whole);
}
