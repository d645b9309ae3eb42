#!/usr/bin/env python3
"""Loads pages of a gallery in headless chromium through the DevTools
protocol on a pipe, and reports what a person's browser would do with them.

  browse_gallery.py CHROMIUM DIR PAGE SHOT [PAGE SHOT ...]

For each page (a file in DIR) it prints one line, "PAGE requests=N
outside=N errors=N images=LOADED/IN_VIEW phone_width=W" (W: how wide the
page lays out on a screen 390 pixels wide), then each request outside DIR and
each console error or exception on lines of their own, and saves a
screenshot of the page's first 1280 x 1600 pixels in SHOT. Exits 77 when
chromium does not start, 1 when the protocol breaks down."""

import base64
import json
import os
import subprocess
import sys
import tempfile
import time


class Browser:
    def __init__(self, chromium, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--remote-debugging-pipe", "--user-data-dir=" + profile,
                "--window-size=1280,1600", "--hide-scrollbars"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")

        def pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, preexec_fn=pipes, pass_fds=(3, 4),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.wait_for(lambda m: m.get("id") == self.next_id)

    def read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise EOFError("chromium closed the pipe")
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def wait_for(self, match):
        for i, event in enumerate(self.events):
            if match(event):
                return self.events.pop(i)
        while True:
            message = self.read_message()
            if match(message):
                if "error" in message:
                    raise RuntimeError(json.dumps(message["error"]))
                return message
            self.events.append(message)

    def close(self):
        try:
            self.send("Browser.close")
        except (EOFError, OSError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def browse(browser, folder, page, shot):
    target = browser.send("Target.createTarget", {"url": "about:blank"})["result"]["targetId"]
    session = browser.send("Target.attachToTarget",
                           {"targetId": target, "flatten": True})["result"]["sessionId"]
    for domain in ("Page", "Runtime", "Log", "Network"):
        browser.send(domain + ".enable", session=session)
    url = "file://" + os.path.join(folder, page)
    browser.send("Page.navigate", {"url": url}, session=session)
    browser.wait_for(lambda m: m.get("method") == "Page.loadEventFired"
                     and m.get("sessionId") == session)
    # Lazy pictures that come into view, and anything late, have their time.
    deadline = time.time() + 1.5
    while time.time() < deadline:
        browser.send("Runtime.evaluate", {"expression": "1"}, session=session)
        time.sleep(0.1)
    images = browser.send("Runtime.evaluate", {
        "expression": "(() => { const shown = Array.from(document.images).filter(i => "
                      "i.getBoundingClientRect().top < innerHeight); return "
                      "shown.filter(i => i.complete && i.naturalWidth > 0).length + '/' + "
                      "shown.length; })()", "returnByValue": True}, session=session)
    loaded = images["result"]["result"]["value"]
    picture = browser.send("Page.captureScreenshot", {"format": "png"}, session=session)
    with open(shot, "wb") as out:
        out.write(base64.b64decode(picture["result"]["data"]))
    # At a phone's width nothing may reach past the screen's edge.
    browser.send("Emulation.setDeviceMetricsOverride",
                 {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True},
                 session=session)
    width = browser.send("Runtime.evaluate", {
        "expression": "document.documentElement.scrollWidth", "returnByValue": True},
        session=session)["result"]["result"]["value"]
    requests, outside, errors = [], [], []
    inside = "file://" + folder.rstrip("/") + "/"
    for event in browser.events:
        if event.get("sessionId") != session:
            continue
        method, params = event.get("method"), event.get("params", {})
        if method == "Network.requestWillBeSent":
            request = params["request"]["url"]
            requests.append(request)
            if not request.startswith(inside) and not request.startswith("data:"):
                outside.append(request)
        elif method == "Runtime.exceptionThrown":
            errors.append(json.dumps(params["exceptionDetails"].get("text")))
        elif method == "Runtime.consoleAPICalled" and params.get("type") == "error":
            errors.append(json.dumps(params.get("args")))
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            errors.append(params["entry"].get("text", "") + " " + params["entry"].get("url", ""))
        elif method == "Network.loadingFailed":
            errors.append("failed load: " + params.get("errorText", ""))
    browser.events = [e for e in browser.events if e.get("sessionId") != session]
    browser.send("Target.closeTarget", {"targetId": target})
    print(f"{page} requests={len(requests)} outside={len(outside)} errors={len(errors)} "
          f"images={loaded} phone_width={width}")
    for line in outside:
        print("  outside: " + line)
    for line in errors:
        print("  error: " + line)


def main():
    chromium, folder = sys.argv[1], os.path.abspath(sys.argv[2])
    pages = sys.argv[3:]
    with tempfile.TemporaryDirectory() as profile:
        try:
            browser = Browser(chromium, profile)
            browser.send("Browser.getVersion")
        except (OSError, EOFError) as error:
            print("chromium does not start: " + str(error))
            return 77
        try:
            for page, shot in zip(pages[::2], pages[1::2]):
                browse(browser, folder, page, shot)
        except (EOFError, RuntimeError, KeyError) as error:
            print("the DevTools protocol broke down: " + str(error))
            return 1
        finally:
            browser.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
