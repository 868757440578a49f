// The sound output: an AudioWorklet (worklet.js) plays the blocks the page pulls from the
// host's sound stream (web_audio.cpp), through a gain for the volume. The worklet reports
// what it has played, and the page pulls 21 ms blocks until it holds its cushion again, as
// a sound device's callback asks. With nothing to play the worklet rests and the audio
// context is suspended; the next refresh, key or tap resumes it.
'use strict';

const AUDIO_CUSHION_MS = 50;
const AUDIO_BLOCK = 1024;  // samples of one pull (web_audio.h)
const VOLUME_KEY = 'triluxor-volume', MUTED_KEY = 'triluxor-muted';

const sound = {
  context: null,
  output: null,
  gain: null,
  cushion: 0,
  sent: 0,        // samples given to the worklet, in all
  played: 0,      // samples the worklet has played, in all
  dry: 0,         // times the worklet ran dry: the page's turns came too late
  resting: true,  // the worklet posts nothing until it is given a block
  changing: null,  // a suspend or resume on its way
  held: trilu.attract,  // the attract mode is silent until the first key or tap
};

// Settles once the output plays or is known not to: the program asks for its rate first.
function startSound() {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || !window.AudioWorkletNode) {
    showProblem(
        'No sound: this browser has no AudioWorklet.',
        'The demo runs silently (the page needs https or localhost for its sound).');
    return Promise.resolve();
  }
  let context;
  try {
    context = new Context({sampleRate: 48000, latencyHint: 'interactive'});
  } catch (e) {
    showProblem(`No sound: the browser gave no audio output (${e.message}).`,
                'The demo runs silently.');
    return Promise.resolve();
  }
  return context.audioWorklet.addModule('worklet.js')
      .then(
          () => {
            sound.cushion = context.sampleRate * AUDIO_CUSHION_MS / 1000;
            const output = new AudioWorkletNode(context, 'trilu-output', {
              numberOfInputs: 0,
              outputChannelCount: [1],
              processorOptions: {cushion: sound.cushion},
            });
            output.port.onmessage = (e) => heard(e.data);
            output.onprocessorerror = soundStopped;
            sound.gain = new GainNode(context);
            output.connect(sound.gain).connect(context.destination);
            Object.assign(sound, {context, output});
            setVolume();
          },
          () => {
            context.close();
            showProblem(
                'No sound: the sound worklet (worklet.js) did not load.',
                'The demo runs silently; the server must send worklet.js as JavaScript.');
          });
}

function soundStopped() {
  sound.context.close();
  Object.assign(sound, {context: null, output: null});  // a next run is silent from its start
  showProblem(
      'The sound stopped: the sound worklet failed.',
      'The demo runs on silently; reload the page for its sound.');
}

// The worklet has played `played` samples in all; `resting` once it had nothing left.
function heard({played, dry, resting}) {
  sound.played = played;
  sound.dry = dry;
  if (resting && played === sound.sent) sound.resting = true;  // not when blocks are on their way
  topUp();
  restIfIdle();
}

// With nothing to play, the context is suspended: it costs nothing while it waits. Sound that
// came while it was being suspended wakes it again.
function restIfIdle() {
  if (!sound.output || !sound.resting || sound.context.state !== 'running' || sound.changing)
    return;
  sound.changing = sound.context.suspend().then(() => {
    sound.changing = null;
    if (!sound.resting) wake();
  });
}

function wake() {
  if (!sound.output || sound.context.state === 'running' || sound.changing) return;
  sound.changing = sound.context.resume().then(() => {
    sound.changing = null;
    setTimeout(() => {  // a key that brought no sound
      topUp();
      restIfIdle();
    }, 1000);
  });
}

function topUp() {
  while (sound.output && trilu.ready && sound.sent - sound.played < sound.cushion) {
    const p = Module._trilu_audio_pull();
    if (!p) return;  // nothing to play now
    const block = HEAP16.slice(p >> 1, (p >> 1) + AUDIO_BLOCK);
    if (trilu.test) trilu.outputSound.push(block.slice());
    sound.output.port.postMessage(block, [block.buffer]);
    sound.sent += AUDIO_BLOCK;
    sound.resting = false;
    wake();
  }
}

// The program ran a refresh, or the user pressed a key or tapped: sound may come.
function soundWanted() {
  if (sound.resting) topUp();
  wake();
}

// The volume and the mute switch are kept for the next visit, where the browser allows it.
function stored(key, fallback) {
  try {
    return localStorage.getItem(key) ?? fallback;
  } catch {
    return fallback;
  }
}
function store(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch { /* kept for this visit only */
  }
}

let volumeNow = {muted: stored(MUTED_KEY, '0') === '1', volume: Number(stored(VOLUME_KEY, 80))};
function setVolume() {
  const {muted, volume} = volumeNow;
  document.getElementById('volume').value = volume;
  const mute = document.getElementById('mute');
  mute.textContent = muted ? 'Unmute' : 'Mute';
  mute.setAttribute('aria-pressed', String(muted));
  if (sound.gain) sound.gain.gain.value = muted || sound.held ? 0 : (volume / 100) ** 2;
}

// The first key or tap lets the attract mode's sound out.
function soundLetOut() {
  if (!sound.held) return;
  sound.held = false;
  setVolume();
}

document.getElementById('mute').addEventListener('click', () => {
  volumeNow.muted = !volumeNow.muted;
  store(MUTED_KEY, volumeNow.muted ? '1' : '0');
  setVolume();
});
document.getElementById('volume').addEventListener('input', (e) => {
  volumeNow = {muted: false, volume: Number(e.target.value)};
  store(VOLUME_KEY, e.target.value);
  store(MUTED_KEY, '0');
  setVolume();
});
setVolume();
