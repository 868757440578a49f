// The web build's figures in headless Chromium: site size, start-up to the title page, the
// page's cost per frame (the program, the scanout and drawing it to the canvas, the sound's
// way out: trilumod run without waiting, the best of a few stretches) and the pacing on the
// browser's animation frames, over FRAMES refreshes in real time.
// Usage: node bench/web_figures.mjs SITE_DIR [FRAMES]   (make web-bench)
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");
const site = path.resolve(process.argv[2]);
const frames = Number(process.argv[3] || 2100);
const PERIOD_MS = 359200 / 25175;

const files = fs.readdirSync(site).filter((f) => fs.statSync(path.join(site, f)).isFile());
const bytes = files.reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);

const server = spawn("python3",
                     ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site],
                     { stdio: ["ignore", "pipe", "ignore"] });
const port = await new Promise((r) => server.stdout.on("data", (d) => {
  const m = /port (\d+)/.exec(d);
  if (m) r(m[1]);
}));
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"] });
// The page's own work per refresh: refreshes run back to back, each drawn to the canvas.
async function unpacedFrameMs(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.TRILUXOR_TEST = { pauseAt: 8000, unpaced: true };
  });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => trilu.titleShownMs !== null, { timeout: 60000 });
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => trilu.refreshes >= 8000, { timeout: 300000, polling: 200 });
  const t = await page.evaluate(() => trilu.refreshTimes);
  await page.close();
  let best = Infinity;
  for (let i = 1000; i + 1000 <= t.length; i += 1000)
    best = Math.min(best, (t[i + 999] - t[i]) / 999);
  return best;
}

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.evaluateOnNewDocument(() => { window.TRILUXOR_TEST = { pauseAt: 0 }; });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => trilu.titleShownMs !== null, { timeout: 60000 });
  const startup = await page.evaluate(() => trilu.titleShownMs);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => trilu.refreshes >= 70, { timeout: 60000 });
  const a = await page.evaluate(() => ({ n: trilu.refreshes, shown: trilu.presented }));
  await page.waitForFunction((k) => trilu.refreshes >= k, { timeout: frames * 50, polling: 100 },
                             frames);
  const b = await page.evaluate(() => ({
    n: trilu.refreshes, shown: trilu.presented, times: trilu.refreshTimes,
  }));
  // Lateness of each refresh after its instant on the schedule, counted from the earliest one
  // (the schedule's start is the program's); a drifting clock would move it from start to end.
  const t = b.times.slice(a.n);
  const raw = t.map((x, i) => x - (t[0] + i * PERIOD_MS));
  const least = Math.min(...raw);
  const late = raw.map((x) => x - least);
  const sorted = [...late].sort((p, q) => p - q);
  const q = (f) => sorted[Math.min(sorted.length - 1, Math.floor(f * sorted.length))];
  const median = (xs) => [...xs].sort((p, r) => p - r)[xs.length >> 1];
  const drift = (median(late.slice(-200)) - median(late.slice(0, 200))) / PERIOD_MS;
  const perFrame = await unpacedFrameMs(browser);
  console.log(`site: ${(bytes / 1024).toFixed(0)} KiB`);
  console.log(`start-up to the title page: ${startup.toFixed(0)} ms`);
  console.log(`the page's work per frame: ${(perFrame * 1000).toFixed(0)} µs ` +
              `(${(100 * perFrame / PERIOD_MS).toFixed(2)} % of the frame period)`);
  const shown = (100 * (b.shown - a.shown) / (b.n - a.n)).toFixed(1);
  console.log(`refreshes shown: ${shown} % of ${b.n - a.n}`);
  console.log(`refresh after its instant: median ${q(0.5).toFixed(2)} ms, ` +
              `99th percentile ${q(0.99).toFixed(2)} ms, ` +
              `worst ${sorted[sorted.length - 1].toFixed(2)} ms`);
  console.log(`drift over ${t.length} refreshes: ${drift.toFixed(3)} frames`);
} finally {
  await browser.close();
  server.kill();
}
