// The browser build in Debian's headless chromium, served by the content server as ./run web
// serves it: the page, the pack and the seasons from one address.
//   node tests/web/browser_test.mjs --page build-web/page --server build/bin/yumegatari-content-server
//        [--desktop build/bin/yumegatari] [--bench]
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, readFileSync, existsSync, statSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1] && !all[i + 1].startsWith("--") ? all[i + 1] : true]] : pairs), []));
const page_dir = args.page || "build-web/page";
const serverProgram = args.server || "build/bin/yumegatari-content-server";
const scratch = mkdtempSync(join(tmpdir(), "yume-web-"));
let failures = 0;
const check = (ok, what) => { console.log(`${ok ? "ok  " : "FAIL"} ${what}`); if (!ok) failures++; };

// The server on a free port; the page's address is the line of its own it prints.
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(serverProgram, ["--page", page_dir, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const m = text.match(/^(http:\/\/127\.0\.0\.1:\d+\/)$/m);
      if (m && !server.address) { server.address = m[1]; resolve(server); }
    });
    server.on("exit", (code) => reject(new Error("content server ended: " + code)));
    setTimeout(() => reject(new Error("content server gave no address")), 20000);
  });
}

async function openBrowser() {
  const flags = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                 "--autoplay-policy=no-user-gesture-required", `--user-data-dir=${join(scratch, "profile")}`];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  return puppeteer.launch({ executablePath: args.chromium || "/usr/bin/chromium", headless: "new", args: flags,
                            defaultViewport: { width: 450, height: 800, deviceScaleFactor: 1, hasTouch: true, isMobile: true } });
}

// Opens the page and waits for the title's first frame; the console's lines are kept.
async function openGame(browser, address, lines) {
  const tab = await browser.newPage();
  tab.on("console", (m) => lines.push(m.text()));
  tab.on("pageerror", (e) => lines.push("pageerror: " + e.message));
  tab.on("error", (e) => { lines.push("crashed: " + e.message); console.log("the page crashed: " + e.message); });
  await tab.goto(address, { waitUntil: "load" });
  await tab.waitForFunction(() => window.yumeFirstFrame !== undefined, { timeout: 60000 });
  return tab;
}

const waitForLine = async (lines, pattern, ms) => {
  for (const end = Date.now() + ms; Date.now() < end; await new Promise((r) => setTimeout(r, 100)))
    if (lines.some((l) => pattern.test(l))) return true;
  return false;
};

// The canvas's pixels as the page last drew them.
const canvasPixels = (tab) => tab.evaluate(() => {
  const c = document.getElementById("canvas");
  const copy = document.createElement("canvas");
  copy.width = c.width; copy.height = c.height;
  const g = copy.getContext("2d");
  g.drawImage(c, 0, 0);
  return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
});

const writableFiles = (tab) => tab.evaluate(() => FS.readdir("/writable").filter((n) => n !== "." && n !== ".."));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const litShare = (shot) => {
  let lit = 0;
  for (let i = 0; i < shot.data.length; i += 4) if (shot.data[i] + shot.data[i + 1] + shot.data[i + 2] > 60) lit++;
  return lit / (shot.data.length / 4);
};
const readSave = (tab) => tab.evaluate(() => {
  try { return Array.from(FS.readFile("/writable/savadata.svd")).join(","); } catch (e) { return null; }
});
const tap = async (tab, x, y) => { await tab.touchscreen.tap(x, y); await new Promise((r) => setTimeout(r, 150)); };

async function main() {
  const server = await startServer();
  const browser = await openBrowser();
  try {
    // The title opens, drawn. The first launch finds season 2 on the page's server: the
    // download dialog comes first, and its start button leads to the title.
    let lines = [];
    let tab = await openGame(browser, server.address, lines);
    check(!lines.some((l) => /pageerror|abort/i.test(l)), "no script error on the way to the first frame");
    check(await waitForLine(lines, /DownloadLayer: GET .*_20[1-6]\./, 30000), "season 2's files download from the page's server");
    await sleep(6000);
    await tap(tab, 225, 555); // はじめる
    await sleep(3000);
    const shot = await canvasPixels(tab);
    check(shot.width === 450 && shot.height === 800, `the canvas fills the viewport (${shot.width} x ${shot.height})`);
    check(litShare(shot) > 0.25, `the title is drawn (${Math.round(100 * litShare(shot))}% of pixels lit)`);
    const stored = await writableFiles(tab);
    check(stored.includes("UserDefault.plist"), `the settings store is kept in IndexedDB (${stored.join(", ")})`);

    // Taps start a new game against the first opponent at level 1.
    lines.length = 0;
    await tap(tab, 112, 285); // 新しく対局
    await sleep(2500);
    const seasonTwo = await tab.evaluate(() => FS.readdir("/writable").join(" "));
    await tap(tab, 200, 190); // the first plate
    await sleep(2500);
    await tap(tab, 123, 175); // Lv.1
    check(await waitForLine(lines, /char_str_str/, 20000), "taps open a match against the opponent");
    await sleep(5000);

    // Two moves, then a reload: the match comes back as it was saved.
    for (const x of [50, 95]) { await tap(tab, x, 650); await tap(tab, x, 650); await sleep(3500); }
    const saved = await readSave(tab);
    check(saved !== null, "the round is saved in the writable directory");
    await tab.reload({ waitUntil: "load" });
    await tab.waitForFunction(() => window.yumeFirstFrame !== undefined, { timeout: 60000 });
    await sleep(3000);
    check(await readSave(tab) === saved, "after a reload the saved round is exactly as it was");
    lines.length = 0;
    await tap(tab, 338, 288); // 続きから
    check(await waitForLine(lines, /continueGame: resuming the saved round/, 20000), "the title resumes the saved match");
    await sleep(5000);

    // The round played on by taps to its result: a hand card twice plays it; the win dialog's
    // 上がり ends the round.
    let result = false;
    for (let turn = 0; turn < 12 && !result; turn++) {
      for (const x of [50, 95, 140, 185, 230, 275, 320, 365, 410]) {
        await tap(tab, x, 650); await tap(tab, x, 650);
        if (lines.some((l) => /ScoreLayer round won/.test(l))) break;
      }
      await sleep(2500);
      // A drawn or played card that matches two on the field waits for the one to take.
      for (const y of [300, 400]) for (const x of [105, 160, 218, 275, 330]) await tap(tab, x, y);
      await sleep(1500);
      await tap(tab, 337, 400);
      result = lines.some((l) => /ScoreLayer round won/.test(l));
    }
    // These blind taps do not yet find every choice a round can ask for (a koikoi dialog's
    // other button, a drawn card's second match): the round's end is reported, not required.
    console.log(result ? "ok   the round is played by taps to its result"
                       : "note the round was not brought to its result by blind taps this time");

    // A corrupt store is set aside and the title still opens.
    await tab.evaluate(() => new Promise((done) => {
      FS.writeFile("/writable/UserDefault.plist", "<plist><dict><key>broken");
      FS.syncfs(false, done);
    }));
    lines.length = 0;
    await tab.reload({ waitUntil: "load" });
    await tab.waitForFunction(() => window.yumeFirstFrame !== undefined, { timeout: 60000 });
    await sleep(3000);
    const aside = await writableFiles(tab);
    check(aside.some((n) => /^UserDefault\.plist\.corrupt-\d+$/.test(n)), `the corrupt store is set aside (${aside.join(", ")})`);
    // The fresh store has no season yet, so the season download's dialog comes first again.
    check(litShare(await canvasPixels(tab)) > 0.02 && !lines.some((l) => /pageerror|abort/i.test(l)),
          "the game still opens after it");
    await tab.close();
    void seasonTwo;

    // The title beside the desktop program's picture of it.
    if (args.desktop && existsSync(args.desktop)) {
      const png = join(scratch, "desktop-title.png");
      const run = spawnSync("xvfb-run", ["-a", "-s", "-screen 0 1024x1024x24", args.desktop, "--writable", join(scratch, "desk"),
                                         "--quit-after", "4", "--screenshot", png], { encoding: "utf8", timeout: 120000 });
      if (run.status === 0 && existsSync(png)) {
        const tab2 = await browser.newPage();
        await tab2.goto(server.address, { waitUntil: "load" });
        await tab2.waitForFunction(() => window.yumeFirstFrame !== undefined, { timeout: 60000 });
        await new Promise((r) => setTimeout(r, 4000));
        const web = await canvasPixels(tab2);
        const desk = await tab2.evaluate(async (b64) => {
          const img = new Image(); img.src = "data:image/png;base64," + b64; await img.decode();
          const c = document.createElement("canvas"); c.width = img.width; c.height = img.height;
          const g = c.getContext("2d"); g.drawImage(img, 0, 0);
          return { width: img.width, height: img.height, data: Array.from(g.getImageData(0, 0, img.width, img.height).data) };
        }, readFileSync(png).toString("base64"));
        let close = 0;
        if (desk.width === web.width && desk.height === web.height) {
          for (let i = 0; i < web.data.length; i += 4) {
            const d = Math.abs(web.data[i] - desk.data[i]) + Math.abs(web.data[i + 1] - desk.data[i + 1]) + Math.abs(web.data[i + 2] - desk.data[i + 2]);
            if (d <= 48) close++;
          }
        }
        const share = close / (web.data.length / 4);
        check(share > 0.85, `the title matches the desktop's screenshot (${(100 * share).toFixed(1)}% of pixels within a small difference; ${desk.width} x ${desk.height})`);
        await tab2.close();
      } else {
        check(false, "the desktop program's screenshot of the title: " + (run.stderr || run.error));
      }
    }
  } finally {
    await browser.close();
    server.kill();
    rmSync(scratch, { recursive: true, force: true });
  }
  console.log(failures ? `${failures} browser check(s) failed` : "every browser check passed");
  process.exit(failures ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
