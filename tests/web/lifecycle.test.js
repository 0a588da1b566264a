// The page's life on a phone: the browser's back gesture, a page sent to the background and back,
// quitting on the home screen, and a start without a network once the game has been loaded.
import assert from "node:assert/strict";
import {after, before, describe, test} from "node:test";
import fs from "node:fs";
import path from "node:path";
import {answerConsent, buildDir, consentServer, consoleErrors, drag, find, launch, openGame, press, readSave, serve, sleep,
  waitFor, waitRunning} from "./harness.js";

const HOME = "Menus/Screens/main/TapArea";
const RESUME = "Popups/pause/Box/BtnResume";
let site, consent, START;
before(async () => {
  consent = await consentServer(true);
  START = "seed=7&utc=2026-12-23T10:00:00Z&consent-host=" + encodeURIComponent(consent.host);
  assert.ok(fs.existsSync(path.join(buildDir, "fabricdash.wasm")), `no browser build in ${buildDir} (./dev web)`);
  site = await serve(buildDir);
});
after(async () => { await site?.close(); await consent?.close(); });

const runner = (page) => page.evaluate(() => fabricdash.runner());
const visibility = (page) => page.evaluate(() => document.visibilityState);

// Waits until the runner has gone `units` further than it is now; answers where it is then.
async function runsOn(page, units = 1, timeout = 20000) {
  const from = (await runner(page)).z;
  await page.waitForFunction((z, u) => fabricdash.runner().z > z + u, {timeout, polling: 100}, from, units);
  return runner(page);
}

describe("a run on a phone: back gesture, background, quitting", () => {
  let browser, page;
  before(async () => {
    browser = await launch();
    page = await openGame(browser, site.url, START);
    await waitRunning(page);
    await answerConsent(page, 60000);
    await waitFor(page, HOME, {tappable: true, timeout: 60000});
    await sleep(1500);  // the home screen's entrance
    // A press and a drag up the screen start the run; the finger then lets go.
    await drag(page, {x: 540, y: 700}, {x: 540, y: 760}, {steps: 6, hold: false});
    await page.waitForFunction(() => fabricdash.runner() !== null, {timeout: 30000});
    // The first run opens the steering hint; a new touch, as a player's next one, closes it.
    await waitFor(page, "Popups/tutorial/Box", {timeout: 10000});
    await drag(page, {x: 540, y: 760}, {x: 540, y: 760}, {steps: 3, hold: false});
    await page.waitForFunction(() => !fabricdash.dumpUi().some((l) => JSON.parse(l).path.startsWith("Popups/tutorial/")),
      {timeout: 10000, polling: 100});
    await runsOn(page);
  });
  after(async () => browser && browser.close());

  test("the back gesture pauses the run; a second one goes on with it", async () => {
    await page.evaluate(() => history.back());
    await waitFor(page, RESUME, {timeout: 10000});
    const paused = await runner(page);
    await sleep(1000);
    assert.equal((await runner(page)).z, paused.z, "game time stands still under the pause popup");
    await page.evaluate(() => history.back());
    await page.waitForFunction((p) => !fabricdash.dumpUi().some((l) => JSON.parse(l).path === p), {timeout: 10000, polling: 100}, RESUME);
    await runsOn(page);
  });

  test("a page sent to the background saves at once; back in front, the time away is no frame's", async () => {
    const syncs = await page.evaluate(() => fabricdash.state.syncs);
    // Another tab in front: the game's page is hidden, as when the player switches apps.
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", {timeout: 10000, polling: 100});
    await page.waitForFunction((n) => fabricdash.state.syncs > n, {timeout: 10000, polling: 100}, syncs);
    const away = await runner(page);
    const saved = JSON.parse(await readSave(page));
    assert.equal(saved.mobile_ads_manager.consent_status, 1, "the save written on hiding has the consent answer: " + JSON.stringify(saved));
    await sleep(3000);
    await page.bringToFront();
    await other.close();
    assert.equal(await visibility(page), "visible");
    // Three seconds away would be 27 units at the runner's pace; the first frame back is at most
    // one short step.
    await sleep(200);
    const back = await runner(page);
    assert.ok(back.z - away.z < 5, `the runner took the time away as a frame: z ${away.z} -> ${back.z}`);
    await runsOn(page);
  });

  test("HOME on the pause popup, then back on the home screen, ends the game with its progress saved", async () => {
    await page.evaluate(() => history.back());
    await press(page, "Popups/pause/Box/BtnHome", 10000);
    await waitFor(page, HOME, {tappable: true, timeout: 30000});
    await sleep(1500);
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => fabricdash.state.phase === "ended" && !document.getElementById("message").hidden,
      {timeout: 30000, polling: 100});
    const title = await page.evaluate(() => document.getElementById("message-title").textContent);
    assert.equal(title, "Saved — close the tab");
    assert.deepEqual(consoleErrors(page), []);
    // Opened again, the game goes on from what it saved: the consent question is not asked again.
    await page.goto(site.url + "?" + START, {waitUntil: "load"});
    await waitRunning(page);
    await waitFor(page, HOME, {tappable: true, timeout: 60000});
    await sleep(3000);
    assert.equal(await find(page, "Popups/consent/Box/BtnYes"), null, "the consent answer was kept");
    assert.equal(JSON.parse(await readSave(page)).mobile_ads_manager.consent_status, 1);
  });
});

describe("without a network", () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => browser && browser.close());

  test("once loaded, the game starts again offline from the page's own cache", async () => {
    const query = "seed=7&utc=2026-12-23T10:00:00Z";
    const page = await openGame(browser, site.url, query);
    await waitRunning(page);
    // The service worker has stored the build once it controls the page.
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, {timeout: 60000, polling: 200});
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith("fabricdash-")));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    assert.ok(cached.includes("/fabricdash.wasm") && cached.includes("/fabricdash.data"), "cached: " + cached.join(", "));
    await page.setOfflineMode(true);
    await page.goto(site.url + "?" + query, {waitUntil: "load"});
    await waitRunning(page);
    await waitFor(page, HOME, {tappable: true, timeout: 60000});
    assert.deepEqual(consoleErrors(page).filter((e) => !/net::ERR_INTERNET_DISCONNECTED/.test(e)), []);
  });
});
