// What the browser tests share: a static server for build/web/, Debian's Chromium driven through
// puppeteer-core (headless, WebGL 2 through SwiftShader), and the game's page driven like a player:
// controls found by their path in the UI dump, pressed with CDP touch events at their rectangles.
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "..", "..");
export const buildDir = process.env.FD_WEB_DIR || path.join(root, "build", "web");
export const outputDir = path.join(here, "output");
// A 9:16 viewport: the page's canvas is the game's column, one reference pixel per 0.375 CSS px.
export const viewport = {width: 405, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true};

const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".json": "application/json", ".jsonl": "text/plain"};

// Serves `dir` (and `extra` files by URL path) on 127.0.0.1 at a free port.
export function serve(dir, extra = {}) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let file = extra[url.pathname];
    if (!file) {
      const rel = path.normalize(decodeURIComponent(url.pathname)).replace(/^([/\\])+/, "");
      file = path.join(dir, rel || "index.html");
      if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
      if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
    }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Content-Length": body.length, "Cache-Control": "no-cache"});
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    resolve({url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r))});
  }));
}

export function chromiumPath() {
  if (process.env.FD_CHROMIUM) return process.env.FD_CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium"], {encoding: "utf8"}).trim();
}

// A browser with a profile of its own (its IndexedDB is the player's device).
export async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "fabricdash-chromium-"));
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-default-apps",
    "--disable-domain-reliability", "--disable-client-side-phishing-detection", "--no-first-run",
    "--metrics-recording-only", "--no-default-browser-check", "--disable-features=Translate,MediaRouter,OptimizationHints",
    "--autoplay-policy=user-gesture-required", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  args.push(...extraArgs);
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
    defaultViewport: viewport, protocolTimeout: 600000});
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); fs.rmSync(profile, {recursive: true, force: true}); };
  return browser;
}

// A page of the game whose console errors (and uncaught exceptions) are kept in page.errors.
export async function openGame(browser, base, query = "", {context} = {}) {
  const page = await (context || browser).newPage();
  page.errors = [];
  page.lines = [];
  page.on("console", (m) => {
    page.lines.push(m.type() + ": " + m.text());
    if (m.type() === "error") page.errors.push(m.text());
  });
  page.on("pageerror", (e) => page.errors.push("uncaught: " + e.message));
  await page.goto(base + (query ? "?" + query : ""), {waitUntil: "load"});
  return page;
}

export async function waitRunning(page, timeout = 120000) {
  await page.waitForFunction(() => window.fabricdash && fabricdash.state.phase === "running" && fabricdash.state.firstFrameMs > 0,
    {timeout, polling: 100});
}

export async function ui(page) {
  const lines = await page.evaluate(() => fabricdash.dumpUi());
  return lines.map((l) => JSON.parse(l));
}

export async function find(page, p) {
  return (await ui(page)).find((e) => e.path === p) || null;
}

// Waits until the element at `p` is in the UI (and, with tappable, takes a press); answers it.
export async function waitFor(page, p, {timeout = 60000, tappable = false} = {}) {
  const until = Date.now() + timeout;
  for (;;) {
    const e = await find(page, p);
    if (e && (!tappable || (e.raycast && e.interactable))) return e;
    if (Date.now() > until) throw new Error(`${p} did not appear within ${timeout} ms`);
    await sleep(100);
  }
}

export function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

// A point of the 1080x1920 reference screen (origin bottom left) in the page's CSS pixels.
export function toPage(x, y) {
  return {x: (x * viewport.width) / 1080, y: viewport.height - (y * viewport.height) / 1920};
}

export function centre(e) { return {x: e.rect[0] + e.rect[2] / 2, y: e.rect[1] + e.rect[3] / 2}; }

// A finger down and up at the element's centre, a few frames apart, as a person taps.
export async function tap(page, e) {
  const c = centre(e), p = toPage(c.x, c.y);
  await page.touchscreen.touchStart(p.x, p.y);
  await sleep(80);
  await page.touchscreen.touchEnd();
  await sleep(120);
}

// A finger drag in reference pixels, in whole CSS pixel steps at a steady pace.
export async function drag(page, from, to, {steps = 20, stepMs = 16, hold = true} = {}) {
  const a = toPage(from.x, from.y), b = toPage(to.x, to.y);
  await page.touchscreen.touchStart(Math.round(a.x), Math.round(a.y));
  for (let i = 1; i <= steps; i++) {
    await sleep(stepMs);
    await page.touchscreen.touchMove(Math.round(a.x + ((b.x - a.x) * i) / steps), Math.round(a.y + ((b.y - a.y) * i) / steps));
  }
  if (!hold) await page.touchscreen.touchEnd();
}

export async function screenshot(page, name) {
  fs.mkdirSync(outputDir, {recursive: true});
  const file = path.join(outputDir, name);
  await page.screenshot({path: file});
  return file;
}

export async function readSave(page) {
  await page.evaluate(() => fabricdash.synced());
  return page.evaluate(() => fabricdash.readData("save.json"));
}

// The first start's consent question (it comes once the location lookup answers), answered yes.
export async function answerConsent(page, timeout = 30000) {
  await waitFor(page, "Popups/consent/Box/BtnYes", {tappable: true, timeout});
  // Pressed once it has come to rest, as a person presses it; a press during its entrance may land
  // beside the button, and a person would press again.
  for (let attempt = 0; attempt < 3; attempt++) {
    await sleep(1000);
    const yes = await find(page, "Popups/consent/Box/BtnYes");
    if (!yes) return;
    await tap(page, yes);
    await sleep(1000);
    if (!(await find(page, "Popups/consent/Box/BtnYes"))) return;
  }
  throw new Error("the consent question stayed open after YES");
}

// The consent location service on 127.0.0.1: answers whether the player is in the EEA (`inEea`),
// allows the game's page (another origin) to read it, and counts the lookups.
export function consentServer(inEea = false) {
  const seen = [];
  const server = http.createServer((req, res) => {
    seen.push(req.url);
    if (req.method === "OPTIONS") {
      res.writeHead(204, {"Access-Control-Allow-Origin": "*", "Access-Control-Allow-Headers": "*"}).end();
      return;
    }
    if (!req.url.startsWith("/getconfig/pubvendors")) { res.writeHead(404, {"Access-Control-Allow-Origin": "*"}).end(); return; }
    res.writeHead(200, {"Content-Type": "application/json", "Access-Control-Allow-Origin": "*"});
    res.end(JSON.stringify({is_request_in_eea_or_unknown: inEea}));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    resolve({host: `http://127.0.0.1:${server.address().port}`, seen, close: () => new Promise((r) => server.close(r))});
  }));
}

// The console errors of a session, less the one the game logs at error level by design: the ad
// adapters have no ad network set up, which they say as an error on every platform.
export function consoleErrors(page) {
  return page.errors.filter((e) => !/^\[(AdMob|MoPubNetworkHandler)\] \w+ has not been setup in Mobile Ads Settings$/.test(e));
}

// Presses the control at `p` once it takes input and has come to rest (popups slide and scale in).
export async function press(page, p, timeout = 30000) {
  await waitFor(page, p, {tappable: true, timeout});
  await sleep(1000);
  await tap(page, await waitFor(page, p, {tappable: true, timeout}));
}
