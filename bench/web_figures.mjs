// The web build's figures in headless Chromium: site size, start-up to the title page, the
// cost per frame on the page's main thread (from the DevTools CPU profiler: the page's
// scripts and WebAssembly, and the browser's own work there) and the pacing on the browser's
// animation frames, over FRAMES refreshes of trilumod in real time.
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

const bytes = ["triluxor.wasm", "triluxor.js", "data.data", "data.js", "host.js", "worklet.js",
               "index.html", "page.css"].reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);

const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site],
                     { stdio: ["ignore", "pipe", "ignore"] });
const port = await new Promise((r) => server.stdout.on("data", (d) => { const m = /port (\d+)/.exec(d); if (m) r(m[1]); }));
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"] });
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.evaluateOnNewDocument(() => { window.TRILUXOR_TEST = { pauseAt: 0 }; });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => trilu.titleShownMs !== null, { timeout: 60000 });
  const startup = await page.evaluate(() => trilu.titleShownMs);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => trilu.refreshes >= 70, { timeout: 60000 });
  const cdp = await page.createCDPSession();
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  await cdp.send("Profiler.start");
  const a = await page.evaluate(() => ({ n: trilu.refreshes, shown: trilu.presented }));
  await page.waitForFunction((k) => trilu.refreshes >= k, { timeout: frames * 50, polling: 100 }, frames);
  const b = await page.evaluate(() => ({ n: trilu.refreshes, shown: trilu.presented, times: trilu.refreshTimes }));
  const { profile } = await cdp.send("Profiler.stop");
  const ms = { page: 0, browser: 0 };
  const nodes = new Map(profile.nodes.map((n) => [n.id, n.callFrame.functionName]));
  profile.samples.forEach((id, i) => {
    const name = nodes.get(id), dt = (profile.timeDeltas[i] || 0) / 1000;
    if (name === "(program)" || name === "(garbage collector)") ms.browser += dt;
    else if (name !== "(idle)") ms.page += dt;
  });
  const cost = (key) => { const f = ms[key] / (b.n - a.n); return `${(f * 1000).toFixed(0)} µs (${(100 * f / PERIOD_MS).toFixed(2)} %)`; };
  const t = b.times.slice(a.n);   // after the first second, schedule from there
  const late = t.map((x, i) => x - (t[0] + i * PERIOD_MS)).sort((p, q) => p - q);
  const q = (f) => late[Math.min(late.length - 1, Math.floor(f * late.length))];
  console.log(`site: ${(bytes / 1024).toFixed(0)} KiB`);
  console.log(`start-up to the title page: ${startup.toFixed(0)} ms`);
  console.log(`per frame on the main thread (share of the frame period): the page's scripts and ` +
              `WebAssembly ${cost("page")}, the browser's own work ${cost("browser")}`);
  console.log(`refreshes shown: ${(100 * (b.shown - a.shown) / (b.n - a.n)).toFixed(1)} % of ${b.n - a.n}`);
  console.log(`refresh behind its due time: median ${q(0.5).toFixed(2)} ms, 99th percentile ${q(0.99).toFixed(2)} ms, worst ${late[late.length - 1].toFixed(2)} ms`);
  console.log(`drift over ${t.length} refreshes: ${((t[t.length - 1] - t[0]) / PERIOD_MS - (t.length - 1)).toFixed(3)} frames`);
} finally {
  await browser.close();
  server.kill();
}
