// The web page's cost as people meet it, in headless Chromium without test hooks: the site's
// size sent compressed and not, the time to the title page over a 1.6 Mbit/s link with
// either server, and the CPU time the page takes (its main thread, and the whole browser
// with its renderer, GPU and audio processes) on the title page after a click, while the
// demo runs, in a hidden tab and after the end.
// Usage: node bench/web_page_cost.mjs SITE_DIR   (make web-bench)
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");
const site = path.resolve(process.argv[2]);
const here = path.dirname(new URL(import.meta.url).pathname);
const SECONDS = 5;
const LINK = { offline: false, latency: 100, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function serve(args) {
  const server = spawn("python3", args, { stdio: ["ignore", "pipe", "ignore"] });
  return new Promise((resolve) => server.stdout.on("data", (d) => {
    const m = /port (\d+)/.exec(d);
    if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
  }));
}

// CPU seconds of the browser's processes, from /proc (the browser and all its descendants).
function browserCpu(root) {
  const stats = fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p)).flatMap((p) => {
    try {
      const f = fs.readFileSync(`/proc/${p}/stat`, "utf8").split(") ")[1].split(" ");
      return [{ pid: Number(p), ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) }];
    } catch { return []; }
  });
  const family = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const s of stats) if (family.has(s.ppid) && !family.has(s.pid)) { family.add(s.pid); grew = true; }
  }
  return stats.filter((s) => family.has(s.pid)).reduce((n, s) => n + s.ticks, 0) / 100;
}

async function cost(browser, cdp) {
  const busy = async () =>
    (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const [b0, c0, t0] = [await busy(), browserCpu(browser.process().pid), performance.now()];
  await sleep(SECONDS * 1000);
  const t = (performance.now() - t0) / 1000;
  const share = (x) => `${(100 * x / t).toFixed(2)} %`;
  return `main thread ${share(await busy() - b0)}, whole browser ${share(browserCpu(browser.process().pid) - c0)}`;
}

async function timeToTitle(browser, url) {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  await cdp.send("Network.emulateNetworkConditions", LINK);
  await page.goto(url);
  await page.waitForFunction(() => trilu.titleShownMs !== null, { timeout: 120000 });
  const ms = await page.evaluate(() => trilu.titleShownMs);
  await page.close();
  return `${(ms / 1000).toFixed(1)} s`;
}

const files = fs.readdirSync(site).filter((f) => fs.statSync(path.join(site, f)).isFile());
const plain = files.reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);
const packed = files.reduce((n, f) =>
  n + zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length, 0);
console.log(`site: ${(plain / 1024).toFixed(0)} KiB, ${(packed / 1024).toFixed(0)} KiB compressed`);

const compressed = await serve([path.join(here, "../scripts/web-serve.py"), site, "0"]);
const uncompressed = await serve(["-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                  "--directory", site]);
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"] });
try {
  console.log(`to the title page at 1.6 Mbit/s: ${await timeToTitle(browser, compressed.url)} ` +
              `compressed, ${await timeToTitle(browser, uncompressed.url)} not`);
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  await page.goto(compressed.url);
  await page.waitForFunction(() => /press any key/.test(trilu.text.textContent), { timeout: 60000 });
  await page.click("#status");
  await sleep(1500);
  console.log(`the title page after a click: ${await cost(browser, cdp)}`);
  await page.click("#text");
  await page.waitForFunction(() => trilu.refreshes > 140, { timeout: 60000 });
  console.log(`the demo running: ${await cost(browser, cdp)}`);
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(1500);
  console.log(`a hidden tab: ${await cost(browser, cdp)}`);
  await page.bringToFront();
  await other.close();
  await sleep(1000);
  await page.keyboard.press("Escape");
  await sleep(1500);
  console.log(`after the end: ${await cost(browser, cdp)}`);
} finally {
  await browser.close();
  compressed.server.kill();
  uncompressed.server.kill();
}
