"""What the web view's benchmarks share: a generated board in a temp directory, the real
bellwort-web started on a free loopback port with its log in a file, its processor time from
/proc, and a live connection to /events taken apart into its events."""

import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.join(os.environ.get("BELLWORT_BIN", os.path.join(SOURCE, "build", "release")),
                       "bellwort-web")


def make_board(work, nodes, layout="53"):
    """A demo board of the given size; returns its folder and its USERNET.DAT. Past the
    demo's 999 nodes (53-byte layout only) the nodes of its first 999 repeat."""
    board = os.path.join(work, "board")
    subprocess.run([sys.executable, os.path.join(SOURCE, "demo", "generate.py"), "--quiet",
                    "--nodes", str(min(nodes, 999)), "--format", layout, board], check=True)
    usernet = os.path.join(board, "PCB", "MAIN", "USERNET.DAT")
    if nodes > 999:
        with open(usernet, "rb") as file:
            records = file.read()
        with open(usernet, "wb") as file:
            file.write((records * (nodes // 999 + 1))[:nodes * 53])
    return board, usernet


class WebServer:
    """bellwort-web on a board, its log kept in the work folder as a sysop's would be."""

    def __init__(self, work, board, *arguments):
        self.log = open(os.path.join(work, "web-%d.log" % time.monotonic_ns()), "w+b")
        self.process = subprocess.Popen(
            [PROGRAM, "--listen", "127.0.0.1:0", *arguments], cwd=os.path.join(board, "BELLWORT"),
            env={"PATH": "/usr/bin:/bin", "BELLWORT_DRIVE_C": board}, stdout=subprocess.DEVNULL,
            stderr=self.log)
        self.address = None
        deadline = time.monotonic() + 20
        while self.address is None and time.monotonic() < deadline and self.process.poll() is None:
            time.sleep(0.05)
            self.log.seek(0)
            match = re.search(rb"listening on http://([^/]+)/", self.log.read())
            self.address = match and match.group(1).decode()

    def log_text(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class EventStream:
    """One live connection to /events: blocking reads of its Server-Sent Events."""

    def __init__(self, address):
        host, port = address.rsplit(":", 1)
        self.sock = socket.create_connection((host, int(port)), timeout=10)
        self.sock.sendall(b"GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        self.raw = b""
        self.body = b""
        self.head = False

    def next_event(self, timeout):
        """(kind, data as JSON) of the next event, or None after timeout seconds."""
        end = time.monotonic() + timeout
        while b"\n\n" not in self.body:
            left = end - time.monotonic()
            if left <= 0:
                return None
            self.sock.settimeout(left)
            try:
                chunk = self.sock.recv(1 << 16)
            except socket.timeout:
                return None
            if not chunk:
                return None
            self.raw += chunk
            self._unchunk()
        event, self.body = self.body.split(b"\n\n", 1)
        kind, data = "message", ""
        for line in event.decode("utf-8").split("\n"):
            if line.startswith("event: "):
                kind = line[7:]
            elif line.startswith("data: "):
                data = line[6:]
        return kind, json.loads(data) if data else None

    def _unchunk(self):
        if not self.head:
            if b"\r\n\r\n" not in self.raw:
                return
            self.raw = self.raw.split(b"\r\n\r\n", 1)[1]
            self.head = True
        while True:
            end = self.raw.find(b"\r\n")
            if end < 0:
                return
            size = int(self.raw[:end].split(b";")[0], 16)
            if len(self.raw) < end + 2 + size + 2:
                return
            self.body += self.raw[end + 2:end + 2 + size]
            self.raw = self.raw[end + 4 + size:]

    def close(self):
        self.sock.close()


def work_folder(prefix):
    return tempfile.mkdtemp(prefix=prefix)
