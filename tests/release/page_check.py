#!/usr/bin/env python3
"""Opens a page from disk in headless Chromium, as a visitor would, and checks it.

Drives the browser through its DevTools protocol on a pipe (no network port):
every image must load, the one video element must report its duration and play
(its time advancing), and a screenshot of the whole page is written.

    page_check.py PAGE.html SCREENSHOT.png [PROFILE_DIR]

Prints what it found as JSON; exits 1 when a check fails, 2 when the browser
cannot be driven.
"""
import base64
import json
import os
import subprocess
import sys
import tempfile

# Runs in the page once it has loaded; resolves to what the page shows.
PAGE_CHECKS = r"""
(async () => {
  const until = (test, what, limitMs) => new Promise((resolve, reject) => {
    const started = performance.now();
    const poll = () => {
      if (test()) return resolve();
      if (performance.now() - started > limitMs) return reject(new Error(what));
      setTimeout(poll, 50);
    };
    poll();
  });
  await until(() => document.readyState === 'complete', 'the page did not finish loading', 30000);
  const images = [...document.images].map(image => ({
    src: image.getAttribute('src'), loaded: image.complete && image.naturalWidth > 0,
    width: image.naturalWidth, height: image.naturalHeight }));
  const videos = [...document.querySelectorAll('video')];
  const result = { images, videos: videos.length };
  if (videos.length !== 1) return result;
  const video = videos[0];
  await until(() => video.readyState >= 1 || video.error, 'no video metadata', 30000);
  result.video = { src: video.getAttribute('src'), duration: video.duration,
                   width: video.videoWidth, height: video.videoHeight,
                   error: video.error ? video.error.code : 0 };
  if (video.error) return result;
  // Muted, as browsers let a page start a video without a click.
  video.muted = true;
  await video.play();
  const from = video.currentTime;
  await until(() => video.currentTime >= from + 0.5 || video.error, 'the video did not play', 30000);
  result.video.playedFrom = from;
  result.video.playedTo = video.currentTime;
  video.pause();
  // The screenshot shows a decoded frame from the graveyard rather than the black
  // the show starts with.
  video.currentTime = 47;
  await until(() => !video.seeking && Math.abs(video.currentTime - 47) < 0.1, 'no seek', 30000);
  result.height = document.documentElement.scrollHeight;
  return result;
})()
"""

FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--hide-scrollbars", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
    "--remote-debugging-pipe",
]


class Browser:
    """Chromium with the DevTools protocol on fds 3 (to it) and 4 (from it)."""

    def __init__(self, profile):
        to_read, self._to_write = os.pipe()
        self._from_read, from_write = os.pipe()
        # The child gets the pipe ends as fds 3 and 4, without close-on-exec (copied
        # out of the way first: a pipe end may already be fd 3 or 4).
        def place_pipes():
            reading, writing = os.dup(to_read), os.dup(from_write)
            os.dup2(reading, 3)
            os.dup2(writing, 4)
        self._process = subprocess.Popen(
            ["chromium", *FLAGS, f"--user-data-dir={profile}", "about:blank"],
            preexec_fn=place_pipes,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=False)
        os.close(to_read)
        os.close(from_write)
        self._buffer = b""
        self._next_id = 0

    def call(self, method, params=None, session=None):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_write, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read()
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]

    def _read(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._from_read, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def close(self):
        try:
            self.call("Browser.close")
        except RuntimeError:
            pass
        try:
            self._process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()


def failures(found, page_dir):
    """What a visitor would find wrong in the results of PAGE_CHECKS."""
    problems = []
    if not found["images"]:
        problems.append("the page shows no image")
    for image in found["images"]:
        if not image["loaded"]:
            problems.append(f"image {image['src']} did not load")
    if found["videos"] != 1:
        problems.append(f"{found['videos']} video elements, expected one")
        return problems
    video = found["video"]
    if video["error"]:
        problems.append(f"the video {video['src']} failed to load (MediaError {video['error']})")
        return problems
    if not video["duration"] or video["duration"] != video["duration"] or video["duration"] <= 0:
        problems.append(f"the video reports no duration: {video['duration']}")
    if video.get("playedTo", 0) < video.get("playedFrom", 0) + 0.5:
        problems.append("the video did not play")
    if not os.path.isfile(os.path.join(page_dir, video["src"])):
        problems.append(f"the video {video['src']} is not beside the page")
    return problems


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    page = os.path.abspath(sys.argv[1])
    screenshot = sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        profile = sys.argv[3] if len(sys.argv) == 4 else os.path.join(scratch, "profile")
        browser = Browser(profile)
        try:
            target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
            session = browser.call("Target.attachToTarget",
                                   {"targetId": target, "flatten": True})["sessionId"]
            browser.call("Emulation.setDeviceMetricsOverride",
                         {"width": 1280, "height": 900, "deviceScaleFactor": 1, "mobile": False},
                         session)
            browser.call("Page.enable", session=session)
            browser.call("Page.navigate", {"url": "file://" + page}, session)
            evaluated = browser.call("Runtime.evaluate",
                                     {"expression": PAGE_CHECKS, "awaitPromise": True,
                                      "returnByValue": True}, session)
            if "exceptionDetails" in evaluated:
                details = evaluated["exceptionDetails"]
                print(json.dumps(details.get("exception", details)), file=sys.stderr)
                return 1
            found = evaluated["result"]["value"]
            height = found.get("height", 900)
            shot = browser.call("Page.captureScreenshot",
                                {"format": "png", "captureBeyondViewport": True,
                                 "clip": {"x": 0, "y": 0, "width": 1280, "height": height,
                                          "scale": 1}}, session)
            with open(screenshot, "wb") as out:
                out.write(base64.b64decode(shot["data"]))
        except RuntimeError as error:
            print(f"page_check: {error}", file=sys.stderr)
            return 2
        finally:
            browser.close()
    print(json.dumps(found, indent=1))
    problems = failures(found, os.path.dirname(page))
    for problem in problems:
        print(f"page_check: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
