// The browser build in Debian's headless Chromium, each test in a page served over HTTP.
import assert from "node:assert/strict";
import {after, before, describe, test} from "node:test";
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {answerConsent, buildDir, consoleErrors, consentServer, drag, find, launch, openGame, press, readSave, screenshot, serve, sleep, tap, toPage, ui, waitFor,
  waitRunning} from "./harness.js";

const HOME = "Menus/Screens/main/TapArea";
const LEVEL_END = "HUD/BtnNextLevel";
let site, consent, START;
before(async () => {
  // Every page asks this machine's consent service, not the public one (no network here).
  consent = await consentServer(true);
  START = "seed=7&utc=2026-12-23T10:00:00Z&consent-host=" + encodeURIComponent(consent.host);
  assert.ok(fs.existsSync(path.join(buildDir, "fabricdash.wasm")), `no browser build in ${buildDir} (./dev web)`);
  site = await serve(buildDir, {"/fixtures/level1.jsonl": path.join(path.dirname(new URL(import.meta.url).pathname), "fixtures", "level1.jsonl")});
});
after(async () => { await site?.close(); await consent?.close(); });

describe("a first session by touch", () => {
  let browser, page;
  before(async () => { browser = await launch(); });
  after(async () => browser && browser.close());

  test("the splash, then the home screen", async () => {
    page = await openGame(browser, site.url, START);
    await waitRunning(page);
    const first = (await ui(page)).map((e) => e.path);
    assert.ok(first.some((p) => p.startsWith("SplashCanvas")), "the splash comes first: " + first.slice(0, 5).join(", "));
    await answerConsent(page, 60000);
    await waitFor(page, HOME, {tappable: true, timeout: 60000});
    await sleep(1500);  // the home screen's entrance
    await screenshot(page, "home.png");
  });

  test("touch drags start the level and steer the runner both ways", async () => {
    const area = await waitFor(page, HOME, {tappable: true});
    const mid = {x: 540, y: 700};
    // A press and a drag up the screen starts the run; the finger stays down to steer.
    await drag(page, mid, {x: 540, y: 760}, {steps: 6});
    await page.waitForFunction(() => fabricdash.runner() !== null, {timeout: 30000});
    await sleep(1200);
    const before = await page.evaluate(() => fabricdash.runner());
    await drag(page, {x: 540, y: 760}, {x: 840, y: 760}, {steps: 30, stepMs: 20});
    await sleep(400);
    const right = await page.evaluate(() => fabricdash.runner());
    // Back the other way with the same finger, at the same steady pace.
    for (let i = 1; i <= 40; i++) {
      await sleep(20);
      const p = toPage(840 - (540 * i) / 40, 760);
      await page.touchscreen.touchMove(Math.round(p.x), Math.round(p.y));
    }
    await sleep(400);
    const left = await page.evaluate(() => fabricdash.runner());
    await page.touchscreen.touchEnd();
    assert.ok(area, "the home screen took the first touch");
    assert.ok(right.z > before.z, `the run goes on: z ${before.z} -> ${right.z}`);
    assert.notEqual(Math.sign(right.x - before.x), 0, `a drag to the right moves the runner: ${before.x} -> ${right.x}`);
    assert.equal(Math.sign(left.x - right.x), -Math.sign(right.x - before.x),
      `a drag to the left moves it back: ${before.x} -> ${right.x} -> ${left.x}`);
    await screenshot(page, "level.png");
  });

  test("the session logged no console error", async () => {
    assert.deepEqual(consoleErrors(page), []);
  });
});

describe("the bot plays a level; the progress survives a reload", () => {
  let browser, page, saved;
  before(async () => { browser = await launch(); });
  after(async () => browser && browser.close());

  test("?autoplay=1 plays the first level to the level-end panel", async () => {
    // The bot plays as headless on the desktop: no consent question without a consent host.
    page = await openGame(browser, site.url, "seed=7&utc=2026-12-23T10:00:00Z&autoplay=1");
    await waitRunning(page);
    await page.waitForFunction(() => fabricdash.reports.length >= 1, {timeout: 600000, polling: 500});
    const report = (await page.evaluate(() => fabricdash.reports))[0];
    assert.equal(report.level, 1, JSON.stringify(report));
    await waitFor(page, LEVEL_END, {tappable: true, timeout: 60000});
    await sleep(1500);
    await screenshot(page, "level-end.png");
    saved = JSON.parse(await readSave(page));
  });

  test("after a reload the game goes on at the next level with its coins", async () => {
    await page.goto(site.url + "?seed=7&utc=2026-12-23T10:00:00Z", {waitUntil: "load"});
    await waitRunning(page);
    const again = JSON.parse(await page.evaluate(() => fabricdash.readData("save.json")));
    assert.deepEqual(again, saved, "IndexedDB kept the save document as it was written");
    await waitFor(page, HOME, {tappable: true, timeout: 60000});
    assert.equal(again.game_manager.last_level_completed, 0, "the first level is completed");
    const until = Date.now() + 20000;
    let texts = [];
    while (Date.now() < until) {
      texts = (await ui(page)).map((e) => e.text);
      if (texts.includes("LEVEL 2") && texts.includes(String(saved.game_manager.num_coins))) break;
      await sleep(250);
    }
    assert.ok(texts.includes("LEVEL 2"), "the home screen shows the second level: " + texts.filter(Boolean).join(" | "));
    assert.ok(texts.includes(String(saved.game_manager.num_coins)), "with the coins it had: " + saved.game_manager.num_coins);
  });
});

describe("a level played with recorded touches", () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => browser && browser.close());

  // The bot's drags of the first level (fixtures/level1.jsonl, recorded headless with --record),
  // played as CDP touches at their recorded pace from the moment the home screen takes a touch.
  test("reach the level-end panel", async () => {
    const script = fs.readFileSync(new URL("./fixtures/level1.jsonl", import.meta.url), "utf8").trim().split("\n")
      .map((l) => JSON.parse(l)).filter((l) => l.pointer);
    const page = await openGame(browser, site.url, START);
    await waitRunning(page);
    await answerConsent(page, 60000);
    await waitFor(page, HOME, {tappable: true, timeout: 60000});
    await sleep(500);
    const t0 = Date.now(), f0 = script[0].frame;
    for (const e of script) {
      const wait = t0 + ((e.frame - f0) * 1000) / 60 - Date.now();
      if (wait > 0) await sleep(wait);
      const p = toPage(e.x, e.y);
      if (e.pointer === "down") await page.touchscreen.touchStart(Math.round(p.x), Math.round(p.y));
      else if (e.pointer === "move") await page.touchscreen.touchMove(Math.round(p.x), Math.round(p.y));
      else await page.touchscreen.touchEnd();
    }
    await waitFor(page, LEVEL_END, {tappable: true, timeout: 120000});
    await sleep(1500);
    await screenshot(page, "level-end-touch.png");
    assert.deepEqual(consoleErrors(page), []);
  });
});

describe("the settings' language choice", () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => browser && browser.close());

  test("survives a reload", async () => {
    const tapText = "Menus/Screens/main/TapArea/TxtTapToPlay";
    const page = await openGame(browser, site.url, START);
    await waitRunning(page);
    await answerConsent(page, 60000);
    await waitFor(page, HOME, {tappable: true, timeout: 60000});
    assert.equal((await find(page, tapText)).text, "DRAG TO PLAY");
    await press(page, "Menus/Screens/main/Entries/SettingsEntry");
    await press(page, "Popups/settings/Box/Lang1");
    await sleep(800);
    assert.equal((await find(page, tapText)).text, "OYNAMAK İÇİN SÜRÜKLE");
    await page.evaluate(() => fabricdash.synced());
    await page.reload({waitUntil: "load"});
    await waitRunning(page);
    await waitFor(page, HOME, {timeout: 60000});
    assert.equal((await find(page, tapText)).text, "OYNAMAK İÇİN SÜRÜKLE");
    assert.equal(await page.evaluate(() => fabricdash.readData("localisation.json")), "{\"language\":\"Turkish\"}\n");
  });
});

describe("the consent lookup", () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => browser && browser.close());

  const cases = [
    {inEea: false, asked: false, location: "NotInEEA"},
    {inEea: true, asked: true, location: "InEEA"},
  ];
  for (const c of cases) {
    test(`asks the local service; in the EEA: ${c.inEea}`, async () => {
      const service = await consentServer(c.inEea);
      try {
        const context = await browser.createBrowserContext();
        const page = await openGame(browser, site.url, `verbose=1&consent-host=${encodeURIComponent(service.host)}`, {context});
        await waitRunning(page);
        await waitFor(page, HOME, {timeout: 60000});
        await sleep(3000);
        assert.deepEqual(service.seen, ["/getconfig/pubvendors"]);
        assert.ok(page.lines.some((l) => l.endsWith("User location: " + c.location)), page.lines.join("\n"));
        assert.equal(!!(await find(page, "Popups/consent/Box/BtnYes")), c.asked);
        await context.close();
      } finally {
        await service.close();
      }
    });
  }
  test("a consent host other than this machine's is not taken from a link", async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(browser, site.url, "consent-host=" + encodeURIComponent("http://example.invalid"), {context});
    await waitRunning(page);
    assert.ok(page.lines.some((l) => l.includes("consent-host is taken only for a local test server")), page.lines.join("\n"));
    await context.close();
  });
});

describe("two tabs of the game", () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => browser && browser.close());

  test("the second waits, told why, and starts once the first is closed", async () => {
    const first = await openGame(browser, site.url, START);
    await waitRunning(first);
    const second = await openGame(browser, site.url, START);
    await second.waitForFunction(() => fabricdash.state.phase === "blocked", {timeout: 30000});
    assert.match(await second.$eval("#message-title", (e) => e.textContent), /open in another tab/);
    await first.close();
    await waitRunning(second, 60000);
  });
});

describe("the same input script as headless on the desktop", () => {
  const desktop = process.env.FD_DESKTOP_BIN || ["debug", "release"].map((b) => path.join(buildDir, "..", b, "fabricdash"))
    .find((f) => fs.existsSync(f));
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => browser && browser.close());

  test("ends the level alike, save.json byte for byte", {skip: !desktop && "no desktop build to compare with"}, async () => {
    const frames = 2300;
    const fixture = path.join(path.dirname(new URL(import.meta.url).pathname), "fixtures", "level1.jsonl");
    const data = fs.mkdtempSync(path.join(os.tmpdir(), "fabricdash-desktop-"));
    execFileSync(desktop, ["--headless", "--input", fixture, "--frames", String(frames), "--data-dir", data],
      {env: {...process.env, ASAN_OPTIONS: "detect_leaks=0:intercept_tls_get_addr=0"}, stdio: "ignore"});
    const expected = fs.readFileSync(path.join(data, "save.json"), "utf8");
    fs.rmSync(data, {recursive: true, force: true});

    const page = await openGame(browser, site.url, `input=fixtures/level1.jsonl&frames=${frames}`);
    await page.waitForFunction(() => fabricdash.state.phase === "ended", {timeout: 600000, polling: 500});
    const actual = await readSave(page);
    const a = JSON.parse(actual), e = JSON.parse(expected);
    assert.deepEqual(a, e, "the same level outcome");
    assert.equal(actual, expected, "the same bytes");
  });
});

describe("a browser without WebGL 2", () => {
  test("gets a message, not a blank page", async () => {
    const browser = await launch(["--disable-webgl2"]);
    try {
      const page = await openGame(browser, site.url, START);
      await page.waitForFunction(() => fabricdash.state.phase === "error", {timeout: 30000});
      assert.match(await page.$eval("#message-title", (e) => e.textContent), /cannot show Fabric Dash/);
      assert.equal(await page.$eval("#message", (e) => e.hidden), false);
    } finally {
      await browser.close();
    }
  });
});
