// The site's files: the manifest (resume.json) names the resume's files, which stand beside the
// page, and the page fetches each of them and the font while the .wasm loads.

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

// The resume's files ({name, bytes} each) and the font's glyphs.
async function careerLoadSite(fontUrl) {
  const manifestBytes = await careerFetchBytes('resume.json');
  const names = careerManifestFiles(new TextDecoder().decode(manifestBytes));
  const [files, glyphs] = await Promise.all([
    Promise.all(names.map(async (name) => ({ name, bytes: await careerFetchBytes(name) }))),
    careerLoadGlyphs(fontUrl),
  ]);
  return { files, glyphs };
}
