// The sound device's worklet on its own, in Node: when its queue runs dry it fades the last
// level out instead of stepping to silence, and it fades the sound back in when it comes again;
// with nothing left to play it stops reporting until it is given more.
import { readFileSync } from "node:fs";
import vm from "node:vm";
import assert from "node:assert/strict";

const RATE = 48000, QUANTUM = 128, LEVEL = 16000;
const reports = [];
const context = {
  sampleRate: RATE,
  AudioWorkletProcessor: class {
    constructor() { this.port = { postMessage: (m) => reports.push(m) }; }
  },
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
const resting = reports.filter((r) => r.resting);
assert.equal(resting.length, 1, "one report that it rests");
assert.equal(reports.at(-1).resting, true, "no reports after it");
const restsAt = (reports.indexOf(resting[0]) + 1) * QUANTUM;
assert.ok(restsAt >= 1024 + RATE * 0.005, "it rests after the fade");
give(1024);
quanta(16);
assert.ok(reports.some((r) => r.played === 2048 && !r.resting), "given more, it reports again");

const full = LEVEL / 32768, fadeSamples = RATE * 0.005;
let largest = 0;
for (let i = 1; i < played.length; ++i) largest = Math.max(largest, Math.abs(played[i] - played[i - 1]));
assert.ok(largest <= (full / fadeSamples) * 1.01, `a step of ${largest} (full level ${full})`);
assert.equal(played[1500], 0, "silent once the fade-out is over");
assert.ok(Math.abs(played[2047 + 1024 - 1] - full) < 1e-6, "full level after the fade-in");
console.log(`ok   worklet: dry queue fades out and back in (largest step ${largest.toFixed(5)}), ` +
            "rests in between");
