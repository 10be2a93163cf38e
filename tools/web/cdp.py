"""A small client of the Chrome DevTools protocol: starts Debian's chromium headless, opens a
page, and offers what the browser tests and the benchmarks need (evaluate, console lines,
touches, screenshots, the phone emulation)."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket  # Debian: python3-websocket


def chromium_binary():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("no chromium found (Debian package: chromium)")


class Browser:
    """One headless chromium with one page."""

    def __init__(self, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="skyport-chromium-")
        flags = [
            chromium_binary(), "--headless=new", "--remote-debugging-port=0",
            "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--autoplay-policy=user-gesture-required", "--disable-background-timer-throttling",
            "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
            "--disable-dev-shm-usage", "--mute-audio",
        ]
        # The sandbox needs an unprivileged user; as root chromium refuses to start with it.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags += list(extra_flags)
        flags.append("about:blank")
        self.proc = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        port = self._wait_for_port()
        self.base = "http://127.0.0.1:%d" % port
        targets = json.load(urllib.request.urlopen(self.base + "/json/list"))
        page = next(t for t in targets if t.get("type") == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=120,
                                              suppress_origin=True)
        self.next_id = 0
        self.lock = threading.Lock()
        self.console = []
        self.errors = []
        self.pending = {}
        self.listeners = {}  # event method -> function(params), for the benchmarks' tracing
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.call("Runtime.enable")
        self.call("Page.enable")

    def _wait_for_port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError("chromium exited: " + self.proc.stderr.read().decode(errors="replace")[-2000:])
            if os.path.exists(path):
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            time.sleep(0.1)
        raise RuntimeError("chromium did not open its debugging port")

    def _read(self):
        while True:
            try:
                msg = json.loads(self.ws.recv())
            except Exception:
                return
            if "id" in msg:
                with self.lock:
                    slot = self.pending.get(msg["id"])
                if slot is not None:
                    slot["msg"] = msg
                    slot["event"].set()
            elif msg.get("method") == "Runtime.consoleAPICalled":
                args = msg["params"].get("args", [])
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in args)
                self.console.append((time.time(), msg["params"].get("type"), text))
            elif msg.get("method") == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]
                self.errors.append(d.get("exception", {}).get("description", d.get("text", "")))
            elif msg.get("method") in self.listeners:
                self.listeners[msg["method"]](msg.get("params", {}))

    def call(self, method, timeout=120, **params):
        with self.lock:
            self.next_id += 1
            mid = self.next_id
            slot = {"event": threading.Event()}
            self.pending[mid] = slot
        self.ws.send(json.dumps({"id": mid, "method": method, "params": params}))
        if not slot["event"].wait(timeout):
            raise TimeoutError(method)
        with self.lock:
            del self.pending[mid]
        msg = slot["msg"]
        if "error" in msg:
            raise RuntimeError("%s: %s" % (method, msg["error"]))
        return msg.get("result", {})

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("page error: %s" % r["exceptionDetails"].get("text"))
        return r.get("result", {}).get("value")

    def emulate_phone_landscape(self, width=915, height=412, ratio=2.6):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=ratio, mobile=True,
                  screenOrientation={"type": "landscapePrimary", "angle": 90})
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=False)

    def wait_for(self, expression, timeout, poll=0.1):
        """Polls a JavaScript expression until it is truthy; returns its value or raises."""
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            try:
                last = self.evaluate(expression)
            except RuntimeError:
                last = None
            if last:
                return last
            time.sleep(poll)
        raise TimeoutError("%s did not hold within %.0f s (last: %r)" % (expression, timeout, last))

    def wait_for_console(self, needle, timeout, since=0):
        """Waits for a console line containing needle (a string, or a list of alternatives)."""
        needles = [needle] if isinstance(needle, str) else list(needle)
        deadline = time.time() + timeout
        while time.time() < deadline:
            for t, _, text in list(self.console):
                if t >= since and any(n in text for n in needles):
                    return text
            time.sleep(0.1)
        raise TimeoutError("console line %r did not appear within %.0f s" % (needle, timeout))

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id), ...] in CSS pixels.
        touchStart and touchMove name every finger on the screen; touchEnd names the fingers
        that lift (none: all of them)."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for x, y, i in points])

    def tap(self, x, y):
        self.touch("touchStart", [(x, y, 1)])
        self.touch("touchEnd", [])

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
