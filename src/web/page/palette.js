// The PC's sixteen colours (careerPaletteRgb, made at build time from the program's own table)
// as canvas pixels: one little-endian RGBA word each, so a Uint32Array over ImageData takes
// them as they are.
const careerPalette = careerPaletteRgb.map((rgb) => {
  const red = (rgb >> 16) & 0xff;
  const green = (rgb >> 8) & 0xff;
  const blue = rgb & 0xff;
  return (0xff000000 | (blue << 16) | (green << 8) | red) >>> 0;
});

// A palette pixel as a style sheet colour.
function careerCssColour(pixel) {
  return 'rgb(' + (pixel & 0xff) + ',' + ((pixel >> 8) & 0xff) + ',' + ((pixel >> 16) & 0xff) + ')';
}
