// The browser build's figures beside the desktop program's (./run bench web):
// bytes of the first load and of the WebAssembly, navigation to the title's first frame on
// loopback, frame intervals over a match's deal and a round, and the WebAssembly heap's peak.
//   node tests/web/browser_bench.mjs --page build-web/page --server build/bin/yumegatari-content-server
//        [--desktop build/bin/yumegatari]
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, statSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const args = {};
process.argv.slice(2).forEach((a, i, all) => { if (a.startsWith("--")) args[a.slice(2)] = all[i + 1] && !all[i + 1].startsWith("--") ? all[i + 1] : true; });
const pageDir = args.page || "build-web/page";
const scratch = mkdtempSync(join(tmpdir(), "yume-bench-"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = await new Promise((resolve, reject) => {
  const s = spawn(args.server || "build/bin/yumegatari-content-server", ["--page", pageDir, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  let text = "";
  s.stdout.on("data", (c) => { text += c; const m = text.match(/^(http:\/\/127\.0\.0\.1:\d+\/)$/m); if (m && !s.address) { s.address = m[1]; resolve(s); } });
  s.on("exit", (code) => reject(new Error("content server ended: " + code)));
});
const flags = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", `--user-data-dir=${join(scratch, "profile")}`];
if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: "new", args: flags,
  defaultViewport: { width: 450, height: 800, deviceScaleFactor: 1, hasTouch: true, isMobile: true } });
const percentile = (values, p) => { const v = [...values].sort((a, b) => a - b); return v.length ? v[Math.min(v.length - 1, Math.floor(p * v.length))] : NaN; };

try {
  const tab = await browser.newPage();
  const cdp = await tab.target().createCDPSession();
  await cdp.send("Network.enable");
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  // Frame intervals and the heap, sampled by the page itself.
  await tab.evaluateOnNewDocument(() => {
    window.yumeIntervals = []; window.yumeHeapPeak = 0; window.yumeRecording = false;
    let last = 0;
    const tick = (t) => {
      if (window.yumeRecording && last) window.yumeIntervals.push(t - last);
      last = t;
      if (window.Module && Module.HEAP8) window.yumeHeapPeak = Math.max(window.yumeHeapPeak, Module.HEAP8.buffer.byteLength);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await tab.goto(server.address, { waitUntil: "load" });
  await tab.waitForFunction(() => window.yumeFirstFrame !== undefined, { timeout: 60000 });
  const firstFrame = await tab.evaluate(() => window.yumeFirstFrame);
  const firstLoadBytes = bytes;
  await sleep(8000);
  const tap = async (x, y) => { await tab.touchscreen.tap(x, y); await sleep(150); };
  await tap(225, 555); // the season download's start button
  await sleep(2500);
  await tap(112, 285); await sleep(2500);
  await tap(200, 190); await sleep(2500);
  await tab.evaluate(() => { window.yumeRecording = true; });
  await tap(123, 175); // the match: its deal
  await sleep(7000);
  for (let turn = 0; turn < 8; turn++) {
    for (const x of [50, 140, 230, 320, 410]) { await tap(x, 650); await tap(x, 650); }
    await sleep(2000);
    for (const y of [300, 400]) for (const x of [105, 218, 330]) await tap(x, y);
    await tap(337, 400);
  }
  const { intervals, heapPeak } = await tab.evaluate(() => ({ intervals: window.yumeIntervals, heapPeak: window.yumeHeapPeak }));
  const wasm = statSync(join(pageDir, "yumegatari.wasm")).size;
  const mb = (n) => (n / 1048576).toFixed(1);
  console.log("browser (headless chromium, software WebGL, loopback):");
  console.log(`  first load transferred   ${mb(firstLoadBytes)} MB   (goal <= 20 MB)`);
  console.log(`  WebAssembly              ${mb(wasm)} MB   (goal <= 8 MB)`);
  console.log(`  navigation to title's first frame  ${firstFrame.toFixed(0)} ms   (goal <= 1500 ms)`);
  console.log(`  frame intervals over the deal and a round: p50 ${percentile(intervals, 0.5).toFixed(1)} ms, p95 ${percentile(intervals, 0.95).toFixed(1)} ms over ${intervals.length} frames   (goal p95 <= 20 ms)`);
  console.log(`  WebAssembly heap peak    ${mb(heapPeak)} MB   (goal <= 128 MB)`);
  if (args.desktop && existsSync(args.desktop)) {
    const run = spawnSync("xvfb-run", ["-a", "-s", "-screen 0 1024x1024x24", args.desktop, "--writable", join(scratch, "desk"),
                                       "--report-startup", "--quit-after", "3"], { encoding: "utf8", timeout: 120000 });
    const figure = (name) => (run.stdout.match(new RegExp(`^${name}=(\\S+)$`, "m")) || [])[1] || "?";
    console.log("desktop (the same pack, xvfb):");
    console.log(`  launch to title's first frame  ${figure("first_frame_ms")} ms; peak resident memory ${figure("peak_rss_mb")} MB`);
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(scratch, { recursive: true, force: true });
}
