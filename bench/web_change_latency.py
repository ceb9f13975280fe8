#!/usr/bin/env python3
"""From a write to the node status file to the event at a live page: bellwort-web on a
250-node board on loopback with one live connection to /events; 20 in-place writes, each
of one node's record (as a PCBoard node writes it), 150 ms apart; for each the time from
just before the write to the change event that tells it. Goals: median <= 50 ms, slowest
<= 250 ms (the one-second read of old gave 467 ms and 929 ms). Bounded: 60 s at most.
    bench/web_change_latency.py [BELLWORT-WEB OPTIONS]   (e.g. --no-inotify to see the timer
        miss; BELLWORT_BIN: the build directory, default build/release)"""

import os
import shutil
import signal
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "demo"))
from goal_report import GoalReport  # noqa: E402
import pcboard_files as pcb  # noqa: E402
from web_rig import EventStream, WebServer, make_board, work_folder  # noqa: E402

NODES = 250
WRITES = 20
MISSED = 2.0  # seconds: a change never told counts as this late


def main():
    signal.alarm(60)
    report = GoalReport()
    work = work_folder("bellwort-web-latency-")
    server = stream = None
    try:
        board, usernet = make_board(work, NODES)
        server = WebServer(work, board, *sys.argv[1:])
        if server.address is None:
            report.fail("web_change_to_page", "bellwort-web did not start")
            return report.exit_code()
        stream = EventStream(server.address)
        while True:  # the whole board first
            event = stream.next_event(5)
            if event is None or event[0] == "board":
                break
        took = []
        for n in range(WRITES):
            node = 10 + n * 7
            name = "LATENCY %02d" % n
            record = pcb.node_record("O", pcb.NODE_ACTIVE, name, "BENCH CITY")
            written = time.monotonic()
            pcb.write_node_record(usernet, node, record)
            seen = None
            while seen is None and time.monotonic() - written < MISSED:
                event = stream.next_event(MISSED - (time.monotonic() - written))
                if event is None:
                    break
                kind, data = event
                if kind in ("change", "board") and any(
                        item["name"] == name for item in data["nodes"]):
                    seen = time.monotonic() - written
            took.append(seen if seen is not None else MISSED)
            time.sleep(0.15)
        anchor = "%d in-place writes on %d nodes, %s" % (
            WRITES, NODES, "inotify" if "by inotify" in server.log_text() else "the timer")
        report.record("web_change_to_page_median", statistics.median(took) * 1000, "ms", "<=",
                      50, anchor)
        report.record("web_change_to_page_slowest", max(took) * 1000, "ms", "<=", 250, anchor)
    finally:
        if stream:
            stream.close()
        if server:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
