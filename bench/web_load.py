#!/usr/bin/env python3
"""bellwort-web under load on loopback: 200 live connections to /events held for 60 seconds
on a 250-node board while a node changes four times a second (each node at most once, so
every change is one the server must read and tell). Measures the server's processor time
(utime + stime from /proc/<pid>/stat) over the 60 seconds, its peak resident memory (VmHWM),
every client's count of changes it never saw, and the slowest delivery. Goals: under 2 % of
one core, under 20 MiB, no change missed by any client, every change seen within 2.5 s.
The whole run is bounded: it stops itself after the measured time plus 90 seconds.
    bench/web_load.py [SECONDS] [CLIENTS]   (BELLWORT_BIN: the build directory, default
                                             build/release)"""

import json
import os
import re
import selectors
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "demo"))
from goal_report import GoalReport  # noqa: E402
import pcboard_files as pcb  # noqa: E402

NODES = 250
CHANGES_PER_SECOND = 4
CPU_GOAL = 2.0          # per cent of one core
MEMORY_GOAL = 20.0      # MiB
LATENCY_GOAL = 2.5      # seconds from the write to the client
DRAIN = 4.0             # seconds to wait for the last changes after the measured time


class Client:
    """One live connection: an HTTP/1.1 request for /events, the chunked answer taken apart
    into Server-Sent Events, and the names each node was last said to have."""

    def __init__(self, address):
        host, port = address.rsplit(":", 1)
        self.sock = socket.create_connection((host, int(port)), timeout=10)
        self.sock.sendall(b"GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n")
        self.sock.setblocking(False)
        self.raw = b""
        self.head_done = False
        self.body = b""
        self.seen = {}       # change name -> time received
        self.closed = False
        self.status = None

    def feed(self, data, now):
        self.raw += data
        if not self.head_done:
            if b"\r\n\r\n" not in self.raw:
                return
            head, self.raw = self.raw.split(b"\r\n\r\n", 1)
            self.status = int(head.split(b" ", 2)[1])
            self.head_done = True
        # Chunks: size in hex, CR LF, the bytes, CR LF.
        while True:
            line_end = self.raw.find(b"\r\n")
            if line_end < 0:
                break
            size = int(self.raw[:line_end].split(b";")[0], 16)
            if len(self.raw) < line_end + 2 + size + 2:
                break
            self.body += self.raw[line_end + 2:line_end + 2 + size]
            self.raw = self.raw[line_end + 4 + size:]
            if size == 0:
                self.closed = True
        while b"\n\n" in self.body:
            event, self.body = self.body.split(b"\n\n", 1)
            self.event(event.decode("utf-8"), now)

    def event(self, text, now):
        kind, data = "message", ""
        for line in text.split("\n"):
            if line.startswith("event: "):
                kind = line[7:]
            elif line.startswith("data: "):
                data = line[6:]
        if kind not in ("board", "change"):
            return
        for node in json.loads(data)["nodes"]:
            if node["name"].startswith("LOAD ") and node["name"] not in self.seen:
                self.seen[node["name"]] = now


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def status_kib(pid, key):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 60.0
    clients_wanted = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    signal.alarm(int(seconds) + 90)  # the run never outlasts its bound
    report = GoalReport()
    program = os.path.join(os.environ.get("BELLWORT_BIN", os.path.join(SOURCE, "build",
                                                                       "release")), "bellwort-web")
    work = tempfile.mkdtemp(prefix="bellwort-web-load-")
    server = None
    clients = []
    try:
        board = os.path.join(work, "board")
        subprocess.run([sys.executable, os.path.join(SOURCE, "demo", "generate.py"), "--quiet",
                        "--nodes", str(NODES), board], check=True)
        usernet = os.path.join(board, "PCB", "MAIN", "USERNET.DAT")
        log = open(os.path.join(work, "web.log"), "w+b")
        server = subprocess.Popen(
            [program, "--listen", "127.0.0.1:0", "--max-live", str(clients_wanted + 10),
             "--max-requests", "100000"], cwd=os.path.join(board, "BELLWORT"),
            env={"PATH": "/usr/bin:/bin", "BELLWORT_DRIVE_C": board}, stdout=subprocess.DEVNULL,
            stderr=log)
        address = None
        deadline = time.monotonic() + 10
        while address is None and time.monotonic() < deadline and server.poll() is None:
            time.sleep(0.05)
            log.seek(0)
            match = re.search(rb"listening on http://([^/]+)/", log.read())
            address = match and match.group(1).decode()
        if address is None:
            report.fail("web_load_start", "bellwort-web did not start")
            return report.exit_code()

        selector = selectors.DefaultSelector()
        for _ in range(clients_wanted):
            client = Client(address)
            clients.append(client)
            selector.register(client.sock, selectors.EVENT_READ, client)

        def pump(until):
            while True:
                left = until - time.monotonic()
                if left <= 0:
                    return
                for key, _ in selector.select(min(left, 0.05)):
                    client = key.data
                    try:
                        data = client.sock.recv(1 << 16)
                    except BlockingIOError:
                        continue
                    if not data:
                        selector.unregister(client.sock)
                        client.closed = True
                        continue
                    client.feed(data, time.monotonic())

        pump(time.monotonic() + 2.0)  # every client connected and holding the whole board
        refused = [c for c in clients if c.status != 200]
        if refused:
            report.fail("web_load_connections", "%d of %d clients were not served (statuses %s)"
                        % (len(refused), len(clients), sorted({c.status for c in refused})))
            return report.exit_code()

        written = {}  # change name -> time written
        cpu_start = cpu_seconds(server.pid)
        started = time.monotonic()
        change = 0
        interval = 1.0 / CHANGES_PER_SECOND
        while time.monotonic() - started < seconds:
            node = change % NODES + 1
            name = "LOAD %06d" % change
            record = pcb.node_record("O", pcb.NODE_ACTIVE, name, "BENCH CITY")
            pcb.write_node_record(usernet, node, record)
            written[name] = time.monotonic()
            change += 1
            pump(started + change * interval)
        elapsed = time.monotonic() - started
        cpu = cpu_seconds(server.pid) - cpu_start
        pump(time.monotonic() + DRAIN)
        peak = status_kib(server.pid, "VmHWM") / 1024.0

        missed = 0
        latest = 0.0
        for client in clients:
            for name, at in written.items():
                if name in client.seen:
                    latest = max(latest, client.seen[name] - at)
                else:
                    missed += 1
        dropped = sum(1 for c in clients if c.closed)
        print("%d clients, %d changes in %.1f s, %d connections ended early" % (
            len(clients), len(written), elapsed, dropped))
        report.record("web_load_cpu_percent_of_core", 100.0 * cpu / elapsed, "%", "<", CPU_GOAL)
        report.record("web_load_peak_resident_mib", peak, "MiB", "<", MEMORY_GOAL)
        report.record("web_load_changes_missed", missed, "changes", "<=", 0)
        report.record("web_load_slowest_delivery", latest, "s", "<=", LATENCY_GOAL)
    finally:
        for client in clients:
            client.sock.close()
        if server is not None and server.poll() is None:
            server.send_signal(signal.SIGTERM)
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        shutil.rmtree(work, ignore_errors=True)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
