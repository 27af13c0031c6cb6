// The site's files: the manifest (resume.json) names the resume's files, which stand beside the
// page, and the page fetches each of them and the font while the .wasm loads.

const careerManifestName = 'resume.json';

// Why the page cannot start, in the terms the start script words (careerStart): a reason and
// the file it concerns.
class CareerLoadProblem extends Error {
  constructor(reason, file) {
    super(reason + ': ' + file);
    this.reason = reason;
    this.file = file;
  }
}

// The file names of the manifest's text; a manifest that is not a list of plain file names
// (a name is never a path) is damaged.
function careerManifestFiles(text) {
  let manifest;
  try {
    manifest = JSON.parse(text);
  } catch (error) {
    manifest = null;
  }
  const fileName = (name) => typeof name === 'string' && name !== '' && !/[/\\]/.test(name);
  if (!manifest || !Array.isArray(manifest.files) || !manifest.files.every(fileName)) {
    throw new CareerLoadProblem('damaged', careerManifestName);
  }
  return manifest.files;
}

async function careerFetch(name) {
  let response;
  try {
    response = await fetch(encodeURIComponent(name), { cache: 'no-cache' });
    if (response.ok) return new Uint8Array(await response.arrayBuffer());
  } catch (error) {
    throw new CareerLoadProblem('connection', name);
  }
  throw new CareerLoadProblem('missing', name);
}

async function careerLoadFont(name) {
  const bytes = await careerFetch(name);
  let picture;
  try {
    picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  } catch (error) {
    throw new CareerLoadProblem('damaged', name);
  }
  const scratch = document.createElement('canvas');
  scratch.width = 256 * careerScreen.glyphWidth;
  scratch.height = careerScreen.glyphHeight;
  const scratchContext = scratch.getContext('2d');
  scratchContext.drawImage(picture, 0, 0);
  return careerDecodeGlyphs(scratchContext.getImageData(0, 0, scratch.width, scratch.height).data);
}

// The resume's files ({name, bytes} each) and the font's glyphs; a CareerLoadProblem when one
// cannot be had.
async function careerLoadSite(fontName) {
  const manifestBytes = await careerFetch(careerManifestName);
  const names = careerManifestFiles(new TextDecoder().decode(manifestBytes));
  const loaded = await Promise.all([
    Promise.all(names.map(async (name) => ({ name, bytes: await careerFetch(name) }))),
    careerLoadFont(fontName),
  ]);
  return { files: loaded[0], glyphs: loaded[1] };
}
