// The page's side of the web host (platform/hosts/web/web_host.cpp): text screen, canvas,
// keys, sound and pacing; view.js lays out and draws the picture, audio.js plays the sound,
// controls.js takes the keys and buttons, load.js loads the program. A test may define
// window.TRILUXOR_TEST before the page loads to keep the sound and the refresh times, to
// hold the program at a refresh (pauseAt), to run it without waiting for the schedule
// (unpaced), or to pin the sound's speed at 1 (fixedSpeed), so that the samples equal the
// capture tool's.
"use strict";

const BUILDS = {
  trilumod: 'trilumod 1.50',
  triluxor: 'triluxor 1.20'
};
const ATTRACT_HINT = 'The demo shows itself: a key takes it over, a key or a tap turns its sound on.';
const RUNNING_HINT = 'Space 3D object · 1–9, : objects · + − size · X Y Z, x y z rotation · ' +
    'C colours · S stars · F fireworks · Esc ends';

const trilu = {
  build: new URLSearchParams(location.search).get('build') === 'triluxor' ? 'triluxor' : 'trilumod',
  attract: new URLSearchParams(location.search).has('attract'),  // the show until a key
  shown: false,  // the show was handed over
  test: window.TRILUXOR_TEST || null,
  text: document.getElementById('text'),
  stage: document.getElementById('stage'),
  canvas: document.getElementById('screen'),
  keys: [],
  keyWaiter: null,
  restartWaiter: null,
  refreshes: 0,
  presented: 0,
  exitCode: null,
  titleShownMs: null,  // start-up figure
  refreshTimes: [],    // tests: when each refresh came
  sound: [],           // tests: the machine's samples
  outputSound: [],     // tests: the blocks the worklet was given
  ready: false,        // the program's exports can be called
  release: null,

  showText(s) {
    if (this.titleShownMs === null && s) {
      this.titleShownMs = performance.now();
      showStartHint();
    }
    this.text.textContent = s;
    fitText();
  },
  showDisplay(on) {
    this.canvas.hidden = !on;
    this.text.hidden = on;
    if (on) showStatus(this.attract && !this.shown ? ATTRACT_HINT : RUNNING_HINT);
    layout();
  },

  pushKey(k) {
    if (this.attract && !this.shown) {
      this.shown = true;
      if (!this.canvas.hidden) showStatus(RUNNING_HINT);
    }
    this.keys.push(k);
    if (this.keyWaiter) this.keyWaiter();
  },
  takeKey() {
    return this.keys.length ? this.keys.shift() : -1;
  },
  waitKey() {
    return new Promise((r) => { this.keyWaiter = () => { this.keyWaiter = null; r(); }; });
  },
  sleep(ms) {
    return new Promise((r) => setTimeout(r, ms));
  },

  // Shows the newest refresh (if a new one came) and returns on the first animation frame at
  // or after due (ms on the performance clock).
  presentAndWait(rgba, due) {
    if (rgba) {
      this.presented++;
      draw(rgba);
    }
    if (this.test && this.test.unpaced) return nextTask();   // benchmarks: no waiting
    return new Promise((r) => {
      const tick = (now) => {
        if (now >= due || performance.now() >= due) r();
        else requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
  },
  refreshed(count) {
    this.refreshes = count;
    if (this.test) this.refreshTimes.push(performance.now());
    soundWanted();
  },
  // For tests: the newest refresh in the capture tool's dump layout (64,772 bytes).
  newestRecord() {
    const p = Module._trilu_newest_record();
    return p ? HEAPU8.slice(p, p + 64772) : null;
  },
  hold(count) {
    if (!this.test || this.test.pauseAt !== count) return Promise.resolve();
    return new Promise((r) => { this.release = () => { this.release = null; r(); }; });
  },

  audioRate() {
    return sound.context ? sound.context.sampleRate : 0;
  },
  audioKeep(samples) {
    if (this.test) this.sound.push(new Int16Array(samples));
  },
  // For tests: the host's sound stream (underruns, skips, lowest and highest speed, target,
  // whether its end has played out) and the worklet's dry spells.
  audioFigures() {
    const p = this.ready ? Module._trilu_audio_figures() : 0;
    if (!p) return null;
    const [underruns, skips, minSpeed, maxSpeed, target, ended] =
      HEAPF64.slice(p >> 3, (p >> 3) + 6);
    return {underruns, skips, minSpeed, maxSpeed, target, ended: ended === 1, dry: sound.dry};
  },
  programEnd(code) {
    this.exitCode = code;
    this.showDisplay(false);
    runEnded(code);
    soundWanted();  // the run's last sound plays out
  },
  // The program waits here after a run until the page runs it again from power-on.
  waitRestart() {
    return new Promise((r) => {
      this.restartWaiter = r;
    });
  },
  restart() {
    if (!this.restartWaiter) return;
    Object.assign(this, {
      exitCode: null,
      shown: false,
      keys: [],
      refreshes: 0,
      presented: 0,
      refreshTimes: [],
      sound: [],
      outputSound: []
    });
    const r = this.restartWaiter;
    this.restartWaiter = null;
    r();
  },

  // For tests: the machine's sound so far, and what the worklet was given, as one array.
  soundSoFar() {
    return joined(this.sound);
  },
  outputSoFar() {
    return joined(this.outputSound);
  },
};

function joined(chunks) {
  const all = new Int16Array(chunks.reduce((n, c) => n + c.length, 0));
  let at = 0;
  for (const c of chunks) { all.set(c, at); at += c.length; }
  return all;
}

// A turn of the event loop without the timers' clamping.
const taskChannel = new MessageChannel();
const taskWaiters = [];
taskChannel.port1.onmessage = () => taskWaiters.shift()();
function nextTask() {
  return new Promise((r) => { taskWaiters.push(r); taskChannel.port2.postMessage(0); });
}


document.getElementById(trilu.build).classList.add('current');
document.title = `${BUILDS[trilu.build]} · TRILUXOR`;
document.getElementById('name').textContent = `TRILUXOR ${BUILDS[trilu.build]}`;
