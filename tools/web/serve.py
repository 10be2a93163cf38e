"""Serves the browser build (build-web/) over HTTP with the types browsers want for
WebAssembly. Plain static files: no cross-origin-isolation headers are needed."""

import argparse
import os
import socket
import sys
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer


class Handler(SimpleHTTPRequestHandler):
    extensions_map = dict(SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".data": "application/octet-stream"})

    def end_headers(self):
        # Each build replaces the files under the same names: the browser checks every time.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def lan_address():
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent; this only picks the interface
            return s.getsockname()[0]
    except OSError:
        return None


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--bind", default="0.0.0.0", help="address to listen on (default: all)")
    p.add_argument("folder", nargs="?", default="build-web")
    a = p.parse_args()
    if not os.path.exists(os.path.join(a.folder, "index.html")):
        sys.exit("no web build in %s (run ./play --web)" % a.folder)
    server = ThreadingHTTPServer((a.bind, a.port), partial(Handler, directory=a.folder))
    print("Skyport for browsers: http://127.0.0.1:%d/" % a.port)
    lan = lan_address()
    if lan and a.bind in ("0.0.0.0", ""):
        print("On a phone on the same network: http://%s:%d/" % (lan, a.port))
    print("Ctrl+C stops the server.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
