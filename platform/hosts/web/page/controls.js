// The user's side: keys while the stage has the focus, a tap or click on the title page, the
// bar of on-screen keys, full screen, the end of a run and the way to run it again, and the
// lines that say what happens. Every key reaches the program through the window's key table
// (web_keys.cpp), the on-screen ones as the keyboard would send them.
'use strict';

const FULLSCREEN_TOGGLE = -2;
let keyArgs = null;   // two strings in the program's memory, once it runs (load.js)
let objectShown = 1;  // the object the digits chose last, for the "Next" key

// Returns true when the demo or the page took the key.
function pressKey(code, key, mods = 0) {
  if (!keyArgs || trilu.exitCode !== null) return false;
  Module.stringToUTF8(code, keyArgs.code, 64);
  Module.stringToUTF8(key, keyArgs.key, 64);
  const k = Module._trilu_key_for(keyArgs.code, keyArgs.key, mods);
  if (k === FULLSCREEN_TOGGLE) toggleFullscreen();
  if (k < 0) return k === FULLSCREEN_TOGGLE;
  soundWanted();
  const ch = k & 0xFF;
  if (ch >= 49 && ch <= 58) objectShown = ch - 48;  // "1" to ":"
  trilu.pushKey(k);
  return true;
}

// The browser keeps Tab (the focus) and its Ctrl, Alt and Meta shortcuts (reload, back, the
// address bar, find…), but for the demo's Ctrl+X/Y/Z and the page's Alt+Enter; Ctrl with Alt
// is AltGr, which types characters.
function browsersKey(e) {
  if (e.key === 'Tab' || e.metaKey) return true;
  if (e.ctrlKey && !e.altKey) return !['KeyX', 'KeyY', 'KeyZ'].includes(e.code);
  if (e.altKey && !e.ctrlKey) return e.code !== 'Enter' && e.code !== 'NumpadEnter';
  return false;
}

// F1 to F12 reach the demo and the browser alike (its reload, full screen and tools).
trilu.stage.addEventListener('keydown', (e) => {
  if (browsersKey(e)) return;
  soundLetOut();
  const mods = (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.getModifierState('NumLock') ? 4 : 0);
  const taken = trilu.exitCode !== null ?
      (e.code === 'Enter' || e.code === 'NumpadEnter') && runAgain() :
      pressKey(e.code, e.key, mods);
  if (taken && !/^F\d+$/.test(e.code)) e.preventDefault();
});

// A tap or click on the title page is its key.
trilu.stage.addEventListener('click', () => {
  soundLetOut();
  soundWanted();
  if (trilu.canvas.hidden && trilu.exitCode === null) pressKey('Enter', 'Enter');
});

const keyBar = document.getElementById('keys');
const keysButton = document.getElementById('show-keys');
function showKeys(on) {
  keyBar.hidden = !on;
  keysButton.setAttribute('aria-pressed', String(on));
  layout();
}
keysButton.addEventListener('click', () => showKeys(keyBar.hidden));
showKeys(
    navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches ||
    new URLSearchParams(location.search).has('keys'));

for (const b of keyBar.querySelectorAll('button')) {
  b.tabIndex = -1;  // the keyboard's focus stays on the stage
  b.addEventListener('mousedown', (e) => e.preventDefault());
  b.addEventListener('click', () => {
    soundLetOut();
    if ('nextObject' in b.dataset) {
      const n = objectShown % 10 + 1;
      pressKey(n === 10 ? 'Semicolon' : `Digit${n}`, n === 10 ? ':' : String(n));
    } else {
      pressKey(b.dataset.code, b.dataset.key);
    }
  });
}

// Full screen is the picture's, or the page's while it shows the on-screen keys.
function toggleFullscreen() {
  const target = keyBar.hidden ? trilu.stage : document.body;
  if (document.fullscreenElement) document.exitFullscreen();
  else if (target.requestFullscreen) target.requestFullscreen().catch(() => {});
}
// The bar's buttons hand the keyboard back to the stage after a click with the mouse or a tap.
for (const id of ['fullscreen', 'show-keys', 'mute']) {
  document.getElementById(id).addEventListener('click', (e) => {
    if (e.detail > 0) trilu.stage.focus();
  });
}
document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
if (!document.fullscreenEnabled) document.getElementById('fullscreen').hidden = true;

// The line under the bar says how to start, that the demo ended, and what went wrong.
function showStatus(line, hint = '') {
  document.getElementById('status-line').textContent = line;
  document.getElementById('status-hint').textContent = hint;
}
function showProblem(line, hint) {
  const p = document.getElementById('problem');
  p.hidden = false;
  p.firstElementChild.textContent = line;
  p.lastElementChild.textContent = hint;
}

function showStartHint() {
  if (matchMedia('(prefers-reduced-motion: reduce)').matches) {
    showStatus(
        'This demo flashes colours over the whole picture.',
        'A key, a tap or a click on the text starts it.');
  } else {
    showStatus('A key, a tap or a click on the text starts the demo.');
  }
}

const again = document.getElementById('again');
function runEnded(code) {
  showStatus(code === 0 ? 'The demo has ended.' : `The demo has ended with exit code ${code}.`);
  again.hidden = false;
}
function runAgain() {
  if (!trilu.restartWaiter) return false;
  again.hidden = true;
  objectShown = 1;
  soundWanted();
  showStartHint();
  trilu.restart();
  trilu.stage.focus();
  return true;
}
again.addEventListener('click', runAgain);
trilu.stage.focus();
