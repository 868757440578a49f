// The web build as a user meets it: headless Chromium, driven over its DevTools protocol,
// loads the site from a local server that this test starts and ends. Expected values come
// from the native capture tool (records, sound, text) and Python's cp437 codec (text).
// Usage: node browser_test.mjs SITE_DIR CAPTURE_TOOL DATA_DIR WORK_DIR
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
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

// python3 -m http.server on a port of its choosing, read from its first line.
function startServer(dir) {
  const server = spawn("python3",
                       ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir],
                       { stdio: ["ignore", "pipe", "ignore"] });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("server did not start")), WAIT_MS);
    server.stdout.on("data", (d) => {
      const m = /port (\d+)/.exec(d.toString());
      if (m) { clearTimeout(timer); resolve({ server, url: `http://127.0.0.1:${m[1]}/` }); }
    });
  });
}

async function openPage(browser, url, pauseAt) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.evaluateOnNewDocument((p) => { window.TRILUXOR_TEST = { pauseAt: p }; }, pauseAt);
  page.on("pageerror", (e) => check(false, `no page error: ${e.message}`));
  await page.goto(url);
  return page;
}

const pageText = (page) => page.$eval("#text", (e) => e.textContent);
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

// The picture stays 4:3 whatever the window's shape; a click and Alt+Enter toggle full screen.
async function screenKeepsItsShape(page) {
  for (const [width, height] of [[1000, 420], [500, 900], [800, 600]]) {
    await page.setViewport({ width, height });
    await waitFor(page, () => trilu.canvas.clientWidth <= trilu.stage.clientWidth &&
                              trilu.canvas.clientHeight <= trilu.stage.clientHeight);
    const [w, h] = await page.$eval("#screen", (c) => [c.clientWidth, c.clientHeight]);
    check(Math.abs(w * 3 - h * 4) <= 4 && w <= width && h <= height,
          `the picture is 4:3 in ${width}x${height} (${w}x${h})`);
  }
  const fullscreen = () => page.evaluate(() => document.fullscreenElement === trilu.stage);
  await page.click("#stage");
  await waitFor(page, () => document.fullscreenElement !== null);
  check(await fullscreen(), "a click makes it full screen");
  await page.keyboard.down("Alt");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Alt");
  await waitFor(page, () => document.fullscreenElement === null);
  check(!(await fullscreen()), "Alt+Enter leaves full screen");
}

// Enter at the title page, Space at refresh 100, F at 250, Esc at 400: records on the way
// equal the capture's, and so does the first sound.
async function playThrough(browser, url, build) {
  const native = capture(build, DATA, ["--frames", "400", "--keys", "100:space 250:f"]);
  const keyless = capture(build, DATA, ["--frames", "400"]);
  check(!recordsEqual(native.dump, keyless.dump, 250) &&
        !recordsEqual(native.dump, keyless.dump, 400),
        `${build}: Space and F change the picture natively`);
  const page = await openPage(browser, `${url}?build=${build}`, 100);
  await waitFor(page, () => trilu.text.textContent.length > 0);
  check(await pageText(page) === native.text, `${build}: title page text is the native one`);
  check(await page.evaluate(() => trilu.audioRate()) === 48000, `${build}: sound at 48,000 Hz`);
  await page.keyboard.press("Enter");
  await holdAt(page, 100);
  check(await page.$eval("#screen", (c) => !c.hidden), `${build}: Enter starts the demo`);
  check(await page.evaluate(() => trilu.output !== null && trilu.audio.state === "running"),
        `${build}: the sound output plays`);
  check(await recordMatches(page, native.dump, 100), `${build}: refresh 100 equals the capture's`);
  if (build === "trilumod") await screenKeepsItsShape(page);
  await page.keyboard.press("Space");
  await holdAt(page, 250);
  check(await recordMatches(page, native.dump, 250),
        `${build}: refresh 250 after Space equals the capture's`);
  await page.keyboard.press("f");
  await holdAt(page, 400);
  check(await recordMatches(page, native.dump, 400),
        `${build}: refresh 400 after F equals the capture's`);
  if (build === "trilumod") await page.screenshot({ path: path.join(WORK, "web.png") });
  const n = 48000 * SOUND_SECONDS;
  const sound = await page.evaluate((k) => Array.from(trilu.soundSoFar().subarray(0, k)), n);
  const want = wavSamples(native.wav, n);
  check(sound.length === n && sound.every((v, i) => v === want[i]),
        `${build}: the first ${SOUND_SECONDS} s of sound equal the capture's`);
  await page.keyboard.press("Escape");
  await page.evaluate(() => { TRILUXOR_TEST.pauseAt = 0; trilu.release(); });
  await waitFor(page, () => trilu.exitCode !== null);
  check(await page.evaluate(() => trilu.exitCode) === 0, `${build}: Esc ends with exit code 0`);
  check(await page.$eval("#screen", (c) => c.hidden) && await pageText(page) === native.text,
        `${build}: the text page is back as natively`);
  await page.close();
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
      const page = await openPage(browser, url, 0);
      await waitFor(page, () => trilu.exitCode !== null);
      check(await page.evaluate(() => trilu.exitCode) === native.code && native.code !== 0 &&
            await pageText(page) === native.text,
          `${c.name}: the page reports as natively (${native.code})`);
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
  for (const build of ["trilumod", "triluxor"]) await playThrough(browser, url, build);
  await damagedData(browser);
} catch (e) {
  check(false, `no error: ${e.stack}`);
} finally {
  if (browser) await browser.close();
  server.kill();
}
process.exit(failures ? 1 : 0);
