#!/usr/bin/env python3
"""The browser build in a real browser: Debian's chromium, headless, on its
software GL, opens the served page with a scripted run, reads the run's
report and figures from the page, takes a screenshot, then reloads the
game and reads the stored keys back.

usage: browser_test.py [SITE] [--out DIR]
  SITE  the built page (default build/web, made by tools/web.sh)
  DIR   where the screenshot and the page's figures go (default build/web-test)

Chromium is driven over its debugging pipe (file descriptors 3 and 4,
JSON messages ending in a NUL byte), so no extra client is needed.
"""
import argparse
import json
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
PAGE_SECONDS = 120  # a run that has not ended by then has failed
DIG_RUN = "?scene=2&frames=400&input=input/dig_ahead.txt"
READ_BACK = "?scene=2&frames=0"
TOUCH_RUN = "?scene=2&frames=400&memory"
FIRST_START = "?frames=120&memory"  # as a player's first visit: the boot scene chooses
PLAY_ON = "?scene=2&memory"  # no frames=N: the page plays until the player quits
WIDTH, HEIGHT = 1280, 720  # what the input scripts are written for


class Browser:
    """One headless chromium with a fresh profile, driven over its pipe."""

    def __init__(self, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        flags = ["--headless", "--disable-gpu", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                 "--remote-debugging-pipe", f"--window-size={WIDTH},{HEIGHT}",
                 "--autoplay-policy=no-user-gesture-required"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # chromium's sandbox refuses to run as root

        def pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen([shutil.which("chromium") or "chromium", *flags, "about:blank"],
                                        pass_fds=(3, 4), preexec_fn=pipes,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable", session=True)
        # The page's own size, whatever the window around it.
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=WIDTH, height=HEIGHT,
                  deviceScaleFactor=1, mobile=False)

    def close(self):
        self.process.kill()
        self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)

    def _read(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise TimeoutError("the browser did not answer in time (is the page stuck?)")
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=False, timeout=PAGE_SECONDS, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            self.events.append(reply)

    def wait_event(self, method, timeout=PAGE_SECONDS):
        deadline = time.monotonic() + timeout
        while True:
            for i, e in enumerate(self.events):
                if e.get("method") == method:
                    return self.events.pop(i)
            self.events.append(self._read(deadline))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"page script failed: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def open(self, url, while_running=None):
        """Loads the page and waits until its run has ended; returns what the
        page kept. `while_running` is called once the game has started."""
        self.events.clear()
        self.call("Page.navigate", session=True, url=url)
        self.wait_event("Page.loadEventFired")
        if while_running:
            self.evaluate("new Promise(function wait(r) { hoverdig.status === 'loading' ? "
                          "setTimeout(() => wait(r), 20) : r(); })")
            while_running()
        # The run ends (or fails) on its own; the page keeps the outcome.
        outcome = ("Promise.race([hoverdig.done, new Promise(r => setTimeout(r, %d))]).then(() => JSON.stringify("
                   "{status: hoverdig.status, report: hoverdig.report, stats: hoverdig.stats, "
                   "messages: hoverdig.messages}))" % (PAGE_SECONDS * 1000))
        page = json.loads(self.evaluate(outcome))
        page["console"] = [console_text(e) for e in self.events if console_text(e)]
        return page

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", session=True, type=kind, touchPoints=points)

    def drag_up(self):
        """A finger, as dig_ahead.txt's pointer: down right of the next-level
        button, up by more than the joystick's half size, held five seconds."""
        self.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=1)
        x, y = 900, HEIGHT - 160  # CSS pixels run down from the top
        self.touch("touchStart", x, y)
        for dy in (100, 220):
            time.sleep(0.05)
            self.touch("touchMove", x, y - dy)
        time.sleep(5)
        self.touch("touchEnd", x, y - 220)

    def key(self, name, code):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", session=True, type=kind, key=name, code=name,
                      windowsVirtualKeyCode=code)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y, button="left", clickCount=1)

    def pause_and_quit(self, shot):
        """Esc, a picture of the paused screen, then a click on its Quit
        button (laid out as the game lays it out on 1280 x 720: the panel's
        lower button, in the middle)."""
        time.sleep(1)
        self.key("Escape", 27)
        time.sleep(1)
        self.screenshot(shot)
        self.click(WIDTH / 2, 487)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", session=True, format="png")["data"]
        import base64
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


def console_text(event):
    """What the browser itself said about the page: its errors and warnings
    (WebGL's among them) and exceptions. The game's own lines are in the
    page's messages."""
    params = event.get("params", {})
    method = event.get("method")
    if method == "Runtime.exceptionThrown":
        details = params.get("exceptionDetails", {})
        return "exception: " + details.get("exception", {}).get("description", details.get("text", ""))
    if method == "Log.entryAdded" and params["entry"].get("level") in ("error", "warning"):
        return params["entry"].get("text", "")
    return ""


# Said by the driver when a frame waits for the software compositor; it
# measures the machine, not the game.
NOT_FAULTS = ("GPU stall due to ReadPixels",)


def png_colours(path):
    """How many different colours a PNG of 8-bit RGB or RGBA pixels holds."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: not an 8-bit RGB(A) picture")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            a = row[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(row))
        prev = row
    colours = set()
    for row in rows[::4]:
        for x in range(0, stride, channels * 4):
            colours.add(row[x:x + 3])
    return colours


class Results:
    def __init__(self):
        self.passed = self.failed = 0

    def check(self, name, faults):
        if faults:
            self.failed += 1
            print(f"FAIL {name}")
            for fault in faults:
                print(f"     {fault}")
        else:
            self.passed += 1
            print(f"PASS {name}")


def run_faults(page):
    """What is wrong with a page run that should have ended cleanly."""
    faults = []
    if page["status"] != "finished":
        faults.append(f"the run did not end (status {page['status']})")
    report = page.get("report") or {}
    log = report.get("log", {})
    if log.get("error"):
        faults.append(f"the game logged {log.get('error')} error(s): {report.get('errors')}")
    if log.get("warning"):
        faults.append(f"the game logged {log.get('warning')} warning(s)")
    # Every warning is a fault now: each picture, mesh and list the content
    # names is packed, so a normal run warns of nothing.
    for line in page["messages"]:
        if line.startswith(("[error]", "[warning]")) or not line.startswith("["):
            faults.append(f"the game said: {line}")
    for line in page["console"]:
        if not any(n in line for n in NOT_FAULTS):
            faults.append(f"the browser said: {line}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", nargs="?", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "web-test"))
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, "hoverdig.wasm")):
        sys.exit(f"browser_test.py: {args.site} holds no built game (run bash tools/web.sh)")
    os.makedirs(args.out, exist_ok=True)

    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "web_serve.py"), args.site, "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    address = server.stdout.readline().split(" at ")[-1].strip()
    profile = tempfile.mkdtemp(prefix="hoverdig-browser-")
    results = Results()
    browser = None
    try:
        if not address.startswith("http://127.0.0.1:"):
            raise RuntimeError("the page server did not start")
        browser = Browser(profile)

        # Five seconds of digging in the first level, from a fresh profile.
        dig = browser.open(address + DIG_RUN)
        shot = os.path.join(args.out, "dig.png")
        browser.screenshot(shot)
        with open(os.path.join(args.out, "dig.json"), "w") as f:
            json.dump({k: dig[k] for k in ("status", "stats", "report")}, f, indent=2)
        prefs = (dig.get("report") or {}).get("prefs", {})
        faults = run_faults(dig)
        if not (prefs.get("Cash", 0) > 0 or prefs.get("Gem", 0) > 0):
            faults.append(f"digging credited neither Cash nor Gem; stored keys: {prefs}")
        if not any(k.startswith("TILE_") for k in prefs):
            faults.append("no tile was saved as destroyed")
        colours = len(png_colours(shot))
        if colours < 50:
            faults.append(f"the screenshot {shot} shows only {colours} colours: the game was not drawn")
        results.check("digging in the browser credits Cash or Gem, with a picture", faults)

        # Every key stored by that run comes back after the page is loaded anew.
        browser.evaluate("hoverdig.whenSaved()")
        back = browser.open(address + READ_BACK)
        stored = (back.get("report") or {}).get("prefs", {})
        faults = run_faults(back)
        lost = {k: v for k, v in prefs.items() if stored.get(k) != v}
        if not prefs or lost:
            faults.append(f"keys not read back as stored: {lost or 'none were stored'} (read back: {stored})")
        results.check("the save survives a page reload", faults)

        # A finger on the page steers as the script's pointer does.
        touched = browser.open(address + TOUCH_RUN, while_running=browser.drag_up)
        faults = run_faults(touched)
        prefs = (touched.get("report") or {}).get("prefs", {})
        if not (prefs.get("Cash", 0) > 0 or prefs.get("Gem", 0) > 0):
            faults.append(f"the finger dug nothing up; stored keys: {prefs}")
        results.check("a finger steers the machine into the tiles", faults)

        # A first visit opens on the boot scene, which loads the tutorial in
        # the background (there is no thread in the page to read it on).
        first = browser.open(address + FIRST_START)
        browser.screenshot(os.path.join(args.out, "first.png"))
        faults = run_faults(first)
        if (first.get("report") or {}).get("scene") != 1:
            faults.append(f"the boot scene did not open the tutorial: {first.get('report')}")
        results.check("a first visit starts the tutorial", faults)

        # Quit on the paused screen ends the game on the page, the save written.
        paused = os.path.join(args.out, "paused.png")
        quit_run = browser.open(address + PLAY_ON, while_running=lambda: browser.pause_and_quit(paused))
        faults = run_faults(quit_run)
        shown = browser.evaluate("document.getElementById('status').textContent")
        if "Reload the page" not in shown:
            faults.append(f"the page does not say the game has ended: {shown!r}")
        results.check("Quit on the paused screen ends the game", faults)

        stats = dig.get("stats") or {}
        print(f"figures: first picture {stats.get('firstPictureMs', 0):.0f} ms after navigation start, "
              f"{stats.get('picturesPerSecond', 0):.1f} pictures a second over {stats.get('pictures', 0)} pictures "
              f"of {stats.get('width')}x{stats.get('height')} drawn at a mean scale of "
              f"{stats.get('meanRenderScale', 1):.2f} (last {stats.get('renderScale', 1):.2f}), "
              f"step median {stats.get('stepMedianMs', 0):.2f} ms; "
              f"hoverdig.wasm + hoverdig.data {sum(os.path.getsize(os.path.join(args.site, f)) for f in ('hoverdig.wasm', 'hoverdig.data')) // 1024} KiB; "
              f"screenshot {shot}")
    except (RuntimeError, TimeoutError, OSError, StopIteration, ValueError) as e:
        results.check("the browser test ran", [str(e)])
    finally:
        if browser:
            browser.close()
        server.kill()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"{results.passed} passed, {results.failed} failed")
    return 1 if results.failed else 0


if __name__ == "__main__":
    sys.exit(main())
