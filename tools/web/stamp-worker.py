#!/usr/bin/env python3
"""Names the service worker's cache after the build: a hash of the files it caches, so a new build
replaces the cached one on the next visit and an unchanged build keeps it."""
import hashlib
import pathlib
import sys

out = pathlib.Path(sys.argv[1])
files = ["index.html", "fabricdash-page.js", "fabricdash.js", "fabricdash.wasm", "fabricdash.data",
         "manifest.webmanifest", "icon.png", "icon-192.png", "icon-512.png"]
digest = hashlib.sha256()
for name in files:
    path = out / name
    if path.exists():
        digest.update(name.encode())
        digest.update(path.read_bytes())
worker = out / "sw.js"
if worker.exists():
    text = worker.read_text()
    worker.write_text(text.replace("@BUILD@", digest.hexdigest()[:16]))
