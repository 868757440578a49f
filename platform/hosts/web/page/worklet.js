// The sound output: the host's 16-bit samples, queued between a cushion (playing starts, or
// starts again after running dry, only once it is full) and a ceiling (newer samples beyond
// it are dropped), as the desktop's output does.
class TriluOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.cushion = o.cushion;
    this.ceiling = o.ceiling;
    this.chunks = [];
    this.offset = 0;      // samples of chunks[0] already played
    this.queued = 0;
    this.playing = false;
    this.port.onmessage = (e) => this.add(e.data);
  }

  add(samples) {
    const keep = Math.min(samples.length, Math.max(0, this.ceiling - this.queued));
    if (keep === 0) return;
    this.chunks.push(keep < samples.length ? samples.subarray(0, keep) : samples);
    this.queued += keep;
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
      if (this.offset === c.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    if (i < out.length) {
      this.playing = false;
      out.fill(0, i);
    }
    return true;
  }
}

registerProcessor("trilu-output", TriluOutput);
