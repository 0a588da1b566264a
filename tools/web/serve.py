#!/usr/bin/env python3
"""Serves the browser build (build/web/) over HTTP: ./dev web serve [--port N] [--lan].
Binds 127.0.0.1 unless --lan is given, which binds every address so that a phone on the same
network can open http://<this machine's address>:PORT/ (offline play and the install prompt need
https or 127.0.0.1; the game itself runs either way)."""
import argparse
import functools
import http.server
import os
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".json": "application/json"}

    def end_headers(self):
        # A new build shows on reload: the service worker, not the browser's cache, keeps files.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("FD_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def lan_address():
    try:
        names = socket.gethostbyname_ex(socket.gethostname())[2]
    except OSError:
        return None
    return next((n for n in names if not n.startswith("127.")), None)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--lan", action="store_true", help="also reachable from other machines on the network")
    parser.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "..", "build", "web"))
    a = parser.parse_args()
    folder = os.path.abspath(a.dir)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit("serve: %s has no index.html; build it with ./dev web" % folder)
    host = "0.0.0.0" if a.lan else "127.0.0.1"
    server = http.server.ThreadingHTTPServer((host, a.port), functools.partial(Handler, directory=folder))
    print("Fabric Dash: http://127.0.0.1:%d/" % a.port, flush=True)
    if a.lan:
        address = lan_address()
        print("  on a phone on the same network: http://%s:%d/" % (address or "<this machine's address>", a.port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
