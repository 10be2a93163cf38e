"""The browser build in Debian's chromium, headless, on a phone's landscape screen with touch:
start-up and consent, the level-1 bot, progress kept across a reload, and the on-screen
flight controls driven by touches. Screenshots go to build-web/test-shots/.

Usage: browser_test.py BUILD_DIR   (BUILD_DIR holds index.html, skyport.js, .wasm, .data)
The exit code is the number of failed checks."""

import json
import os
import struct
import sys
import threading
import time
import zlib
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "web"))
import cdp  # noqa: E402

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def png_pixels(path):
    """Decodes an 8-bit RGB or RGBA PNG (what chromium's screenshots are) into rows of bytes."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "unexpected PNG format"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    bpp = 3 if ctype == 2 else 4
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def png_is_blank(path):
    """True when the picture is (nearly) one colour: nothing was drawn."""
    width, height, bpp, rows = png_pixels(path)
    lum = []
    for y in range(0, height, max(1, height // 30)):
        row = rows[y]
        for x in range(0, width, max(1, width // 30)):
            r, g, b = row[x * bpp:x * bpp + 3]
            lum.append(0.3 * r + 0.59 * g + 0.11 * b)
    mean = sum(lum) / len(lum)
    spread = (sum((v - mean) ** 2 for v in lum) / len(lum)) ** 0.5
    return spread < 4.0


class QuietHandler(SimpleHTTPRequestHandler):
    extensions_map = dict(SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def serve(directory):
    handler = partial(QuietHandler, directory=directory)
    server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


STATE_JS = "JSON.parse(Module.ccall('skyport_test_state', 'string', [], []))"


def object_js(path):
    return "JSON.parse(Module.ccall('skyport_test_object', 'string', ['string'], [%s]))" % json.dumps(path)


def state(b):
    return b.evaluate(STATE_JS)


def obj(b, path):
    return b.evaluate(object_js(path))


def tap_object(b, path):
    o = obj(b, path)
    if not o or not o["active"]:
        return False
    x, y, w, h = o["rect"]
    b.tap(x + w / 2, y + h / 2)
    return True


def wait_object_active(b, path, timeout):
    try:
        b.wait_for("(function(){var o = %s; return o && o.active;})()" % object_js(path), timeout)
        return True
    except TimeoutError:
        return False


def shot(b, shots, name):
    path = b.screenshot(os.path.join(shots, name))
    check(not png_is_blank(path), "screenshot %s is not blank" % name)


def start_to_menu(b, url, shots):
    """The page loads, the consent dialog appears, a tap accepts it, the menu appears."""
    b.navigate(url)
    b.wait_for_console("skyport-first-frame", 60)
    check(wait_object_active(b, "/Consent/ConsentDialog/Panel/AcceptButton", 30), "the consent dialog appears")
    time.sleep(1.0)  # the dialog's entrance animation
    shot(b, shots, "1-consent.png")
    tap_object(b, "/Consent/ConsentDialog/Panel/AcceptButton")
    check(b.wait_for("!(%s || {}).active" % object_js("/Consent/ConsentDialog"), 20),
          "a tap on Accept closes the consent dialog")
    # The game may open with a full-screen advert after consent; its close button is a tap.
    try:
        b.wait_for("(function(){var a = %s.fullScreenAdvert; return a && a.closable;})()" % STATE_JS, 15)
        x, y, w, h = state(b)["fullScreenAdvert"]["rect"]
        b.tap(x + w - 46, y + 46)
        check(b.wait_for("!%s.fullScreenAdvert" % STATE_JS, 10), "a tap on its close button closes the advert")
    except TimeoutError:
        pass
    check(wait_object_active(b, "/Menu/MainMenuScreen/PlayButton", 20), "the main menu appears")
    try:
        b.wait_for("!(%s || {}).active" % object_js("/Menu/LoadingScreen"), 30)
    except TimeoutError:
        check(False, "the menu's loading screen goes away")
    time.sleep(1.0)
    shot(b, shots, "2-menu.png")


def damaged_storage(b, url, unlocked):
    """A damaged store in the browser's storage: as on the desktop, the damaged file is kept
    aside, the backup taken at the last clean open (this page's previous load) is restored
    and the player is told."""
    b.evaluate("FS.writeFile('/skyport/settings.db', 'this is not a database' + '\\x7f'.repeat(5000));"
               "new Promise(function(done) { FS.syncfs(false, function() { done(true); }); })")
    b.navigate(url)
    b.wait_for_console("skyport-menu", 60, since=time.time())
    check(wait_object_active(b, "/SavedDataNotice/NoticePanel", 15), "a damaged store is reported to the player")
    names = b.evaluate("FS.readdir('/skyport')")
    check(any(n.startswith("settings.db.damaged") for n in names), "the damaged file is kept aside (%s)" % names)
    s = state(b)
    check(s["scene"] == 1 and s["unlockLevel"] == unlocked,
          "the last backup's progress is restored (unlocked level %d, %d before)" % (s["unlockLevel"], unlocked))


def portrait_hint(b):
    """Held upright, a phone shows the turn-your-phone hint over the game; in landscape not."""
    hint = "getComputedStyle(document.getElementById('turn')).display"
    check(b.evaluate(hint) == "none", "no hint in landscape")
    b.emulate_phone_landscape(412, 915, 2.6)
    b.call("Emulation.setDeviceMetricsOverride", width=412, height=915, deviceScaleFactor=2.6, mobile=True,
           screenOrientation={"type": "portraitPrimary", "angle": 0})
    time.sleep(0.5)
    shown = b.evaluate(hint) != "none"
    text = b.evaluate("document.getElementById('turn').innerText")
    check(shown and "Turn your phone" in text, "portrait shows \"Turn your phone\" (%r)" % text)
    b.emulate_phone_landscape()


def tall_phone(b, shots):
    """A 19.5:9 phone at pixel ratio 3 (844x390 CSS pixels): the canvas fills the screen at the
    capped ratio of 2, and the menu is laid out for it; upright, the hint covers the game."""
    b.emulate_phone_landscape(844, 390, 3)
    time.sleep(1.0)
    s = state(b)
    check(s["window"] == [844, 390] and s["drawable"] == [1688, 780],
          "a 19.5:9 phone at ratio 3 draws at ratio 2 (%s drawable, %s window)" % (s["drawable"], s["window"]))
    play = obj(b, "/Menu/MainMenuScreen/PlayButton") or {"rect": [0, 0, 0, 0], "active": False}
    x, y, w, h = play["rect"]
    check(play["active"] and x >= 0 and y >= 0 and x + w <= 844 and y + h <= 390,
          "the menu's Play button lies on the 19.5:9 screen (%s)" % play["rect"])
    shot(b, shots, "7-menu-19.5x9-ratio3.png")
    b.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True,
           screenOrientation={"type": "portraitPrimary", "angle": 0})
    time.sleep(0.8)
    check(b.evaluate("getComputedStyle(document.getElementById('turn')).display") != "none",
          "upright, the 19.5:9 phone shows the turn-your-phone hint")
    shot(b, shots, "8-portrait-19.5x9-hint.png")
    b.emulate_phone_landscape()


def demo_and_reload(build, url, shots):
    b = cdp.Browser()
    try:
        b.emulate_phone_landscape()
        # Frames of a fixed 0.1 s: a loaded machine's software WebGL reaches 0.25 s a frame,
        # too coarse for the bot's flying (as --dt 0.2 is on the desktop).
        b.navigate(url + "?demo=1&seed=1&dt=0.1")
        line = b.wait_for_console(["level 1 completed", "level 1 failed"], 420)
        check(line.startswith("level 1 completed"), "the bot plays level 1: %s" % line)
        page = b.evaluate("document.getElementById('status').getAttribute('data-last')")
        check(page == "level 1 completed", "the page reports it: %r" % page)
        before = state(b)
        b.wait_for(STATE_JS + ".storageIdle", 20)
        shot(b, shots, "3-demo-finished.png")
        b.navigate(url)
        b.wait_for_console("skyport-menu", 60, since=time.time())
        time.sleep(0.5)
        after = state(b)
        check(before["coins"] > 0 and after["coins"] == before["coins"],
              "a reload keeps the coins (%d before, %d after)" % (before["coins"], after["coins"]))
        check(before["unlockLevel"] >= 2 and after["unlockLevel"] == before["unlockLevel"],
              "a reload keeps the unlocked level (%d before, %d after)" % (before["unlockLevel"], after["unlockLevel"]))
        check(after["storagePersistent"], "the data folder is kept in the browser's storage")
        damaged_storage(b, url, after["unlockLevel"])
    finally:
        b.close()


def drag(b, start, end, steps=8, finger=1):
    b.touch("touchStart", [(start[0], start[1], finger)])
    for i in range(1, steps + 1):
        f = i / steps
        b.touch("touchMove", [(start[0] + (end[0] - start[0]) * f, start[1] + (end[1] - start[1]) * f, finger)])
        time.sleep(0.05)


def centre(o):
    x, y, w, h = o["rect"]
    return x + w / 2, y + h / 2


def joystick(b, path, shots):
    """A finger pushes the knob right and up: the axes and the plane's roll and pitch follow."""
    if not check(wait_object_active(b, path, 10), "the joystick is on screen in its mode"):
        return
    stick = obj(b, path)
    cx, cy = centre(stick)
    reach = stick["rect"][2] * 0.45
    drag(b, (cx, cy), (cx + reach, cy - reach))
    wait_state(b, "s.axes.Horizontal > 0.5 && s.axes.Vertical > 0.5 && s.aeroplane && "
               "Math.abs(s.aeroplane.roll) > 0.3 && Math.abs(s.aeroplane.pitch) > 0.3", 10)
    held = state(b)
    shot(b, shots, "4-joystick-held.png")
    b.touch("touchEnd", [])
    try:
        b.wait_for("(function(){var a = %s.axes; return Math.abs(a.Horizontal) < 0.05 && Math.abs(a.Vertical) < 0.05;})()"
                   % STATE_JS, 5)
    except TimeoutError:
        pass
    released = state(b)
    check(held["axes"]["Horizontal"] > 0.5 and held["axes"]["Vertical"] > 0.5,
          "the joystick pushed right and up sets the axes (%s)" % held["axes"])
    plane = held["aeroplane"] or {}
    check(abs(plane.get("roll", 0)) > 0.3 and abs(plane.get("pitch", 0)) > 0.3,
          "the aeroplane's roll and pitch inputs follow the joystick (%s)" % plane)
    check(abs(released["axes"]["Horizontal"]) < 0.05 and abs(released["axes"]["Vertical"]) < 0.05,
          "releasing the joystick centres it (%s)" % released["axes"])


def throttle_bar(b, path, shots):
    """A finger slides the throttle bar to the top: the throttle rises."""
    if not check(wait_object_active(b, path, 10), "the throttle bar is on screen in its mode"):
        return
    before = state(b)["aeroplane"] or {}
    x, y, w, h = obj(b, path)["rect"]
    drag(b, (x + w / 2, y + h * 0.9), (x + w / 2, y + h * 0.05), steps=10, finger=2)
    wait_state(b, "s.axes.Vertical > 0.5 && s.aeroplane && s.aeroplane.throttle > %f" % (before.get("throttle", 0) + 0.05), 20)
    during = state(b)
    shot(b, shots, "5-throttle-bar-up.png")
    # Back to idle before lifting (the bar stays where it is let go), so the aeroplane does not
    # run off while the other controls are tried.
    slide(b, [], 2, (x + w / 2, y + h * 0.05), (x + w / 2, y + h * 0.95), steps=4)
    b.touch("touchEnd", [])
    plane = during["aeroplane"] or {}
    check(during["axes"]["Vertical"] > 0.5, "the throttle bar at the top sets its axis (%s)" % during["axes"])
    check(plane.get("throttle", 0) > before.get("throttle", 0) + 0.05,
          "sliding the throttle bar up raises the aeroplane's throttle (%.3f -> %.3f)"
          % (before.get("throttle", 0), plane.get("throttle", 0)))


BRAKE = "/GameUI/Controls/FlightThrottle/BrakeButton"


def slide(b, held, finger, start, end, steps=8):
    """Moves one finger from start to end while the fingers in `held` stay where they are."""
    for i in range(1, steps + 1):
        f = i / steps
        b.touch("touchMove", held + [(start[0] + (end[0] - start[0]) * f, start[1] + (end[1] - start[1]) * f, finger)])
        time.sleep(0.05)


def wait_state(b, condition, timeout):
    """Waits until a JavaScript condition on the game's state `s` holds; false on a timeout."""
    try:
        b.wait_for("(function(s){ return %s; })(%s)" % (condition, STATE_JS), timeout)
        return True
    except TimeoutError:
        return False


def brake_with_second_finger(b, path, name, shots):
    """One finger holds the brake while another pushes the joystick (or slides the throttle bar
    up and back to idle): the game sees both at once, and the second finger lifting leaves the
    brake held. Waits on the game's state, not on the clock, as a loaded machine's frames are
    slow."""
    if not check(wait_object_active(b, BRAKE, 5), "the brake button is on screen beside the %s" % name):
        return
    bx, by = centre(obj(b, BRAKE))
    brake = [(bx, by, 3)]
    x, y, w, h = obj(b, path)["rect"]
    stick = name == "joystick"
    start = (x + w / 2, y + h / 2) if stick else (x + w / 2, y + h * 0.95)
    end = (start[0] + w * 0.45, start[1] - w * 0.45) if stick else (x + w / 2, y + h * 0.05)
    b.touch("touchStart", brake)
    braking = wait_state(b, "s.aeroplane && s.aeroplane.airBrakes", 10)
    b.touch("touchStart", brake + [(start[0], start[1], 4)])
    slide(b, brake, 4, start, end)
    if stick:
        seen = "s.axes.Horizontal > 0.5 && Math.abs(s.aeroplane.roll) > 0.3"
    else:
        seen = "s.axes.Vertical > 0.5 && s.aeroplane.throttleInput > 0.5"
    both = wait_state(b, "s.aeroplane && s.aeroplane.airBrakes && " + seen, 10)
    at_both = state(b)
    if not stick:
        # Back to idle at once, so the aeroplane stays slow and on the ground.
        slide(b, brake, 4, end, start, steps=4)
    # The second finger lifts (a touch end naming only it); the brake finger stays down until
    # the throttle has run down and the aeroplane is slower than it was.
    last = end if stick else start
    b.touch("touchEnd", [(last[0], last[1], 4)])
    idle = ("Math.abs(s.axes.Horizontal) < 0.05" if stick else
            "s.axes.Vertical < -0.5 && s.aeroplane.throttle < 0.02 && s.aeroplane.speed < %f"
            % ((at_both["aeroplane"] or {}).get("speed", 0)))
    one = wait_state(b, "s.aeroplane && s.aeroplane.airBrakes && " + idle, 30)
    at_one = state(b)
    b.touch("touchEnd", [])
    released = wait_state(b, "s.aeroplane && !s.aeroplane.airBrakes", 10)
    check(braking, "a finger on the brake button brakes")
    check(both, "the brake held by one finger and the %s moved by another both reach the aeroplane (%s, %s)"
          % (name, at_both["axes"], at_both["aeroplane"]))
    check(one, "the %s finger moves back and lifts, the brake stays held (%s, %s)"
          % (name, at_one["axes"], at_one["aeroplane"]))
    check(released, "lifting the brake finger releases the brake")


def touch_controls(url, shots):
    """Touches on the joystick and on the throttle bar move the aeroplane's controls."""
    b = cdp.Browser()
    try:
        b.emulate_phone_landscape()
        # A fixed frame time: the level advances by frames, not by the clock, so a loaded
        # machine's slow screenshots and round trips do not let the aeroplane run on meanwhile.
        b.navigate(url + "?scene=2&seed=1&dt=0.05")
        b.wait_for_console("skyport-first-frame", 60)
        hud = "/planeCamera/FlightHUD/FlightButtons"
        check(wait_object_active(b, "/Dialogs/ObjectiveDialog/Panel/OK", 30), "the level's mission dialog appears")
        time.sleep(0.8)
        tap_object(b, "/Dialogs/ObjectiveDialog/Panel/OK")
        check(wait_object_active(b, hud + "/StartEngine", 20), "the start-engine button appears")
        time.sleep(0.5)
        tap_object(b, hud + "/StartEngine")
        stick_path = hud + "/EngineRunning/Joystick"
        bar_path = "/GameUI/Controls/FlightThrottle/ThrottleBar"
        mode_path = hud + "/EngineRunning/ControlModeHolder/ControlMode"
        try:
            b.wait_for("(function(){var a = %s, b = %s; return (a && a.active) || (b && b.active);})()"
                       % (object_js(stick_path), object_js(bar_path)), 20)
        except TimeoutError:
            check(False, "the flight controls appear once the engine runs")
            return
        time.sleep(1.0)
        # Each control mode in turn: the throttle bar's first (the level starts in it), ending
        # with the brake held until the aeroplane has stopped; then the joystick's, whose mode
        # opens the throttle by itself, so its checks are kept short.
        for mode in ("bar", "stick"):
            path = stick_path if mode == "stick" else bar_path
            if not (obj(b, path) or {}).get("active"):
                tap_object(b, mode_path)
                wait_object_active(b, path, 10)
                time.sleep(0.5)
            if mode == "bar":
                throttle_bar(b, bar_path, shots)
                brake_with_second_finger(b, bar_path, "throttle bar", shots)
            else:
                brake_with_second_finger(b, stick_path, "joystick", shots)
                joystick(b, stick_path, shots)
        # The page going hidden (another app, screen off) pauses the game as focus loss does.
        check(not (obj(b, "/Dialogs/PauseDialog") or {}).get("active"), "the game runs unpaused while visible")
        b.evaluate("Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
                   "document.dispatchEvent(new Event('visibilitychange')); true")
        check(wait_object_active(b, "/Dialogs/PauseDialog", 10), "the page going hidden pauses the game")
        check(not b.errors, "no page errors: %s" % b.errors[:3])
    finally:
        b.close()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    shots = os.path.join(build, "test-shots")
    os.makedirs(shots, exist_ok=True)
    server, url = serve(build)
    b = cdp.Browser()
    try:
        b.emulate_phone_landscape()
        start_to_menu(b, url + "index.html", shots)
        s = state(b)
        check(s["scene"] == 1, "the menu scene runs (scene %d)" % s["scene"])
        check(s["drawable"] == [1830, 824] and s["window"] == [915, 412],
              "the canvas fills the page at the capped pixel ratio (%s drawable, %s window)" % (s["drawable"], s["window"]))
        portrait_hint(b)
        tall_phone(b, shots)
        check(not b.errors, "no page errors: %s" % b.errors[:3])
    finally:
        b.close()
    demo_and_reload(build, url + "index.html", shots)
    touch_controls(url + "index.html", shots)
    server.shutdown()
    print("%d check(s) failed" % len(failures) if failures else "all browser checks passed")
    return len(failures)


if __name__ == "__main__":
    sys.exit(main())
