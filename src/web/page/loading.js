// The site's files: the manifest (resume.json) names the resume's files, which stand beside the
// page, and the page fetches each of them and the font while the .wasm loads. A resume file the
// site does not give is missing from the program's disk, as on a PC whose diskette lacks it:
// the program reports it (error 53) where it needs it, and the menus work meanwhile.

const careerManifestProblem = 'This site\'s resume.json is not a list of the resume\'s files.';

// The file names of the manifest's text; throws with the reader's message when it is not a
// list of plain file names (a name is never a path).
function careerManifestFiles(text) {
  let manifest;
  try {
    manifest = JSON.parse(text);
  } catch (error) {
    throw new Error(careerManifestProblem);
  }
  const fileName = (name) => typeof name === 'string' && name !== '' && !/[/\\]/.test(name);
  if (!manifest || !Array.isArray(manifest.files) || !manifest.files.every(fileName)) {
    throw new Error(careerManifestProblem);
  }
  return manifest.files;
}

async function careerFetchBytes(name) {
  const response = await fetch(encodeURIComponent(name), { cache: 'no-cache' });
  if (!response.ok) {
    throw new Error('The resume\'s file ' + name + ' is missing from this site (HTTP ' +
                    response.status + ').');
  }
  return new Uint8Array(await response.arrayBuffer());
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

// A resume file's bytes, or null when the site does not have it (or answers with a page).
async function careerFetchResumeFile(name) {
  const response = await fetch(encodeURIComponent(name), { cache: 'no-cache' });
  if (!response.ok) return null;
  const bytes = new Uint8Array(await response.arrayBuffer());
  return careerIsHtml(response.headers.get('Content-Type'), bytes) ? null : bytes;
}

// The resume's files ({name, bytes} each, those the site has) and the font's glyphs.
async function careerLoadSite(fontUrl) {
  const manifestBytes = await careerFetchBytes('resume.json');
  const names = careerManifestFiles(new TextDecoder().decode(manifestBytes));
  const [fetched, glyphs] = await Promise.all([
    Promise.all(names.map(async (name) => ({ name, bytes: await careerFetchResumeFile(name) }))),
    careerLoadGlyphs(fontUrl),
  ]);
  return { files: fetched.filter((file) => file.bytes !== null), glyphs };
}
