// The sound device's worklet on its own, in Node: when its queue runs dry it fades the last
// level out instead of stepping to silence, and it fades the sound back in when it comes again.
import { readFileSync } from "node:fs";
import vm from "node:vm";
import assert from "node:assert/strict";

const RATE = 48000, QUANTUM = 128, LEVEL = 16000;
const context = {
  sampleRate: RATE,
  AudioWorkletProcessor: class { constructor() { this.port = { postMessage() {} }; } },
  registerProcessor(name, cls) { context.Processor = cls; },
};
vm.createContext(context);
vm.runInContext(readFileSync(process.argv[2], "utf8"), context);

const device = new context.Processor({ processorOptions: { cushion: 256 } });
const played = [];
const quanta = (n) => {
  for (let q = 0; q < n; ++q) {
    const out = new Float32Array(QUANTUM);
    device.process([], [[out]]);
    played.push(...out);
  }
};
const give = (n) => device.port.onmessage({ data: new Int16Array(n).fill(LEVEL) });

give(1024);
quanta(16);   // 1,024 samples of sound, then 1,024 of running dry
give(1024);
quanta(16);

const full = LEVEL / 32768, fadeSamples = RATE * 0.005;
let largest = 0;
for (let i = 1; i < played.length; ++i) largest = Math.max(largest, Math.abs(played[i] - played[i - 1]));
assert.ok(largest <= (full / fadeSamples) * 1.01, `a step of ${largest} (full level ${full})`);
assert.equal(played[1500], 0, "silent once the fade-out is over");
assert.ok(Math.abs(played[2047 + 1024 - 1] - full) < 1e-6, "full level after the fade-in");
console.log(`ok   worklet: dry queue fades out and back in (largest step ${largest.toFixed(5)})`);
