// The page's start, a script of its own loaded before the program's: it says in the screen's
// place that the interactive version is loading, and, when it cannot start (a browser without
// WebAssembly, a file of it missing, damaged, refused or cut off), one plain sentence saying
// why, with a link to reload. Kept apart from the program's loader so that it can say so
// when the loader itself never runs; the loader's page calls careerStart for the rest.
const careerStart = (() => {
  const reasons = {
    'no-webassembly': () => 'this browser does not run WebAssembly',
    missing: (file) => 'its file ' + file + ' is missing from this site',
    'wrong-type': (file) => 'this site sends its file ' + file + ' as the wrong type of file',
    damaged: (file) => 'its file ' + file + ' is damaged or incomplete',
    connection: () => 'the connection was lost while it loaded',
    program: (report) => 'the program reported: ' + report.replace(/[.\s]+$/, ''),
    failed: () => 'the program met an error in this browser',
  };

  // The sentence for a cause, and what it names (a file, the program's report).
  function sentence(cause, what) {
    const reason = (reasons[cause] || reasons.failed)(String(what || ''));
    return 'The interactive version could not start because ' + reason +
           '; the resume is below as text.';
  }

  // Why a file did not load, found by asking for it again: a connection lost, a file the site
  // does not have, one of the wrong type, or one that came whole but did not work.
  async function diagnose(url, typeIsRight) {
    let response;
    try {
      response = await fetch(url, { cache: 'no-store' });
    } catch (error) {
      return 'connection';
    }
    if (!response.ok) return 'missing';
    const type = (response.headers.get('content-type') || '').split(';')[0].trim().toLowerCase();
    if (typeIsRight && !typeIsRight(type)) return 'wrong-type';
    try {
      await response.arrayBuffer();
    } catch (error) {
      return 'connection';
    }
    return 'damaged';
  }

  const program = () => document.getElementById('program');
  let said = null;

  // Says the page cannot start, once: the first cause found is the one said.
  function cannotStart(cause, what) {
    if (said !== null) return;
    said = sentence(cause, what);
    const message = document.getElementById('screen-message');
    message.setAttribute('role', 'alert');
    const reload = document.createElement('a');
    reload.href = window.location.pathname + window.location.search;
    reload.textContent = 'Reload';
    // One line of text: the sentence and its link in one element, laid out as a paragraph.
    const words = document.createElement('span');
    words.append(said + ' ', reload);
    message.replaceChildren(words);
    program().classList.remove('started');
    program().classList.add('failed');
  }

  // The name a reader sees in the site's address for a file of it.
  function fileName(url) {
    return decodeURIComponent(new URL(url, document.baseURI).pathname.split('/').pop());
  }
  const isScriptType = (type) => /^(text|application)\/(x-)?(java|ecma)script$/.test(type);

  const loader = document.querySelector('script[data-wasm]');
  if (document.getElementById('screen-message') !== null) {
    document.getElementById('screen-message').textContent =
        'The interactive version is loading\u2026';
    if (typeof WebAssembly !== 'object') cannotStart('no-webassembly');
  }
  if (loader !== null) {
    // A loader missing, refused for its type or cut off in transfer fails as a resource; one
    // that came but did not run (truncated) never set up the page.
    loader.addEventListener('error', () => {
      diagnose(loader.src, isScriptType).then((cause) => cannotStart(cause, fileName(loader.src)));
    });
    loader.addEventListener('load', () => {
      if (typeof Module === 'undefined' || !Module.careerPage) {
        cannotStart('damaged', fileName(loader.src));
      }
    });
  }

  // said(): the sentence said, or null.
  return Object.freeze({ sentence, diagnose, cannotStart, fileName, said: () => said });
})();
