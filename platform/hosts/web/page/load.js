// Loading: checks that the browser can run the page, then loads the sound output, the data
// package and the program, with a line of progress until the title page. Every failure is
// shown in the page, in a line and a hint.
'use strict';

const loaded = {wasm: 0, data: 0};  // bytes so far (as sent: compressed or not)

function showProgress() {
  if (trilu.titleShownMs === null)
    showStatus(`Loading the demo… ${Math.round((loaded.wasm + loaded.data) / 1024)} kB`);
}

function siteFileMissing(file, why) {
  showStatus('');
  showProblem(
      `A file of the site did not load: ${file} (${why}).`,
      'Reload the page; if it stays, the site on this server is incomplete.');
}

// The program's code, counted as it comes.
async function loadWasm(imports, done) {
  const response = await fetch('triluxor.wasm');
  if (!response.ok)
    return siteFileMissing('triluxor.wasm', `${response.status} ${response.statusText}`);
  const chunks = [], reader = response.body.getReader();
  for (let r = await reader.read(); !r.done; r = await reader.read()) {
    chunks.push(r.value);
    loaded.wasm += r.value.length;
    showProgress();
  }
  const bytes = await new Blob(chunks).arrayBuffer();
  const {instance, module} = await WebAssembly.instantiate(bytes, imports);
  done(instance, module);
}

var Module = {
  arguments: trilu.attract ? [trilu.build, 'attract'] : [trilu.build],
  preRun: [() => {
    Module.addRunDependency('sound');  // the program asks for the sound's rate at once
    startSound().finally(() => Module.removeRunDependency('sound'));
  }],
  print: (s) => console.log(s),
  printErr: (s) => console.warn(s),
  setStatus(s) {  // the data package's progress
    const m = /\((\d+)\/\d+\)/.exec(s);
    if (!m) return;
    loaded.data = Number(m[1]);
    showProgress();
  },
  instantiateWasm(imports, done) {
    loadWasm(imports, done).catch((e) => siteFileMissing('triluxor.wasm', e.message));
    return {};
  },
  onAbort(what) {
    showProblem(`The demo stopped: ${what}.`, 'Reload the page to run it again.');
  },
  onRuntimeInitialized() {
    keyArgs = {code: Module._malloc(64), key: Module._malloc(64)};
    trilu.ready = true;
  },
};

function loadScript(file) {
  return new Promise((resolve) => {
    const s = document.createElement('script');
    s.src = file;
    s.onload = resolve;
    s.onerror = () => siteFileMissing(file, 'no answer, or an error');
    document.body.append(s);
  });
}

addEventListener('error', (e) => {
  showProblem(
      `The page failed: ${e.message}.`,
      'Reload the page; if it stays, the site on this server is incomplete.');
});

if (location.protocol === 'file:') {
  showStatus('');
  showProblem(
      'This page cannot run from a file: the browser does not let it load its program.',
      'Serve its folder over HTTP (make web-serve, or python3 -m http.server in the ' +
          'folder) and open the address the server gives.');
} else if (typeof WebAssembly !== 'object') {
  showStatus('');
  showProblem(
      'This browser cannot run WebAssembly.',
      'The demo needs a browser with WebAssembly turned on.');
} else {
  loadScript('data.js').then(() => loadScript('triluxor.js'));
}
