// The page around the game: checks the browser, keeps one tab the writer of the saved data, shows
// the download, turns the URL's query into the game's command line, keeps the data folder in
// IndexedDB, and passes the browser's back gesture, page visibility and first touch to the game.
// window.fabricdash is what tests and bug reports use: the UI dump, the bot's level reports, the
// saved files and the moment the data folder is safely stored.
(function () {
  "use strict";
  const $ = (id) => document.getElementById(id);
  const DATA = "/data";
  const state = {phase: "loading", reports: [], firstFrameMs: 0, syncs: 0, syncErrors: 0};

  function message(title, text) {
    $("loading").hidden = true;
    $("message-title").textContent = title;
    $("message-text").textContent = text;
    $("message").hidden = false;
  }

  function progress(fraction, text) {
    $("fill").style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
    if (text) $("status").textContent = text;
  }

  // --- the command line from the query ---------------------------------------------------------
  // Only the options that make sense in a page; anything else in the query is left alone.
  function commandLine(query) {
    const args = ["--data-dir", DATA, "--content", "/content"];
    const plain = {seed: "--seed", utc: "--utc", scene: "--scene", "safe-area": "--safe-area"};
    for (const [name, option] of Object.entries(plain))
      if (query.has(name)) args.push(option, query.get(name));
    if (/^\d+$/.test(query.get("frames") || "")) args.push("--frames", query.get("frames"));
    if (query.get("dev") === "1") args.push("--dev");
    if (query.get("stats") === "1") args.push("--stats");
    if (query.get("verbose") === "1") args.push("--verbose");
    if (query.has("autoplay")) args.push("--autoplay", "--levels", query.get("autoplay") || "1");
    // A link can point the consent lookup only at this machine's own test servers.
    const consent = query.get("consent-host");
    if (consent) {
      if (/^http:\/\/127\.0\.0\.1(:\d+)?(\/|$)/.test(consent)) args.push("--consent-host", consent);
      else console.warn("consent-host is taken only for a local test server (http://127.0.0.1:PORT)");
    }
    return args;
  }

  // --- one writer ------------------------------------------------------------------------------
  // Two tabs of the game would each write their own progress over the other's. The first tab holds
  // a lock for its life; another one says so and starts once the first is closed.
  function holdWriterLock(onHeld) {
    if (navigator.locks) {
      let told = false;
      navigator.locks.request("fabricdash-data", {ifAvailable: true}, (lock) => {
        if (lock) { onHeld(); return new Promise(() => {}); }
        told = true;
        anotherTab();
        return navigator.locks.request("fabricdash-data", () => {
          $("message").hidden = true;
          $("loading").hidden = false;
          onHeld();
          return new Promise(() => {});
        });
      });
      return told;
    }
    // Without the locks API (a page over plain http from another machine): ask the other tabs.
    const channel = new BroadcastChannel("fabricdash-data");
    let other = false;
    channel.onmessage = (e) => {
      if (e.data === "writer?" && state.phase !== "blocked") channel.postMessage("writer!");
      if (e.data === "writer!") other = true;
    };
    channel.postMessage("writer?");
    setTimeout(() => {
      if (other) { state.phase = "blocked"; anotherTab(); } else onHeld();
    }, 400);
  }

  function anotherTab() {
    state.phase = "blocked";
    message("Fabric Dash is open in another tab",
      "It plays in one tab at a time, so that your progress is never written over. " +
      "Close the other tab and the game starts here.");
  }

  // --- the data folder in IndexedDB ------------------------------------------------------------
  let syncing = false, again = false, queued = false, waiters = [];
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      state.syncs++;
      if (err) { state.syncErrors++; console.error("[Save] The data folder could not be stored in IndexedDB: " + err); }
      if (again) { again = false; sync(); return; }
      const done = waiters; waiters = [];
      done.forEach((w) => w());
    });
  }
  function syncSoon() {
    if (queued) return;
    queued = true;
    setTimeout(() => { queued = false; sync(); }, 0);
  }
  function synced() {
    return new Promise((resolve) => {
      if (!syncing && !queued) { resolve(); return; }
      waiters.push(resolve);
    });
  }
  function inData(path) { return typeof path === "string" && path.startsWith(DATA + "/"); }

  function mountData() {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("fabricdash-data");
    FS.syncfs(true, (err) => {
      if (err) console.error("[Save] The saved data could not be read from IndexedDB: " + err);
      // Every file the game writes there (the save document, the log of analytics calls, the
      // language) is stored as soon as it is closed.
      const close = FS.close, rename = FS.rename, unlink = FS.unlink;
      FS.close = function (stream) {
        const file = stream && stream.path;
        const result = close.apply(this, arguments);
        if (inData(file)) syncSoon();
        return result;
      };
      FS.rename = function (from, to) {
        const result = rename.apply(this, arguments);
        if (inData(to)) syncSoon();
        return result;
      };
      FS.unlink = function (file) {
        const result = unlink.apply(this, arguments);
        if (inData(file)) syncSoon();
        return result;
      };
      removeRunDependency("fabricdash-data");
    });
  }

  // An input script named in the query (?input=path on this site) for the run to play.
  function loadInput(query, args) {
    const name = query.get("input");
    if (!name) return;
    const url = new URL(name, location.href);
    if (url.origin !== location.origin) { console.warn("input is taken only from this site"); return; }
    args.push("--input", "/tmp/input.jsonl");
    addRunDependency("fabricdash-input");
    fetch(url).then((r) => { if (!r.ok) throw new Error("HTTP " + r.status); return r.text(); })
      .then((text) => FS.writeFile("/tmp/input.jsonl", text))
      .catch((e) => console.error("The input script " + name + " could not be read: " + e))
      .finally(() => removeRunDependency("fabricdash-input"));
  }

  // --- the download ----------------------------------------------------------------------------
  const loaded = {wasm: [0, 0], data: [0, 0]};
  function showDownload() {
    const done = loaded.wasm[0] + loaded.data[0], total = loaded.wasm[1] + loaded.data[1];
    const mb = (n) => (n / 1048576).toFixed(1);
    progress(total ? done / total : 0, total ? "Loading… " + mb(done) + " / " + mb(total) + " MB" : "Loading…");
  }

  // The .wasm fetched with its progress shown, then compiled.
  function instantiateWasm(imports, ready) {
    fetch("fabricdash.wasm").then(async (response) => {
      if (!response.ok) throw new Error("fabricdash.wasm: HTTP " + response.status);
      const total = Number(response.headers.get("Content-Length")) || 0;
      loaded.wasm = [0, total];
      const reader = response.body.getReader();
      const parts = [];
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        parts.push(value);
        loaded.wasm[0] += value.length;
        if (!total) loaded.wasm[1] = loaded.wasm[0];
        showDownload();
      }
      const bytes = new Uint8Array(loaded.wasm[0]);
      let at = 0;
      for (const p of parts) { bytes.set(p, at); at += p.length; }
      return WebAssembly.instantiate(bytes, imports);
    }).then((result) => ready(result.instance, result.module)).catch((e) => {
      state.phase = "error";
      message("Fabric Dash could not load", String(e));
    });
    return {};
  }

  // --- start -----------------------------------------------------------------------------------
  function start() {
    const query = new URLSearchParams(location.search);
    const args = commandLine(query);
    const canvas = $("canvas");
    canvas.addEventListener("webglcontextlost", (e) => {
      e.preventDefault();
      message("The graphics stopped", "The browser took the game's graphics away. Reload the page to go on; your progress is saved.");
    });
    window.Module = {
      canvas,
      arguments: args,
      instantiateWasm,
      preRun: [mountData, () => loadInput(query, args)],
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      setStatus: (text) => {
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
        if (m) { loaded.data = [Number(m[1]), Number(m[2])]; showDownload(); }
      },
      postRun: [() => {
        state.phase = state.phase === "ended" ? "ended" : "running";
        requestAnimationFrame(() => requestAnimationFrame(() => {
          state.firstFrameMs = performance.now();
          $("loading").hidden = true;
        }));
      }],
      onAbort: (what) => {
        state.phase = "error";
        message("Fabric Dash stopped", "Something went wrong (" + what + "). Reload the page; your progress up to the last save is kept.");
      },
      fdReport: (json) => state.reports.push(JSON.parse(json)),
      fdEnded: (failed) => {
        state.phase = "ended";
        sync();
        synced().then(() => message(failed ? "Fabric Dash stopped" : "Saved — close the tab",
          failed ? "The last progress could not be saved (see the browser console)." :
            "Your progress is saved on this device. Open the page again to go on."));
      },
    };

    // The browser's back gesture does what a phone's back key does; the page stays.
    history.pushState({fabricdash: true}, "");
    window.addEventListener("popstate", () => {
      if (state.phase !== "running") return;
      history.pushState({fabricdash: true}, "");
      Module._fd_back();
    });
    // Hidden: the game pauses and saves, and the data folder is stored at once (the page may be
    // closed or frozen next). Shown: it goes on.
    const visibility = () => {
      if (state.phase !== "running") return;
      Module._fd_page_hidden(document.hidden ? 1 : 0);
      if (document.hidden) sync();
    };
    document.addEventListener("visibilitychange", visibility);
    window.addEventListener("pagehide", () => { if (state.phase === "running") { Module._fd_page_hidden(1); sync(); } });
    // Sound may start only after the player touched the page.
    const gesture = () => {
      if (state.phase !== "running") return;
      Module._fd_user_gesture();
      for (const type of ["pointerdown", "touchend", "keydown"]) window.removeEventListener(type, gesture, true);
    };
    for (const type of ["pointerdown", "touchend", "keydown"]) window.addEventListener(type, gesture, true);

    const script = document.createElement("script");
    script.src = "fabricdash.js";
    script.onerror = () => message("Fabric Dash could not load", "fabricdash.js did not download; check the connection and reload.");
    document.body.appendChild(script);
  }

  window.fabricdash = {
    state,
    reports: state.reports,
    dumpUi: () => (window.Module && Module._fd_dump_ui ? UTF8ToString(Module._fd_dump_ui()).split("\n").filter((l) => l) : []),
    runner: () => (window.Module && Module._fd_runner ? JSON.parse(UTF8ToString(Module._fd_runner())) : null),
    readData: (name) => FS.readFile(DATA + "/" + name, {encoding: "utf8"}),
    synced,
  };

  const probe = document.createElement("canvas");
  if (!probe.getContext("webgl2")) {
    state.phase = "error";
    message("This browser cannot show Fabric Dash",
      "The game needs WebGL 2, which this browser has switched off or does not have. Try an up-to-date Chrome, Firefox, Safari or Edge, or turn on hardware acceleration.");
    return;
  }
  if ("serviceWorker" in navigator && window.isSecureContext && new URLSearchParams(location.search).get("sw") !== "0")
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("Offline play is unavailable: " + e));
  holdWriterLock(start);
})();
