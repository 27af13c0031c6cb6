// The site's files: the manifest (resume.json) names the resume's files, which stand beside the
// page, and the page fetches each of them and the font while the .wasm loads. A resume file the
// site does not give is missing from the program's disk, as on a PC whose diskette lacks it:
// the program reports it (error 53) where it needs it, and the menus work meanwhile.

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

// Whether a response is a web page, as a host gives its index.html with status 200 for a file it
// does not have: by its type, or by the bytes a page begins with. A resume file is plain text.
function careerIsHtml(contentType, bytes) {
  if (/^\s*text\/html(\s*;|\s*$)/i.test(contentType || '')) return true;
  let at = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
  while (at < bytes.length && ' \t\r\n\f'.includes(String.fromCharCode(bytes[at]))) ++at;
  const start = String.fromCharCode(...bytes.subarray(at, at + 16));
  return /^<(!doctype\s+html|html[\s>])/i.test(start);
}

// A resume file's bytes, or null when the site does not have it (or answers with a page); a
// lost connection is a CareerLoadProblem, as for the page's own files.
async function careerFetchResumeFile(name) {
  let response;
  let bytes;
  try {
    response = await fetch(encodeURIComponent(name), { cache: 'no-cache' });
    if (!response.ok) return null;
    bytes = new Uint8Array(await response.arrayBuffer());
  } catch (error) {
    throw new CareerLoadProblem('connection', name);
  }
  return careerIsHtml(response.headers.get('Content-Type'), bytes) ? null : bytes;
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

// The resume's files ({name, bytes} each, those the site has) and the font's glyphs; a
// CareerLoadProblem when the manifest or the font cannot be had.
async function careerLoadSite(fontName) {
  const manifestBytes = await careerFetch(careerManifestName);
  const names = careerManifestFiles(new TextDecoder().decode(manifestBytes));
  const loaded = await Promise.all([
    Promise.all(names.map(async (name) => ({ name, bytes: await careerFetchResumeFile(name) }))),
    careerLoadFont(fontName),
  ]);
  return { files: loaded[0].filter((file) => file.bytes !== null), glyphs: loaded[1] };
}
