"""Figures of the browser build in Debian's headless chromium (SwiftShader WebGL):
download size, time from navigation to the first frame and to the menu, frame time of
level 1 flown by the bot, and the page's peak memory. Prints markdown lines.

Usage: measure.py BUILD_DIR [RUNS]"""

import glob
import gzip
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "web"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import cdp  # noqa: E402
from browser_test import STATE_JS, serve  # noqa: E402

# Animation frames as fast as the page can draw them: a frame's interval is its cost.
UNCAPPED = ["--disable-gpu-vsync", "--disable-frame-rate-limit"]


def sizes(build):
    rows, total_raw, total_gz = [], 0, 0
    for name in ("skyport.wasm", "skyport.data", "skyport.js", "index.html", "page.js"):
        data = open(os.path.join(build, name), "rb").read()
        gz = len(gzip.compress(data, 9))
        rows.append("| %s | %.2f MB | %.2f MB |" % (name, len(data) / 1e6, gz / 1e6))
        total_raw += len(data)
        total_gz += gz
    rows.append("| whole page | %.2f MB | %.2f MB |" % (total_raw / 1e6, total_gz / 1e6))
    return rows


def descendants(pid):
    children = {}
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            fields = open(stat).read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(stat.split("/")[2]))
        except (OSError, IndexError, ValueError):
            continue
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        for c in children.get(p, []):
            out.append(c)
            todo.append(c)
    return out


def peak_rss_mib(browser, kind):
    """Peak resident memory (VmHWM) of the browser's child processes of one --type."""
    best = 0
    for pid in descendants(browser.proc.pid):
        try:
            cmd = open("/proc/%d/cmdline" % pid, "rb").read()  # chromium joins its arguments
            if ("--type=" + kind + " ").encode() not in cmd:
                continue
            for line in open("/proc/%d/status" % pid):
                if line.startswith("VmHWM:"):
                    best = max(best, int(line.split()[1]))
        except OSError:
            continue
    return best / 1024


def cpu_seconds(browser):
    """User and system time of the browser and all its processes so far (children that have
    ended are not counted; chromium's renderer and GPU processes live as long as the page)."""
    tick = os.sysconf("SC_CLK_TCK")
    total = 0
    for pid in [browser.proc.pid] + descendants(browser.proc.pid):
        try:
            fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            continue
    return total / tick


def startup(url):
    b = cdp.Browser()
    try:
        b.emulate_phone_landscape()
        b.navigate(url)
        b.wait_for_console("skyport-menu", 60)
        marks = b.evaluate("JSON.stringify(performance.getEntriesByType('mark').map(m => [m.name, m.startTime]))")
        marks = dict(json.loads(marks))
        return marks["skyport-first-frame"] / 1000, marks["skyport-menu"] / 1000
    finally:
        b.close()


def flight(url, width, height, ratio):
    """Frames 600 to 900 of level 1 flown by the bot at a fixed step: ms of wall per frame
    (the interval between animation frames), the program's own share of it, and the CPU time
    of all the browser's processes per frame."""
    b = cdp.Browser(UNCAPPED)
    try:
        b.emulate_phone_landscape(width, height, ratio)
        b.navigate(url + "?demo=1&seed=7&test-ads&dt=0.0166667")
        gameplay = STATE_JS + ".frameTimes.gameplay"
        # On a loaded machine the menu's scene load can take more frames; the interval starts
        # once the level is running.
        b.wait_for("(function(s){ return s.frames >= 600 && s.frameTimes.gameplay.frames > 0; })(%s)" % STATE_JS,
                   900, poll=0.01)
        a, cpu_a = b.evaluate(gameplay), cpu_seconds(b)
        b.wait_for("%s.frames >= %d" % (gameplay, a["frames"] + 300), 900, poll=0.01)
        z, cpu_z = b.evaluate(gameplay), cpu_seconds(b)
        n = z["frames"] - a["frames"]
        b.call("Performance.enable")
        metrics = {m["name"]: m["value"] for m in b.call("Performance.getMetrics")["metrics"]}
        return {
            "ms": (z["sumMs"] - a["sumMs"]) / n,
            "busy": (z["busySumMs"] - a["busySumMs"]) / n,
            "cpu": (cpu_z - cpu_a) * 1000 / n,
            "wasm": b.evaluate("HEAP8.length") / 2 ** 20,
            "jsheap": metrics.get("JSHeapTotalSize", 0) / 2 ** 20,
            "renderer": peak_rss_mib(b, "renderer"),
            "gpu": peak_rss_mib(b, "gpu-process"),
        }
    finally:
        b.close()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    server, base = serve(build)
    url = base + "index.html"
    print("| File | Raw | gzip -9 |\n|---|---|---|")
    print("\n".join(sizes(build)))
    starts = [startup(url) for _ in range(runs)]
    ff = statistics.median(s[0] for s in starts)
    menu = statistics.median(s[1] for s in starts)
    print("\nfirst frame: median %.2f s (%s)" % (ff, ", ".join("%.2f" % s[0] for s in starts)))
    print("menu running: median %.2f s (%s)" % (menu, ", ".join("%.2f" % s[1] for s in starts)))
    for label, size in (("1280x720 at ratio 1 (the native run's size)", (1280, 720, 1)),
                        ("915x412 at ratio 2.6 (drawn at 1830x824)", (915, 412, 2.6))):
        flights = [flight(url, *size) for _ in range(max(1, runs // 2))]
        print("\nlevel 1 frame, chromium, %s: median %.1f ms wall (%s), of which the program %.1f ms; "
              "%.1f ms CPU of all the browser's processes (%s)" % (
                  label, statistics.median(f["ms"] for f in flights), ", ".join("%.1f" % f["ms"] for f in flights),
                  statistics.median(f["busy"] for f in flights), statistics.median(f["cpu"] for f in flights),
                  ", ".join("%.1f" % f["cpu"] for f in flights)))
        last = flights[-1]
        print("memory: wasm heap %.0f MiB, JS heap %.1f MiB, renderer peak RSS %.0f MiB, GPU process peak RSS %.0f MiB"
              % (last["wasm"], last["jsheap"], last["renderer"], last["gpu"]))
    server.shutdown()


if __name__ == "__main__":
    main()
