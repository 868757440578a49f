// The sound device: plays the blocks the page pulls from the host's sound stream (which
// steers the speed and fades over gaps, platform/hosts/audio_stream.h) and reports after each
// render quantum how much it has played in all, so that the page tops its queue up to the
// cushion. It starts, and starts again after running dry, only once the cushion is queued.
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
    this.port.onmessage = (e) => {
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
      for (let k = 0; k < n; ++k) out[i + k] = c[this.offset + k] / 32768;
      i += n;
      this.offset += n;
      this.queued -= n;
      this.played += n;
      if (this.offset === c.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    if (i < out.length) {
      if (this.playing) this.dry++;
      this.playing = false;
      out.fill(0, i);
    }
    this.port.postMessage({ played: this.played, dry: this.dry });
    return true;
  }
}

registerProcessor("trilu-output", TriluOutput);
