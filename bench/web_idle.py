#!/usr/bin/env python3
"""bellwort-web idle on a 32,767-node board: started on loopback, one live connection and one
change (to measure what the change costs that connection), then no client at all for 30 s
while nothing changes. Measures the processor time (utime + stime from /proc) over those
30 s, and the bytes of the change event against the board's. Goals: at most 0.2 % of one
core idle (the one-second read gave 2.7 %), and a change event of one node under 4 KiB
(the whole board is about 6.7 MB). Bounded: 120 s at most.
    bench/web_idle.py [SECONDS [BELLWORT-WEB OPTIONS]]   (--no-inotify shows the timer miss;
        BELLWORT_BIN: the build directory, default build/release)"""

import json
import os
import shutil
import signal
import sys
import time
import urllib.request

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "demo"))
from goal_report import GoalReport  # noqa: E402
import pcboard_files as pcb  # noqa: E402
from web_rig import EventStream, WebServer, make_board, work_folder  # noqa: E402

NODES = 32767


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 30.0
    signal.alarm(int(seconds) + 90)
    report = GoalReport()
    work = work_folder("bellwort-web-idle-")
    server = None
    try:
        board, usernet = make_board(work, NODES)
        server = WebServer(work, board, *sys.argv[2:])
        if server.address is None:
            report.fail("web_idle_cpu_32767", "bellwort-web did not start")
            return report.exit_code()
        with urllib.request.urlopen("http://%s/api/nodes" % server.address, timeout=30) as answer:
            whole = len(answer.read())
        stream = EventStream(server.address)
        event = stream.next_event(30)
        if not event or event[0] != "board":
            report.fail("web_change_event_bytes_32767", "no board event on the live stream")
            return report.exit_code()
        pcb.write_node_record(usernet, 20000, pcb.node_record("O", pcb.NODE_ACTIVE, "IDLE BENCH",
                                                               "BENCH CITY"))
        changed = None
        while changed is None:
            event = stream.next_event(10)
            if event is None:
                break
            if event[0] == "change":
                changed = event[1]
        stream.close()
        if changed is None:
            report.fail("web_change_event_bytes_32767", "the change was never told")
            return report.exit_code()
        size = len(json.dumps(changed, separators=(",", ":")).encode())
        report.record("web_change_event_bytes_32767", size, "bytes", "<", 4096,
                      "one node changed; the whole board is %d bytes" % whole)

        time.sleep(2)  # the closed stream let go
        before = server.cpu_seconds()
        started = time.monotonic()
        time.sleep(seconds)
        used = server.cpu_seconds() - before
        share = 100.0 * used / (time.monotonic() - started)
        report.record("web_idle_cpu_32767", share, "% core", "<=", 0.2,
                      "%d nodes, no client, %.0f s" % (NODES, seconds))
    finally:
        if server:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
