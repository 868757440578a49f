// The page's side of the web host (platform/hosts/web/web_host.cpp): text screen, canvas,
// keys, sound and pacing. A test may define window.TRILUXOR_TEST before the page loads to
// keep the sound and the refresh times, to hold the program at a refresh (pauseAt), or to
// run it without waiting for the schedule (unpaced).
"use strict";

const AUDIO_CUSHION_MS = 50, AUDIO_CEILING_MS = 150;
const FULLSCREEN_TOGGLE = -2;

const trilu = {
  build: new URLSearchParams(location.search).get("build") === "triluxor" ? "triluxor" : "trilumod",
  test: window.TRILUXOR_TEST || null,
  text: document.getElementById("text"),
  stage: document.getElementById("stage"),
  canvas: document.getElementById("screen"),
  keys: [],
  keyWaiter: null,
  refreshes: 0,
  presented: 0,
  pendingSound: [],
  exitCode: null,
  titleShownMs: null,   // start-up figure
  refreshTimes: [],     // tests: when each refresh came
  sound: [],
  soundSamples: 0,
  audio: null,
  output: null,
  release: null,

  showText(s) {
    if (this.titleShownMs === null && s) this.titleShownMs = performance.now();
    this.text.textContent = s;
  },
  showDisplay(on) {
    this.canvas.hidden = !on;
    this.text.hidden = on;
    layout();
  },

  pushKey(k) {
    this.keys.push(k);
    if (this.keyWaiter) this.keyWaiter();
  },
  takeKey() { return this.keys.length ? this.keys.shift() : -1; },
  waitKey() {
    this.pause();
    return new Promise((r) => { this.keyWaiter = () => { this.keyWaiter = null; r(); }; });
  },
  sleep(ms) {
    this.pause();
    return new Promise((r) => setTimeout(r, ms));
  },

  // Shows the newest refresh (if a new one came) and returns on the first animation frame at
  // or after due (ms on the performance clock).
  presentAndWait(rgba, due) {
    if (rgba) {
      this.presented++;
      this.context.putImageData(new ImageData(rgba, 320, 400), 0, 0);
    }
    this.pause();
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
  },
  // For tests: the newest refresh in the capture tool's dump layout (64,772 bytes).
  newestRecord() {
    const p = Module._trilu_newest_record();
    return p ? HEAPU8.slice(p, p + 64772) : null;
  },
  hold(count) {
    if (!this.test || this.test.pauseAt !== count) return Promise.resolve();
    this.pause();
    return new Promise((r) => { this.release = () => { this.release = null; r(); }; });
  },
  // The program gives the browser its turn: the sound of its refreshes goes out in one piece.
  pause() { this.flushSound(); },

  audioRate() { return this.audio ? this.audio.sampleRate : 0; },
  audioSubmit(samples) {
    if (this.test) {
      this.sound.push(new Int16Array(samples));
      this.soundSamples += samples.length;
    }
    if (this.output) this.pendingSound.push(new Int16Array(samples));
  },
  flushSound() {
    if (!this.pendingSound.length) return;
    const all = new Int16Array(this.pendingSound.reduce((n, c) => n + c.length, 0));
    let at = 0;
    for (const c of this.pendingSound) { all.set(c, at); at += c.length; }
    this.pendingSound = [];
    this.output.port.postMessage(all, [all.buffer]);
  },
  programEnd(code) {
    this.exitCode = code;
    this.showDisplay(false);
  },

  // For tests: the sound so far as one array.
  soundSoFar() {
    const all = new Int16Array(this.soundSamples);
    let at = 0;
    for (const c of this.sound) { all.set(c, at); at += c.length; }
    return all;
  },
};

// A turn of the event loop without the timers' clamping.
const taskChannel = new MessageChannel();
const taskWaiters = [];
taskChannel.port1.onmessage = () => taskWaiters.shift()();
function nextTask() {
  return new Promise((r) => { taskWaiters.push(r); taskChannel.port2.postMessage(0); });
}

trilu.context = trilu.canvas.getContext("2d");
document.getElementById(trilu.build).classList.add("current");

// The sound card exists when the browser has Web Audio; it plays once the page may sound
// (after the first key or click, or at once when the browser allows it).
function startAudio() {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || !window.AudioWorkletNode) return;
  trilu.audio = new Context({ sampleRate: 48000, latencyHint: "interactive" });
  const rate = trilu.audio.sampleRate;
  trilu.audio.audioWorklet.addModule("worklet.js").then(() => {
    trilu.output = new AudioWorkletNode(trilu.audio, "trilu-output", {
      numberOfInputs: 0, outputChannelCount: [1],
      processorOptions: {
        cushion: rate * AUDIO_CUSHION_MS / 1000,
        ceiling: rate * AUDIO_CEILING_MS / 1000,
      },
    });
    trilu.output.connect(trilu.audio.destination);
  });
}
startAudio();

// The 4:3 picture: the largest whole multiple of 320x240 that fits the stage, else the
// largest 4:3 area; in full screen the largest 4:3 area.
function layout() {
  const w = trilu.stage.clientWidth, h = trilu.stage.clientHeight;
  let pw = Math.min(w, Math.floor(h * 4 / 3)), ph = Math.floor(pw * 3 / 4);
  const k = Math.min(Math.floor(w / 320), Math.floor(h / 240));
  if (k >= 1 && !document.fullscreenElement) { pw = 320 * k; ph = 240 * k; }
  Object.assign(trilu.canvas.style, {
    width: pw + "px", height: ph + "px", left: ((w - pw) >> 1) + "px", top: ((h - ph) >> 1) + "px",
  });
}
addEventListener("resize", layout);
document.addEventListener("fullscreenchange", layout);
layout();

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (trilu.stage.requestFullscreen) trilu.stage.requestFullscreen().catch(() => {});
}
trilu.stage.addEventListener("click", () => {
  if (trilu.audio) trilu.audio.resume();
  toggleFullscreen();
});

// Keys through the window's key table (web_keys.cpp). F11 and F12 reach the demo and the
// browser alike (its full screen and its tools).
let keyArgs = null;
addEventListener("keydown", (e) => {
  if (!keyArgs || trilu.exitCode !== null) return;   // still loading, or ended
  if (trilu.audio) trilu.audio.resume();
  const mods = (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.getModifierState("NumLock") ? 4 : 0);
  Module.stringToUTF8(e.code, keyArgs.code, 64);
  Module.stringToUTF8(e.key, keyArgs.key, 64);
  const k = Module._trilu_key_for(keyArgs.code, keyArgs.key, mods);
  if (k === FULLSCREEN_TOGGLE) toggleFullscreen();
  else if (k >= 0) trilu.pushKey(k);
  else return;
  if (e.code !== "F11" && e.code !== "F12") e.preventDefault();
});

var Module = {
  arguments: [trilu.build],
  preRun: [],
  print: (s) => console.log(s),
  printErr: (s) => console.warn(s),
  onRuntimeInitialized() {
    keyArgs = { code: Module._malloc(64), key: Module._malloc(64) };
  },
};
