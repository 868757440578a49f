// The sound device: plays the blocks the page pulls from the host's sound stream (which
// steers the speed and fades over gaps, platform/hosts/realtime/audio_stream.h) and reports after
// each render quantum how much it has played in all, so that the page tops its queue up to the
// cushion. It starts, and starts again after running dry, only once the cushion is queued.
// When the page stalls past the cushion, the last level fades out over 5 ms and the sound
// fades back in when it comes again, so a stall is never a hard step. With nothing queued and
// the fade done it rests: one last report, then none until it is given a block.
const FADE = Math.round(sampleRate * 0.005);

class TriluOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.cushion = options.processorOptions.cushion;
    this.chunks = [];
    this.offset = 0;      // samples of chunks[0] already played
    this.queued = 0;
    this.played = 0;
    this.playing = false;
    this.dry = 0;         // times it ran dry while playing (at the end of a run, too)
    this.fadeIn = 0;      // samples of the fade-in already played since the last start
    this.fadeOut = 0;     // samples of the fade-out still to play
    this.level = 0;       // the last level played, where a fade-out starts
    this.resting = false;
    this.port.onmessage = (e) => {
      this.resting = false;
      this.chunks.push(e.data);
      this.queued += e.data.length;
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let i = 0;
    if (!this.playing && this.queued >= this.cushion) this.playing = true;
    while (this.playing && i < out.length && this.chunks.length) {
      const c = this.chunks[0];
      const n = Math.min(out.length - i, c.length - this.offset);
      for (let k = 0; k < n; ++k) {
        const gain = this.fadeIn < FADE ? this.fadeIn++ / FADE : 1;
        out[i + k] = (gain * c[this.offset + k]) / 32768;
      }
      i += n;
      this.level = out[i - 1];
      this.offset += n;
      this.queued -= n;
      this.played += n;
      if (this.offset === c.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    if (i < out.length) {
      if (this.playing) {
        this.dry++;
        this.fadeOut = FADE;
        this.fadeIn = 0;
      }
      this.playing = false;
      for (; i < out.length; ++i) {
        out[i] = this.fadeOut > 0 ? (this.level * --this.fadeOut) / FADE : 0;
      }
    }
    if (this.resting) return true;
    this.resting = !this.playing && this.queued === 0 && this.fadeOut === 0;
    this.port.postMessage({played: this.played, dry: this.dry, resting: this.resting});
    return true;
  }
}

registerProcessor("trilu-output", TriluOutput);
