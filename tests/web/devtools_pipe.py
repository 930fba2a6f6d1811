"""A headless Chromium with one tab, driven through its DevTools protocol on
a pipe (--remote-debugging-pipe): nothing but Python's standard library is
needed. Used by the page's tests and its benchmark."""
import json
import os
import shutil
import subprocess
import time


def find_chromium():
    return shutil.which("chromium") or shutil.which("chromium-browser")


class Browser:
    """One headless Chromium with one tab, spoken to over --remote-debugging-pipe."""

    def __init__(self, browser_path, folder):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def pipes_at_3_and_4():
            # Copied out of the way first: either end may already be 3 or 4.
            reading, writing = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen(
            [browser_path, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--remote-debugging-pipe", f"--user-data-dir={folder}/profile", "about:blank"],
            close_fds=False, preexec_fn=pipes_at_3_and_4,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.pending = b""
        self.next_id = 0
        self.session = None
        target = self.command("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.command("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.command("Page.enable")
        self.downloads = os.path.join(folder, "downloads")
        os.mkdir(self.downloads)
        self.command("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads},
                     browser_wide=True)

    def close(self):
        os.close(self.to_browser)
        self.process.kill()
        self.process.wait()
        os.close(self.from_browser)

    def command(self, method, params=None, browser_wide=False, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if self.session and not browser_wide:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            while b"\0" not in self.pending:
                if time.monotonic() > deadline:
                    raise TimeoutError(f"{method}: no answer")
                chunk = os.read(self.from_browser, 1 << 20)
                if not chunk:
                    raise RuntimeError("Chromium went away")
                self.pending += chunk
            raw, self.pending = self.pending.split(b"\0", 1)
            answer = json.loads(raw)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer["result"]

    def run(self, expression, timeout=60):
        """The value of a JavaScript expression in the page (awaited when a promise)."""
        result = self.command("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                   "returnByValue": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, page, query=""):
        """Opens the HTML file `page` from disk, with `query` after its address."""
        self.command("Page.navigate", {"url": "file://" + os.path.abspath(page) + query})
        self.wait_for("document.readyState === 'complete' && document.getElementById('room') !== null")

    def wait_for(self, condition, timeout=60):
        """Waits until `condition` holds in the page; returns how long that took, in seconds."""
        return self.run(f"""new Promise((resolve, reject) => {{
            const started = performance.now();
            const poll = () => {{
                let holds = false;
                try {{ holds = Boolean({condition}); }} catch (error) {{}}
                if (holds) resolve((performance.now() - started) / 1000);
                else if (performance.now() - started > {timeout * 1000}) reject(new Error("waited in vain for: " + {json.dumps(condition)}));
                else setTimeout(poll, 20);
            }};
            poll();
        }})""", timeout=timeout + 10)

    def settled(self, timeout=60):
        return self.wait_for("document.querySelector('main').dataset.state === 'done'", timeout)

    def text(self, element_id):
        return self.run(f"document.getElementById({json.dumps(element_id)}).textContent")

    def visible(self, element_id):
        return not self.run(f"document.getElementById({json.dumps(element_id)}).hidden")

    def key(self, key, text=None):
        codes = {"Tab": 9, "Enter": 13, "ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40}
        down = {"type": "keyDown", "key": key,
                "windowsVirtualKeyCode": codes.get(key, 0)}
        if text is not None:
            down["text"] = text
        self.command("Input.dispatchKeyEvent", down)
        self.command("Input.dispatchKeyEvent", {"type": "keyUp", "key": key,
                                                "windowsVirtualKeyCode": codes.get(key, 0)})

    def type(self, text):
        for character in text:
            self.key(character, character)

    def drag(self, path, x, y, kinds=("dragEnter", "dragOver", "drop")):
        """Drags the file at `path` onto the page's point (x, y), as from a file manager."""
        data = {"items": [], "files": [os.path.abspath(path)], "dragOperationsMask": 1}
        for kind in kinds:
            self.command("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})

    def screenshot(self, path, width, height):
        """Saves the page as a PNG of `width` x `height` CSS pixels."""
        import base64
        self.command("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        shot = self.command("Page.captureScreenshot", {"format": "png"})
        with open(path, "wb") as picture:
            picture.write(base64.b64decode(shot["data"]))
