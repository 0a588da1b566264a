// The browser build's figures, in Debian's headless Chromium (SwiftShader): download size raw and
// compressed, time from navigation to the splash's first frame, and the frame figures of the first
// level played from the recorded input script (tests/web/fixtures/level1.jsonl) on the fixed step:
// CPU time per frame, of it the drawing, so the world's own time, and draw calls. With a native
// release binary (FD_NATIVE_BIN, default build/release/fabricdash) the same level runs headless
// with --stats beside it, and the world's time is compared.
//   node bench/web/web-bench.mjs        (after ./dev web and npm ci in tests/web)
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import {buildDir, launch, openGame, root, serve, waitRunning} from "../../tests/web/harness.js";

const fixture = path.join(root, "tests", "web", "fixtures", "level1.jsonl");
const frames = 2300;

function sizes() {
  const files = ["fabricdash.wasm", "fabricdash.data", "fabricdash.js"];
  let raw = 0, gz = 0;
  for (const f of files) {
    const body = fs.readFileSync(path.join(buildDir, f));
    const packed = zlib.gzipSync(body, {level: 9}).length;
    console.log(`${f}: ${(body.length / 1e6).toFixed(2)} MB, gzip ${(packed / 1e6).toFixed(2)} MB`);
    raw += body.length; gz += packed;
  }
  console.log(`download: ${(raw / 1e6).toFixed(2)} MB raw, ${(gz / 1e6).toFixed(2)} MB gzip (limits 15 and 6)`);
}

// "stats total: N frames, cpu A ms avg (B max, drawing C), D draw calls avg (E max), F triangles"
function parseStats(line) {
  const m = /cpu ([\d.]+) ms avg \(([\d.]+) max, drawing ([\d.]+)\), ([\d.]+) draw calls avg \((\d+) max\)/.exec(line);
  return m && {cpu: +m[1], max: +m[2], drawing: +m[3], world: +m[1] - +m[3], drawCalls: +m[4], drawMax: +m[5]};
}

const site = await serve(buildDir, {"/fixtures/level1.jsonl": fixture});
const browser = await launch();
try {
  sizes();
  const starts = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.createBrowserContext();
    const page = await openGame(browser, site.url, "", {context});
    await waitRunning(page);
    starts.push(await page.evaluate(() => fabricdash.state.firstFrameMs));
    await context.close();
  }
  starts.sort((a, b) => a - b);
  console.log(`first splash frame after navigation: ${starts.map((s) => s.toFixed(0)).join(", ")} ms (median ${starts[1].toFixed(0)}; target 3000)`);

  const context = await browser.createBrowserContext();
  const page = await openGame(browser, site.url, `input=fixtures/level1.jsonl&frames=${frames}&stats=1`, {context});
  const wall = Date.now();
  await page.waitForFunction(() => fabricdash.state.phase === "ended", {timeout: 900000, polling: 500});
  const seconds = (Date.now() - wall) / 1000;
  const browserStats = parseStats(page.lines.find((l) => l.includes("stats total")) || "");
  for (const l of page.lines.filter((l) => /stats:/.test(l)).slice(-5)) console.log("  " + l);
  console.log(`browser, level 1 (${frames} frames in ${seconds.toFixed(0)} s):`, JSON.stringify(browserStats));

  const native = process.env.FD_NATIVE_BIN || path.join(root, "build", "release", "fabricdash");
  if (fs.existsSync(native)) {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), "fabricdash-bench-"));
    const out = execFileSync(native, ["--headless", "--input", fixture, "--frames", String(frames), "--stats", "--data-dir", data,
      "--screenshot", path.join(data, "last.png"), "--screenshot-frame", String(frames)], {encoding: "utf8"});
    fs.rmSync(data, {recursive: true, force: true});
    const nativeStats = parseStats(out.split("\n").find((l) => l.includes("stats total")) || "");
    console.log("native release, same level:", JSON.stringify(nativeStats));
    if (browserStats && nativeStats)
      console.log(`world time per frame: browser ${browserStats.world.toFixed(2)} ms, native ${nativeStats.world.toFixed(2)} ms, ` +
        `ratio ${(browserStats.world / nativeStats.world).toFixed(2)} (target 2)`);
  } else {
    console.log(`no native release binary at ${native} (./dev run builds one): no comparison`);
  }
  await context.close();
} finally {
  await browser.close();
  await site.close();
}
