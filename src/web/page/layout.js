// The screen's size on the page: whole steps of its own size where the room allows one, else
// scaled down to the room; the pixels stay sharp (the style sheet's image-rendering).
function careerScreenSize(roomWidth, roomHeight) {
  const width = careerScreen.width;
  const height = careerScreen.height;
  const scale = Math.min(roomWidth / width, Math.max(roomHeight, 1) / height);
  const step = scale >= 1 ? Math.floor(scale) : scale;
  return { width: Math.floor(width * step), height: Math.floor(height * step) };
}

function careerFitCanvas(canvas) {
  const keys = document.getElementById('keys');
  const room = window.innerHeight - (keys && keys.offsetParent !== null ? keys.offsetHeight : 0) -
               document.getElementById('ended').offsetHeight;
  const size = careerScreenSize(window.innerWidth, room);
  canvas.style.width = size.width + 'px';
  canvas.style.height = size.height + 'px';
}
