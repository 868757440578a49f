// The web build as a user meets it: headless Chromium, driven over its DevTools protocol,
// loads the site from a local server that this test starts and ends. Expected values come
// from the native capture tool (records, sound, text) and Python's cp437 codec (text).
// Usage: node browser_test.mjs SITE_DIR CAPTURE_TOOL DATA_DIR WORK_DIR
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import zlib from "node:zlib";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [SITE, CAPTURE, DATA, WORK] = process.argv.slice(2).map((p) => path.resolve(p));
const RECORD = 64772;
const SOUND_SECONDS = 2;
const WAIT_MS = 60000;   // bound on every wait; the machine may be loaded
const here = path.dirname(new URL(import.meta.url).pathname);

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

// The capture tool's run of the same program and keys: stdout (the text), exit code, records.
let runs = 0;
function capture(build, data, args) {
  const dump = path.join(WORK, `run${++runs}.bin`), wav = path.join(WORK, `run${runs}.wav`);
  let stdout, code = 0;
  try {
    const outputs = ["--dump", dump, "--wav", wav];
    stdout = execFileSync(CAPTURE, ["--build", build, "--data", data, ...outputs, ...args]);
  } catch (e) {
    stdout = e.stdout;
    code = e.status;
  }
  return { text: textOf(stdout), code, dump, wav };
}

// Console bytes as the text screen shows them: code page 437 by Python's codec, lines by CR LF.
function textOf(bytes) {
  const decoded = execFileSync("python3", ["-c",
    "import sys; t = sys.stdin.buffer.read().decode('cp437');" +
    "print('\\n'.join(l.rstrip(' ') for l in t.replace('\\r\\n', '\\n').split('\\n')), end='')"],
    { input: bytes });
  return decoded.toString("utf8");
}

function wavSamples(file, count) {
  const b = fs.readFileSync(file);
  let at = 12;   // RIFF header, then chunks
  while (b.toString("ascii", at, at + 4) !== "data") at += 8 + b.readUInt32LE(at + 4);
  const data = b.subarray(at + 8, at + 8 + count * 2);
  return Array.from({ length: data.length / 2 }, (_, i) => data.readInt16LE(i * 2));
}

// The site's own server (scripts/web-serve.py) on a port of its choosing, read from its first
// line.
function startServer(dir) {
  const server = spawn("python3", [path.join(here, "../../scripts/web-serve.py"), dir, "0"],
                       { stdio: ["ignore", "pipe", "ignore"] });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("server did not start")), WAIT_MS);
    server.stdout.on("data", (d) => {
      const m = /port (\d+)/.exec(d.toString());
      if (m) { clearTimeout(timer); resolve({ server, url: `http://127.0.0.1:${m[1]}/` }); }
    });
  });
}

const DESKTOP = { width: 800, height: 600 };
const PHONE = { width: 393, height: 852, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// test: the page's test hooks (TRILUXOR_TEST), none when null.
async function openPage(browser, url, test, viewport = DESKTOP, prepare = null) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (test) await page.evaluateOnNewDocument((t) => { window.TRILUXOR_TEST = t; }, test);
  if (prepare) await prepare(page);
  else page.on("pageerror", (e) => check(false, `no page error: ${e.message}`));
  await page.goto(url);
  return page;
}

const pageText = (page) => page.$eval("#text", (e) => e.textContent);
const lines = (page) => page.$eval("body", () =>
  ["#status", "#problem"].map((s) => document.querySelector(s))
    .filter((e) => !e.hidden).map((e) => e.textContent).join(" "));
const waitFor = (page, fn, ...args) =>
  page.waitForFunction(fn, { timeout: WAIT_MS, polling: 20 }, ...args);

// Runs until the refresh `n` and holds there; keys pressed now are read in the frame that
// follows, as the capture tool's keys for frame n.
async function holdAt(page, n) {
  await page.evaluate((k) => { TRILUXOR_TEST.pauseAt = k; if (trilu.release) trilu.release(); }, n);
  await waitFor(page, (k) => trilu.refreshes === k && trilu.release !== null, n);
}

function recordOf(dump, n) {
  const fd = fs.openSync(dump, "r");
  const r = Buffer.alloc(RECORD);
  fs.readSync(fd, r, 0, RECORD, (n - 1) * RECORD);
  fs.closeSync(fd);
  return r;
}
const recordsEqual = (a, b, n) => recordOf(a, n).equals(recordOf(b, n));

async function recordMatches(page, dump, n) {
  const base64 = await page.evaluate(() => btoa(String.fromCharCode(...trilu.newestRecord())));
  const got = Buffer.from(base64, "base64");
  return got.equals(recordOf(dump, n));
}

// The canvas as shown, in device pixels from the page's corner, its backing store (the
// picture widened by whole factors), and the stage's size in device pixels.
const shownSize = (page) => page.evaluate(() => {
  const c = trilu.canvas.getBoundingClientRect(), r = trilu.stage.getBoundingClientRect();
  const f = devicePixelRatio;
  return { x: c.x * f, y: c.y * f, w: c.width * f, h: c.height * f, width: trilu.canvas.width,
           height: trilu.canvas.height, stageW: r.width * f, stageH: r.height * f };
});

// The picture stays 4:3 whatever the window's shape and display scaling, each source pixel the
// same whole number of device pixels wide, as large as that allows; the full screen button
// and Alt+Enter toggle full screen.
async function screenKeepsItsShape(page) {
  const sizes = [[1000, 420, 1], [500, 900, 1], [1280, 720, 1], [800, 600, 1.25],
                 [1280, 720, 1.5], [800, 600, 1]];
  for (const [width, height, deviceScaleFactor] of sizes) {
    await page.setViewport({ width, height, deviceScaleFactor });
    await waitFor(page, (f) => devicePixelRatio === f, deviceScaleFactor);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const s = await shownSize(page);
    const k = s.w / 320, wider = 320 * (k + 1);
    const whole = (v) => Math.abs(v - Math.round(v)) < 0.05;
    check(whole(s.x) && whole(s.y) && Math.abs(k - Math.round(k)) < 1e-3 &&
          Math.abs(s.w - s.width) < 0.05 && s.height % 400 === 0 && s.height >= s.h &&
          Math.abs(s.w * 3 - s.h * 4) <= 4 && s.w <= s.stageW && s.h <= s.stageH &&
          (wider > s.stageW + 1 || wider * 3 / 4 > s.stageH + 1),
          `${width}x${height} at ${deviceScaleFactor * 100} %: ${s.w.toFixed(2)}x${s.h.toFixed(2)} device pixels, ` +
          `${k} a column, in a stage of ${Math.round(s.stageW)}x${Math.round(s.stageH)}`);
  }
  const fullscreen = () => page.evaluate(() => document.fullscreenElement === trilu.stage);
  await page.click("#fullscreen");
  await waitFor(page, () => document.fullscreenElement !== null);
  check(await fullscreen(), "the full screen button makes it full screen");
  await page.keyboard.down("Alt");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Alt");
  await waitFor(page, () => document.fullscreenElement === null);
  check(!(await fullscreen()), "Alt+Enter leaves full screen");
}

// How the user gives the commands: the keyboard on a desktop, taps on a phone (the title page,
// then the on-screen keys).
const KEYBOARD = {
  start: (page) => page.keyboard.press("Enter"),
  space: (page) => page.keyboard.press("Space"),
  f: (page) => page.keyboard.press("f"),
  esc: (page) => page.keyboard.press("Escape"),
};
const TOUCH = {
  start: (page) => page.tap("#text"),
  space: (page) => page.tap('#keys [data-code="Space"]'),
  f: (page) => page.tap('#keys [data-code="KeyF"]'),
  esc: (page) => page.tap('#keys [data-code="Escape"]'),
};

// Runs to refresh 100 from the title page: the picture equals the capture's, and so does the
// first sound (its speed pinned at 1) once it has come.
async function runTo100(page, build, native, input, what) {
  await waitFor(page, () => /press any key/.test(trilu.text.textContent));
  check(await pageText(page) === native.text, `${what}: title page text is the native one`);
  await input.start(page);
  await holdAt(page, 100);
  check(await page.$eval("#screen", (c) => !c.hidden), `${what}: the title page's key starts it`);
  check(await page.evaluate(() => sound.output !== null && sound.context.state === "running"),
        `${what}: the sound output plays`);
  check(await recordMatches(page, native.dump, 100), `${what}: refresh 100 equals the capture's`);
}

async function soundMatches(page, native, seconds, what) {
  const n = 48000 * seconds;
  const sound = await page.evaluate((k) => Array.from(trilu.soundSoFar().subarray(0, k)), n);
  const want = wavSamples(native.wav, n);
  check(sound.length === n && sound.every((v, i) => v === want[i]),
        `${what}: the first ${seconds} s of sound equal the capture's`);
}

// The title page's key, Space at refresh 100, F at 250, Esc at 400, by keyboard or touch:
// records on the way equal the capture's, and so does the first sound. After the end, trilumod
// runs again from power-on, with the same records and sound. Returns the capture's sound.
async function playThrough(browser, url, build, input = KEYBOARD) {
  const phone = input === TOUCH, what = `${build}${phone ? " on a phone" : ""}`;
  const native = capture(build, DATA, ["--frames", "400", "--keys", "100:space 250:f"]);
  if (!phone) {
    const keyless = capture(build, DATA, ["--frames", "400"]);
    check(!recordsEqual(native.dump, keyless.dump, 250) &&
          !recordsEqual(native.dump, keyless.dump, 400),
          `${build}: Space and F change the picture natively`);
  }
  const page = await openPage(browser, `${url}?build=${build}`, { pauseAt: 100, fixedSpeed: true },
                              phone ? PHONE : DESKTOP);
  await waitFor(page, () => trilu.text.textContent.length > 0);
  check(await page.evaluate(() => trilu.audioRate()) === 48000, `${what}: sound at 48,000 Hz`);
  check((await page.title()).startsWith(build), `${what}: the tab names the build`);
  if (phone) {
    check(await page.evaluate(() => trilu.text.scrollWidth <= trilu.stage.clientWidth &&
                                    !document.getElementById("keys").hidden),
          `${what}: the title page fits the width, and the on-screen keys are there`);
  }
  await runTo100(page, build, native, input, what);
  if (build === "trilumod" && !phone) await screenKeepsItsShape(page);
  await input.space(page);
  await holdAt(page, 250);
  check(await recordMatches(page, native.dump, 250),
        `${what}: refresh 250 after Space equals the capture's`);
  await input.f(page);
  await holdAt(page, 400);
  check(await recordMatches(page, native.dump, 400),
        `${what}: refresh 400 after F equals the capture's`);
  if (build === "trilumod" && !phone) await page.screenshot({ path: path.join(WORK, "web.png") });
  if (!phone) await soundMatches(page, native, SOUND_SECONDS, what);
  await input.esc(page);
  await page.evaluate(() => { TRILUXOR_TEST.pauseAt = 0; trilu.release(); });
  await waitFor(page, () => trilu.exitCode !== null);
  check(await page.evaluate(() => trilu.exitCode) === 0, `${what}: Esc ends with exit code 0`);
  check(await page.$eval("#screen", (c) => c.hidden) && await pageText(page) === native.text,
        `${what}: the text page is back as natively`);
  check(/The demo has ended\./.test(await lines(page)) && await page.$eval("#again", (b) => !b.hidden),
        `${what}: the page says the demo has ended and offers to run it again`);
  if (build === "trilumod" && !phone) {
    await page.evaluate(() => { TRILUXOR_TEST.pauseAt = 100; });
    await page.keyboard.press("Enter");
    await runTo100(page, build, native, input, `${what}, run again`);
    await soundMatches(page, native, 1, `${what}, run again`);
  }
  await page.close();
  return native.wav;
}

// ?attract: the show steers the demo from its first refresh, as the capture tool's --attract,
// silent until the first key, which turns the sound on and hands the demo over (the show's
// S of refresh 630 never comes).
async function attractShows(browser, url) {
  const native = capture("trilumod", DATA, ["--frames", "700", "--attract", "--keys", "600:c"]);
  const page = await openPage(browser, `${url}?attract`, { pauseAt: 500, fixedSpeed: true });
  await waitFor(page, () => trilu.refreshes === 500 && trilu.release !== null);
  check(await recordMatches(page, native.dump, 500),
        "?attract: refresh 500 equals the capture tool's --attract, with no key typed");
  check(await page.evaluate(() => sound.gain.gain.value) === 0 && /shows itself/.test(await lines(page)),
        "?attract: silent before a key, and the page says how to take it over");
  await holdAt(page, 600);
  await page.keyboard.press("c");
  await holdAt(page, 700);
  check(await recordMatches(page, native.dump, 700),
        "?attract: refresh 700 after a key typed in refresh 600 equals the capture's handover");
  check(await page.evaluate(() => sound.gain.gain.value) > 0, "?attract: the key turned the sound on");
  await page.close();
}

// Silent stretches longer than 1 ms after the first sound (a last, unended one aside), and
// the largest step between neighbouring samples.
function gapsOf(samples) {
  let runs = 0, run = 0, jump = 0;
  const start = samples.findIndex((v) => v !== 0);
  for (let i = Math.max(start, 1); start >= 0 && i < samples.length; ++i) {
    jump = Math.max(jump, Math.abs(samples[i] - samples[i - 1]));
    if (samples[i] !== 0) {
      if (run > 48) runs++;
      run = 0;
    } else {
      run++;
    }
  }
  return { runs, jump };
}

// With the speed steered, what the worklet is given has no hard gaps: no silent stretch
// beyond the capture's own and the stream's underruns (which fade out first), no step much
// larger than the capture's largest. Steering moves the band-limited steps by fractions of
// a sample, which changes the largest step a little (2 % seen); a cut would be a step of up
// to the full level, ten times the largest step in the module music.
async function steeredSound(browser, url, build, wav) {
  const page = await openPage(browser, `${url}?build=${build}`, { pauseAt: 0 });
  await waitFor(page, () => trilu.text.textContent.length > 0);
  await page.keyboard.press("Enter");
  await waitFor(page, () => trilu.refreshes >= 350);
  const figures = await page.evaluate(() => trilu.audioFigures());
  const played = await page.evaluate(() => Array.from(trilu.outputSoFar()));
  await page.keyboard.press("Escape");
  await waitFor(page, () => trilu.exitCode !== null && trilu.audioFigures().ended);
  const end = await page.evaluate(() => Array.from(trilu.outputSoFar().slice(-24000)));
  await page.close();
  const got = gapsOf(played), want = gapsOf(wavSamples(wav, played.length));
  console.log(`     ${build}: ${played.length} samples played, ${JSON.stringify(figures)}, ` +
              `silent stretches ${got.runs} (capture ${want.runs}), largest step ${got.jump} ` +
              `(capture ${want.jump})`);
  check(played.length > 48000 * 3 && got.runs <= want.runs + figures.underruns &&
        got.jump <= want.jump * 1.1, `${build}: the steered sound has no hard gaps`);
  check(end.at(-1) === 0 && gapsOf(end).jump <= want.jump * 1.1,
        `${build}: after Esc the sound plays out into silence`);
}

// While the demo runs, the page takes only the keys the demo or the page uses: Tab and
// Shift+Tab move the focus out of the stage (and back), the browser's shortcuts stay its own
// (F5 may reload the page: it comes last).
async function browserKeepsItsKeys(browser, url) {
  const page = await openPage(browser, url, { pauseAt: 0 });
  await waitFor(page, () => /press any key/.test(trilu.text.textContent));
  await page.keyboard.press("Enter");
  await waitFor(page, () => trilu.refreshes > 10);
  await page.evaluate(() => {
    window.seen = [];
    addEventListener("keydown", (e) => seen.push([e.key, e.defaultPrevented]));
  });
  const press = async (...keys) => {
    for (const k of keys) await page.keyboard.down(k);
    for (const k of keys.reverse()) await page.keyboard.up(k);
  };
  const focused = () => page.evaluate(() => document.activeElement === trilu.stage);
  check(await focused() && await page.$eval("#stage", (e) => getComputedStyle(e).outlineStyle !== "none"),
        "the stage has the focus, with a ring");
  await press("Tab");
  check(!(await focused()), "Tab moves the focus out of the demo");
  await press("Shift", "Tab");
  check(await focused(), "Shift+Tab brings it back");
  for (const keys of [["Space"], ["Control", "r"], ["Control", "l"], ["Alt", "ArrowLeft"],
                      ["Control", "f"], ["F5"]]) {
    await press(...keys);
  }
  const seen = await page.evaluate(() => seen.filter(([k]) => !["Control", "Alt", "Shift"].includes(k)));
  const taken = Object.fromEntries(seen.map(([k, prevented]) => [k, prevented]));
  console.log(`     keys and whether the page took them: ${JSON.stringify(seen)}`);
  check(seen.length === 8 && !taken.Tab && !taken.F5 && !taken.r && !taken.l &&
        !taken.ArrowLeft && !taken.f && taken[" "] === true,
        "F5, Ctrl+R, Ctrl+L, Alt+Left and Ctrl+F stay the browser's, Space is the demo's");
  await page.close();
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const lineShown = (page, re) =>
  waitFor(page, (source) => new RegExp(source).test(
    ["#status", "#problem"].map((s) => document.querySelector(s))
      .filter((e) => !e.hidden).map((e) => e.textContent).join(" ")), re.source);

// Every failure shows what happened in a line of the page; where the sound alone fails, the
// demo still comes to its title page.
async function failuresShown(browser, url) {
  const worklet = fs.readFileSync(path.join(SITE, "worklet.js"), "utf8");
  const throwing = worklet.replace("process(inputs, outputs) {",
                                   "process(inputs, outputs) { throw new Error('broken');");
  const answer = (file, reply) => async (page) => {
    await page.setRequestInterception(true);
    page.on("request", (r) => (new URL(r.url()).pathname === `/${file}` ? r.respond(reply)
                                                                        : r.continue()));
  };
  const script = (body, contentType = "text/javascript") => ({ status: 200, contentType, body });
  const lessMotion = [{ name: "prefers-reduced-motion", value: "reduce" }];
  const cases = [
    { name: "a worklet that is missing", prepare: answer("worklet.js", { status: 404, body: "" }),
      line: /No sound: the sound worklet \(worklet\.js\) did not load/, runs: true },
    { name: "a worklet sent as text/plain", prepare: answer("worklet.js", script(worklet, "text/plain")),
      line: /No sound: the sound worklet \(worklet\.js\) did not load/, runs: true },
    { name: "a worklet that throws", prepare: answer("worklet.js", script(throwing)),
      line: /The sound stopped: the sound worklet failed/, runs: true },
    { name: "no AudioWorklet",
      prepare: (page) => page.evaluateOnNewDocument(() => { delete window.AudioWorkletNode; }),
      line: /No sound: this browser has no AudioWorklet/, runs: true },
    { name: "no WebAssembly",
      prepare: (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; }),
      line: /This browser cannot run WebAssembly/ },
    { name: "the data package missing", prepare: answer("data.data", { status: 404, body: "" }),
      line: /The page failed: .*data\.data/ },
    { name: "the program's code missing", prepare: answer("triluxor.wasm", { status: 404, body: "" }),
      line: /A file of the site did not load: triluxor\.wasm \(404/ },
    { name: "the page opened from a file", at: `file://${SITE}/index.html`,
      line: /This page cannot run from a file.*make web-serve/ },
    { name: "a wish for less motion", prepare: (page) => page.emulateMediaFeatures(lessMotion),
      line: /This demo flashes colours/, runs: true },
  ];
  for (const c of cases) {
    const page = await openPage(browser, c.at || url, { pauseAt: 0 }, DESKTOP,
                                c.prepare || (async () => {}));
    let shown = false, runs = false;
    try {
      await lineShown(page, c.line);
      shown = true;
      if (c.runs) await waitFor(page, () => /press any key/.test(trilu.text.textContent));
      runs = true;
    } catch { /* reported below */ }
    check(shown && runs, `${c.name}: the page says so${c.runs ? ", and the demo comes" : ""}`);
    await page.close();
  }
}

// The page's main thread's working time per second, over `seconds`.
async function mainThreadShare(cdp, seconds) {
  const busy = async () =>
    (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const b0 = await busy(), t0 = performance.now();
  await sleep(seconds * 1000);
  return (await busy() - b0) / ((performance.now() - t0) / 1000);
}

// The page as people get it (no test hooks), from a compressing server over a slow link: a
// loading line until the title page. With nothing to play (the title page after a click, a
// hidden tab, after the end) it costs under 1 % of its main thread and suspends its sound.
async function pageAsPeopleGetIt(browser, url) {
  const page = await openPage(browser, "about:blank", null);
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 4e6 / 8 });
  await page.evaluateOnNewDocument(() => {
    window.statusSeen = [];
    document.addEventListener("DOMContentLoaded", () => {
      const line = document.getElementById("status-line");
      statusSeen.push(line.textContent);
      new MutationObserver(() => statusSeen.push(line.textContent))
        .observe(line, { childList: true, characterData: true, subtree: true });
    });
  });
  await page.goto(url);
  await waitFor(page, () => /press any key/.test(trilu.text.textContent));
  const seen = await page.evaluate(() => statusSeen);
  check(seen[0] === "Loading the demo…" && seen.some((t) => /^Loading the demo… [1-9]\d* kB$/.test(t)) &&
        /starts the demo/.test(seen.at(-1)),
        `a loading line with progress until the title page (${seen.length} lines)`);
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const idle = async (what) => {
    await sleep(1500);
    const share = await mainThreadShare(cdp, 3);
    const suspended = await page.evaluate(() => sound.context.state === "suspended");
    check(share < 0.01 && suspended,
          `${what}: ${(share * 100).toFixed(2)} % of the main thread, the sound suspended`);
  };
  await page.click("#status");
  await idle("the title page after a click");
  await page.click("#text");
  await waitFor(page, () => trilu.refreshes > 140);
  const running = await mainThreadShare(cdp, 2);
  console.log(`     running: ${(running * 100).toFixed(1)} % of the main thread`);
  const other = await browser.newPage();
  await other.bringToFront();
  check(await page.evaluate(() => document.visibilityState) === "hidden", "the tab is hidden");
  await idle("a hidden tab");
  await page.bringToFront();
  await other.close();
  const n = await page.evaluate(() => trilu.refreshes);
  await waitFor(page, (k) => trilu.refreshes > k + 70, n);
  await page.keyboard.press("Escape");
  await waitFor(page, () => trilu.exitCode !== null);
  await idle("after the end");
  await page.click("#again");
  await waitFor(page, () => trilu.exitCode === null && /press any key/.test(trilu.text.textContent));
  check(true, "the button runs it again");
  // The mute switch is kept for the next visit.
  await page.click("#mute");
  await page.reload();
  await waitFor(page, () => sound.gain !== null);
  check(await page.evaluate(() => sound.gain.gain.value === 0 &&
                                  document.getElementById("mute").ariaPressed === "true"),
        "muted, the page stays muted after a reload");
  await page.click("#mute");
  await page.close();
}

// The server compresses what the browser accepts compressed.
async function compressed(url) {
  const body = await new Promise((resolve, reject) => {
    http.get(`${url}triluxor.wasm`, { headers: { "Accept-Encoding": "gzip" } }, (r) => {
      const chunks = [];
      r.on("data", (c) => chunks.push(c));
      r.on("end", () => resolve({ encoding: r.headers["content-encoding"], bytes: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
  const file = fs.readFileSync(path.join(SITE, "triluxor.wasm"));
  check(body.encoding === "gzip" && zlib.gunzipSync(body.bytes).equals(file),
        `the server sends the program compressed (${body.bytes.length} of ${file.length} bytes)`);
}

// A bundle without a data file, or with a short one, reports as the native program does.
async function damagedData(browser) {
  const cases = [
    { name: "missing font", change: (d) => fs.rmSync(path.join(d, "triluxor.fnt")) },
    { name: "short font", change: (d) => fs.truncateSync(path.join(d, "triluxor.fnt"), 1000) },
    { name: "missing object file", change: (d) => fs.rmSync(path.join(d, "triluxor.3dd")) },
  ];
  for (const c of cases) {
    const dir = fs.mkdtempSync(path.join(WORK, "site-")), data = path.join(dir, "data");
    fs.cpSync(SITE, dir, { recursive: true });
    fs.cpSync(DATA, data, { recursive: true });
    c.change(data);
    execFileSync("bash", [path.join(here, "../../scripts/web-data.sh"), data, dir],
                 { stdio: "ignore" });
    const native = capture("trilumod", data, ["--frames", "10"]);
    const { server, url } = await startServer(dir);
    try {
      const page = await openPage(browser, url, { pauseAt: 0 });
      await waitFor(page, () => trilu.exitCode !== null);
      check(await page.evaluate(() => trilu.exitCode) === native.code && native.code !== 0 &&
            await pageText(page) === native.text &&
            (await lines(page)).includes(`The demo has ended with exit code ${native.code}.`),
          `${c.name}: the page reports as natively (${native.code}), and says the exit code`);
      await page.close();
    } finally {
      server.kill();
    }
  }
}

const { server, url } = await startServer(SITE);
let browser;
try {
  browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium", headless: true,
    args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
  });
  for (const build of ["trilumod", "triluxor"]) {
    await steeredSound(browser, url, build, await playThrough(browser, url, build));
  }
  await playThrough(browser, url, "trilumod", TOUCH);
  await attractShows(browser, url);
  await browserKeepsItsKeys(browser, url);
  await compressed(url);
  await pageAsPeopleGetIt(browser, url);
  await failuresShown(browser, url);
  await damagedData(browser);
} catch (e) {
  check(false, `no error: ${e.stack}`);
} finally {
  if (browser) await browser.close();
  server.kill();
}
process.exit(failures ? 1 : 0);
