#!/usr/bin/env python3
"""The show's page in headless Chromium, against the desktop program.

Serves the built page folder from a local `python3 -m http.server` on
127.0.0.1 and drives Chromium through its DevTools protocol on a pipe:

  wav     #wav=5 gives the bytes of `velmora --wav --seconds 5`, and the audio
          context played exactly those samples
  frame   #frame=T&size=160x90 at three show times is at least 35 dB PSNR
          against `velmora --frame T --size 160x90`
  live    the page has WebGL 2; #start=0 started with the Start button draws
          a picture that changes over a few seconds

Every case also fails on an error in the page's console or an uncaught
exception.

    web_check.py SITE_DIR VELMORA SCRATCH_DIR CASE

Exits 0 when the case passes, 1 when it fails, 2 when the browser or the
server cannot be driven.
"""
import base64
import json
import math
import os
import re
import select
import subprocess
import sys
import time
import zlib

FLAGS = [
    "--headless", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-gpu-sandbox", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--mute-audio",
    "--autoplay-policy=no-user-gesture-required", "--remote-debugging-pipe",
]
FRAME_TIMES = ["3.5", "40", "100"]
FRAME_SIZE = (160, 90)
MIN_PSNR_DB = 35.0
WAV_SECONDS = 5


class Browser:
    """Chromium with the DevTools protocol on fds 3 (to it) and 4 (from it)."""

    def __init__(self, profile):
        to_read, self._to_write = os.pipe()
        self._from_read, from_write = os.pipe()

        def place_pipes():
            reading, writing = os.dup(to_read), os.dup(from_write)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self._process = subprocess.Popen(
            ["chromium", *FLAGS, f"--user-data-dir={profile}", "about:blank"],
            preexec_fn=place_pipes, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            close_fds=False)
        os.close(to_read)
        os.close(from_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []

    def call(self, method, params=None, session=None, timeout=300):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_write, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read(deadline, method)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]
            if "method" in reply:
                self.events.append(reply)

    def _read(self, deadline, method):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_read], [], [], left)[0]:
                raise RuntimeError(f"{method}: no answer in time")
            chunk = os.read(self._from_read, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def close(self):
        try:
            self.call("Browser.close", timeout=20)
        except RuntimeError:
            pass
        try:
            self._process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()


def console_errors(events):
    """Errors the page reported: console.error, uncaught exceptions, failed loads."""
    errors = []
    for event in events:
        method, params = event["method"], event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") == "error":
            errors.append(" ".join(str(a.get("value", a.get("description", "")))
                                   for a in params.get("args", [])))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            errors.append(details.get("exception", {}).get("description") or details.get("text"))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            errors.append(params["entry"].get("text"))
    return errors


class Page:
    def __init__(self, browser, url):
        self.browser = browser
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.target = target
        self.session = browser.call("Target.attachToTarget",
                                    {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            browser.call(f"{domain}.enable", session=self.session)
        browser.call("Page.navigate", {"url": url}, self.session)
        # Until the new document has loaded, an evaluation would run in the old
        # one and never see its result.
        deadline = time.monotonic() + 60
        while self.evaluate("location.href + ' ' + document.readyState",
                            timeout=600) != f"{url} complete":
            if time.monotonic() > deadline:
                raise RuntimeError(f"{url} did not load")
            time.sleep(0.2)

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})

    def evaluate(self, expression, timeout=300):
        evaluated = self.browser.call(
            "Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                 "returnByValue": True}, self.session, timeout=timeout)
        if "exceptionDetails" in evaluated:
            details = evaluated["exceptionDetails"]
            raise RuntimeError(details.get("exception", {}).get("description") or str(details))
        return evaluated["result"].get("value")

    def result(self, timeout_s):
        """The page's #velmora-result once it has data-done: text and attributes."""
        return self.evaluate(f"""new Promise((resolve, reject) => {{
            const started = performance.now();
            const poll = () => {{
              const e = document.getElementById('velmora-result');
              if (e && e.hasAttribute('data-done')) return resolve({{
                text: e.textContent,
                differing: e.getAttribute('data-played-differing'),
                error: document.getElementById('velmora-error').textContent }});
              if (performance.now() - started > {timeout_s * 1000}) return reject(
                new Error('no result in {timeout_s} s'));
              setTimeout(poll, 100);
            }};
            poll();
          }})""", timeout=timeout_s + 30)


def data_url_bytes(text):
    match = re.match(r"data:[^;]+;base64,(.*)$", text, re.S)
    if not match:
        raise RuntimeError(f"not a data URL: {text[:80]!r}")
    return base64.b64decode(match.group(1))


def png_rgb(data):
    """Width, height and RGB bytes of an 8-bit RGB or RGBA, non-interlaced PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise RuntimeError("not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour, interlace = header[8], header[9], header[12]
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise RuntimeError(f"unexpected PNG format: depth {depth}, colour {colour}")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + predictor) & 0xFF
        rows.append(line)
        previous = line
    rgb = bytearray()
    for line in rows:
        for x in range(width):
            rgb += line[x * channels:x * channels + 3]
    return width, height, bytes(rgb)


def psnr(a, b):
    if len(a) != len(b):
        raise RuntimeError("pictures of different sizes")
    squared = sum((x - y) * (x - y) for x, y in zip(a, b)) / len(a)
    return math.inf if squared == 0 else 10 * math.log10(255 * 255 / squared)


def run_velmora(velmora, *arguments):
    done = subprocess.run([velmora, *arguments], capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise RuntimeError(f"velmora {' '.join(arguments)}: {done.stderr.strip()}")


def check_wav(browser, base, velmora, scratch):
    problems = []
    desktop = os.path.join(scratch, "desktop.wav")
    run_velmora(velmora, "--wav", desktop, "--seconds", str(WAV_SECONDS))
    page = Page(browser, f"{base}#wav={WAV_SECONDS}")
    found = page.result(240)
    web = data_url_bytes(found["text"])
    with open(os.path.join(scratch, "web.wav"), "wb") as out:
        out.write(web)
    with open(desktop, "rb") as file:
        expected = file.read()
    if web != expected:
        at = next((i for i, (x, y) in enumerate(zip(web, expected)) if x != y),
                  min(len(web), len(expected)))
        problems.append(f"#wav={WAV_SECONDS} differs from velmora --wav: {len(web)} bytes "
                        f"against {len(expected)}, first difference at byte {at}")
    if found["differing"] != "0":
        problems.append(f"the audio context played {found['differing']} frames other than "
                        "the samples in the WAV")
    print(json.dumps({"wav_bytes": len(web), "identical": web == expected}))
    return problems


def check_frame(browser, base, velmora, scratch):
    problems, figures = [], {}
    size = f"{FRAME_SIZE[0]}x{FRAME_SIZE[1]}"
    for at in FRAME_TIMES:
        desktop = os.path.join(scratch, f"desktop-{at}.png")
        run_velmora(velmora, "--frame", at, "--size", size, "--out", desktop)
        page = Page(browser, f"{base}#frame={at}&size={size}")
        # SwiftShader compiles a scene's ray march slowly on a busy machine.
        found = page.result(540)
        page.close()
        if not found["text"]:
            problems.append(f"#frame={at} gave no picture: {found['error']}")
            continue
        web_png = data_url_bytes(found["text"])
        with open(os.path.join(scratch, f"web-{at}.png"), "wb") as out:
            out.write(web_png)
        web = png_rgb(web_png)
        with open(desktop, "rb") as file:
            expected = png_rgb(file.read())
        if web[:2] != expected[:2]:
            problems.append(f"#frame={at} is {web[0]}x{web[1]}, not {size}")
            continue
        figures[at] = round(psnr(web[2], expected[2]), 2)
        print(f"#frame={at}: {figures[at]} dB", file=sys.stderr, flush=True)
        if figures[at] < MIN_PSNR_DB:
            problems.append(f"#frame={at}: {figures[at]} dB PSNR against velmora --frame, "
                            f"below {MIN_PSNR_DB}")
    print(json.dumps({"psnr_db": figures}))
    return problems


def check_live(browser, base, scratch):
    problems = []
    page = Page(browser, f"{base}#start=0&size=320x180")
    has_webgl2 = page.evaluate("""new Promise((resolve) => {
        const go = () => resolve(!!document.createElement('canvas').getContext('webgl2'));
        document.readyState === 'complete' ? go() : addEventListener('load', go); })""")
    if not has_webgl2:
        return ["the browser gave the page no WebGL 2 context"]
    page.evaluate("""new Promise((resolve, reject) => {
        const started = performance.now();
        const poll = () => {
          const button = document.getElementById('velmora-start');
          if (button && !button.hidden) { button.click(); return resolve(); }
          if (performance.now() - started > 30000) return reject(new Error('no Start button'));
          setTimeout(poll, 100);
        };
        poll(); })""")
    # Pictures of the canvas a few seconds apart, once the show draws.
    grab = "document.getElementById('velmora-canvas').toDataURL('image/png')"
    shots = []
    for _ in range(3):
        time.sleep(3)
        shots.append(page.evaluate(grab))
    with open(os.path.join(scratch, "live.png"), "wb") as out:
        out.write(data_url_bytes(shots[-1]))
    width, height, _ = png_rgb(data_url_bytes(shots[-1]))
    if (width, height) != (320, 180):
        problems.append(f"the live canvas is {width}x{height}, not 320x180")
    if len(set(shots)) < 2:
        problems.append("the live show's canvas did not change over 9 s")
    error = page.evaluate("document.getElementById('velmora-error').textContent")
    if error:
        problems.append(f"the page shows an error: {error}")
    print(json.dumps({"distinct_pictures": len(set(shots))}))
    return problems


def serve(site):
    server = subprocess.Popen(
        [sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
         "--directory", site], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    match = re.search(r"port (\d+)", line)
    if not match:
        server.kill()
        raise RuntimeError(f"the local server did not start: {line!r}")
    return server, f"http://127.0.0.1:{match.group(1)}/index.html"


def main():
    if len(sys.argv) != 5 or sys.argv[4] not in ("wav", "frame", "live"):
        print(__doc__, file=sys.stderr)
        return 2
    site, velmora, scratch, case = sys.argv[1:]
    if not os.path.isfile(os.path.join(site, "index.html")):
        print(f"web_check: no built page in {site} (scripts/build-web makes it)", file=sys.stderr)
        return 1
    os.makedirs(scratch, exist_ok=True)
    server, base = serve(site)
    browser = Browser(os.path.join(scratch, f"profile-{case}-{os.getpid()}"))
    try:
        if case == "wav":
            problems = check_wav(browser, base, velmora, scratch)
        elif case == "frame":
            problems = check_frame(browser, base, velmora, scratch)
        else:
            problems = check_live(browser, base, scratch)
        problems += [f"console: {error}" for error in console_errors(browser.events)]
    except RuntimeError as error:
        print(f"web_check: {error}", file=sys.stderr)
        for error in console_errors(browser.events):
            print(f"web_check: console: {error}", file=sys.stderr)
        return 2
    finally:
        browser.close()
        server.kill()
        server.wait()
    for problem in problems:
        print(f"web_check: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
