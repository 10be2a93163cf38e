"""The whole campaign in the browser: the page from its splash, through the consent and the
menu, to level 12, played by the browser build's bots through the player's own inputs (taps
on the visible controls, the on-screen sticks and buttons, the gamepad), with the advertising
stand-in in its default random mode.

Each frame advances the game by a fixed 0.1 s (`?dt=0.1`), about the real pace of this
machine's software WebGL: a loaded machine's frames of 0.2 s and more make the bots' steering
too coarse (the desktop bots fail there too), while the native campaign is checked at 0.1 s.
`--real-clock` lets the frames follow the clock as a player's page does.

Usage: campaign_test.py BUILD_DIR [SEED] [--real-clock]
Prints the bots' progress lines; the exit code is 0 only when every level was completed and
the page ended with the campaign's own verdict."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "web"))
import cdp  # noqa: E402
from browser_test import STATE_JS, serve, png_is_blank  # noqa: E402

# The bots give a level up after 420 s of game time; twelve levels with their menus and
# adverts fit well within this at the browser's real-time pace.
LIMIT_SECONDS = 12 * 480


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    build = os.path.abspath(args[0] if args else "build-web")
    seed = args[1] if len(args) > 1 else "3"
    pace = "" if "--real-clock" in sys.argv else "&dt=0.1"
    shots = os.path.join(build, "test-shots")
    os.makedirs(shots, exist_ok=True)
    server, url = serve(build)
    b = cdp.Browser()
    start = time.time()
    printed = 0
    adverts = 0
    seen_advert = False
    verdict = None
    try:
        b.emulate_phone_landscape()
        b.navigate(url + "index.html?campaign&seed=" + seed + pace)
        while time.time() - start < LIMIT_SECONDS:
            lines = [text for _, _, text in list(b.console)]
            for text in lines[printed:]:
                if re.match(r"^(level \d+|unlockLevel is|aeroplane \d+)", text):
                    print("%6.0f s  %s" % (time.time() - start, text), flush=True)
            printed = len(lines)
            ended = b.evaluate("document.body.getAttribute('data-ended')")
            if ended is not None:
                verdict = int(ended)
                break
            try:
                advert = b.evaluate(STATE_JS + ".fullScreenAdvert")
            except RuntimeError:
                advert = None
            if advert and not seen_advert:
                adverts += 1
            seen_advert = bool(advert)
            time.sleep(0.5)
        lines = [text for _, _, text in list(b.console)]
        for text in lines[printed:]:
            if re.match(r"^(level \d+|unlockLevel is)", text):
                print("%6.0f s  %s" % (time.time() - start, text), flush=True)
        path = b.screenshot(os.path.join(shots, "campaign-end.png"))
        completed = sorted({int(m.group(1)) for m in (re.match(r"^level (\d+) completed", t) for t in lines) if m})
        failed = [t for t in lines if re.match(r"^level \d+ failed", t)]
        print("%.0f s; levels completed: %s; full-screen adverts seen: %d; page errors: %d"
              % (time.time() - start, completed, adverts, len(b.errors)))
        ok = (verdict == 0 and completed == list(range(1, 13)) and not failed and not b.errors
              and any(t == "unlockLevel is 13" for t in lines) and not png_is_blank(path))
        if verdict is None:
            print("FAIL the campaign did not end within %d s" % LIMIT_SECONDS)
        for t in failed:
            print("FAIL " + t)
        for e in b.errors[:3]:
            print("FAIL page error: " + e)
        print("the whole campaign was played in the browser" if ok else "FAIL the campaign in the browser")
        return 0 if ok else 1
    finally:
        b.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
