"""Helpers of the web view's end-to-end tests: a generated board in a temp directory, the real
bellwort-web on a free loopback port, plain HTTP requests, and headless Chromium driven through
its DevTools protocol over a pipe (no port, no network)."""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.dont_write_bytecode = True
SOURCE = os.environ.get("BELLWORT_SOURCE") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))
BIN = os.environ.get("BELLWORT_BIN") or os.path.join(SOURCE, "build", "release")
PROGRAM = os.path.join(BIN, "bellwort-web")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_until(seconds, check, what):
    """The first true value of check() within seconds, else the test fails naming what."""
    end = time.monotonic() + seconds
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            fail("waited %.0f s for %s" % (seconds, what))
        time.sleep(0.05)


class Board:
    """A demo board with its own BELLWORT.CFG, in a temp directory removed at the end."""

    def __init__(self, nodes=10, layout="53"):
        self.root = tempfile.mkdtemp(prefix="bellwort-web-")
        self.board = os.path.join(self.root, "board")
        subprocess.run([sys.executable, os.path.join(SOURCE, "demo", "generate.py"), "--quiet",
                        "--nodes", str(nodes), "--format", layout, self.board], check=True)
        self.usernet = os.path.join(self.board, "PCB", "MAIN", "USERNET.DAT")
        self.home = os.path.join(self.board, "BELLWORT")

    def set_node(self, node, **fields):
        arguments = [sys.executable, os.path.join(SOURCE, "demo", "set_node.py"), self.usernet,
                     str(node)]
        for name, value in fields.items():
            arguments += ["--" + name, value]
        subprocess.run(arguments, check=True)

    def snapshot(self):
        """Every file of the board with its bytes and change time, to prove nothing wrote."""
        files = {}
        for folder, _, names in os.walk(self.board):
            for name in names:
                path = os.path.join(folder, name)
                with open(path, "rb") as file:
                    files[path] = (file.read(), os.stat(path).st_mtime_ns)
        return files

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Server:
    """bellwort-web started in the board's Bellwort directory; its log is kept in a file."""

    def __init__(self, board, *arguments, listen="127.0.0.1:0", env=None, drive_map_only=False):
        self.log_path = os.path.join(board.root, "web-%d.log" % time.monotonic_ns())
        self.log = open(self.log_path, "w+b")
        environment = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"}
        if not drive_map_only:
            environment["BELLWORT_DRIVE_C"] = board.board
        environment.update(env or {})
        if drive_map_only:
            environment.pop("BELLWORT_DRIVE_C", None)
        self.process = subprocess.Popen([PROGRAM, "--listen", listen, *arguments],
                                        cwd=board.home, env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self.log)
        self.address = None

    def log_text(self):
        with open(self.log_path, "rb") as file:
            return file.read().decode("utf-8", "replace")

    def started(self, seconds=10):
        def listening():
            if self.process.poll() is not None:
                fail("bellwort-web ended at start:\n" + self.log_text())
            match = re.search(r"listening on http://([^/]+)/", self.log_text())
            return match and match.group(1)
        self.address = wait_until(seconds, listening, "bellwort-web to listen")
        return self

    def url(self, path="/"):
        return "http://%s%s" % (self.address, path)

    def ended(self, seconds=10):
        """The exit status, once it has ended by itself."""
        end = time.monotonic() + seconds
        while self.process.poll() is None:
            if time.monotonic() > end:
                self.process.kill()
                fail("bellwort-web did not end:\n" + self.log_text())
            time.sleep(0.05)
        return self.process.returncode

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        return self.process.returncode


def request(url, method="GET", headers=None, body=None):
    """(status, headers, body bytes) of one request; redirects are not followed."""

    class NoRedirect(urllib.request.HTTPRedirectHandler):
        def redirect_request(self, *args, **kwargs):
            return None

    opener = urllib.request.build_opener(NoRedirect)
    data = body.encode() if isinstance(body, str) else body
    req = urllib.request.Request(url, data=data, method=method, headers=headers or {})
    try:
        with opener.open(req, timeout=10) as answer:
            return answer.status, answer.headers, answer.read()
    except urllib.error.HTTPError as answer:
        return answer.code, answer.headers, answer.read()


class Browser:
    """Headless Chromium, one page, driven through the DevTools protocol on fds 3 and 4."""

    def __init__(self):
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        if not chromium:
            fail("these tests need Debian's chromium (tools/setup.sh installs it)")
        self.profile = tempfile.mkdtemp(prefix="bellwort-chromium-")
        to_browser = os.pipe()
        from_browser = os.pipe()
        flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-default-browser-check",
                 "--user-data-dir=" + self.profile, "--remote-debugging-pipe"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root

        def pipes_on_3_and_4():
            # Moved up first so that neither target is overwritten before it is read.
            high_in = os.dup2(to_browser[0], 100)
            high_out = os.dup2(from_browser[1], 101)
            os.dup2(high_in, 3)
            os.dup2(high_out, 4)

        self.process = subprocess.Popen([chromium, *flags, "about:blank"],
                                        preexec_fn=pipes_on_3_and_4, close_fds=False,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_browser[0])
        os.close(from_browser[1])
        self.out = to_browser[1]
        self.inp = from_browser[0]
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    def _message(self, timeout):
        import select
        while b"\0" not in self.buffer:
            ready, _, _ = select.select([self.inp], [], [], timeout)
            if not ready:
                fail("Chromium did not answer within %.0f s" % timeout)
            chunk = os.read(self.inp, 1 << 16)
            if not chunk:
                fail("Chromium ended")
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, timeout=20, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            message["sessionId"] = self.session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._message(timeout)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    fail("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            if "method" in answer:
                self.events.append(answer)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            fail("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", url=url)
        wait_until(15, lambda: self.call("Runtime.evaluate", expression="1") and any(
            e["method"] == "Page.loadEventFired" for e in self.events), "the page to load")

    def saw(self, method):
        self.call("Runtime.evaluate", expression="1")  # takes in the events sent meanwhile
        return [e for e in self.events if e["method"] == method]

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except SystemExit:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.out)
        os.close(self.inp)
        shutil.rmtree(self.profile, ignore_errors=True)
