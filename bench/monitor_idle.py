#!/usr/bin/env python3
"""The real node monitor at rest: runs bellwort in an 80 x 25 pseudo terminal on generated
boards of 250 and of 32,767 nodes, each in both node status layouts, quiet and while
demo/simulate.py changes nodes, and for each measures from outside the processor time it uses
(utime + stime from /proc/PID/stat), the bytes it writes to the terminal per two-second
refresh, and how often it wakes (voluntary context switches from /proc/PID/status, over
20 seconds by default: at most 0.6 a second, one wake-up per refresh and a little); on the
quiet boards also how soon a typed key is answered (the slowest of ten, under 50 ms) and the
peak resident memory after a caller log search (F2, F10) and a user lookup (CTRL F1), and on
the 250-node boards how long the monitor takes to end with the lost-connection screen and
exit status 4 once the board's folder is gone (under 2.5 s: the probe runs once a refresh).
On the big boards node 1's caller log is grown to 100 MB, so its search runs on all its
reading threads.
Every figure is compared with its goal (bench/goal_report.py); exits 1 on any miss.
    bench/monitor_idle.py [SECONDS]   (BELLWORT_BIN: the build directory, default build/release)
"""


import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from goal_report import GoalReport  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WARM_UP = 5.0  # the first full screen and the first reads are not idle output
REFRESH = 2.0  # seconds between reads of USERNET.DAT
FRAME_START = b"\x1b[?2026h"
CPU_GOAL = 0.5  # per cent of one core
BYTES_GOAL = 100  # per quiet refresh
WAKE_GOAL = 0.6  # wake-ups a second: one a refresh is 0.5
KEY_GOAL = 50  # milliseconds from a key to the first byte of its answer, worst of ten
MEMORY_GOALS = {250: 6.0, 32767: 8.0}  # MiB, after a search and a lookup
LOST_GOAL = 2.5  # seconds from the board's folder going away to the end of the program
LOST_EXIT_STATUS = 4
BIG_LOG_MEGABYTES = 100  # node 1's caller log on the 32,767-node board


def make_board(directory, nodes, layout):
    """A demo board in either layout; past 250 nodes its node status file is the 250-node
    file's nodes repeated (in 15.x under a header of the new count, with its bit maps)."""
    board = os.path.join(directory, "board%d_%s" % (nodes, layout))
    subprocess.run([sys.executable, os.path.join(SOURCE, "demo", "generate.py"), "--quiet",
                    "--format", layout, "--nodes", str(min(nodes, 250)), board], check=True)
    if nodes > 250:
        path = os.path.join(board, "PCB", "MAIN", "USERNET.DAT")
        with open(path, "rb") as file:
            data = file.read()
        with open(path, "wb") as file:
            file.write(tiled_15(data, nodes) if layout == "15" else tiled_53(data, nodes))
        grow_caller_log(board, BIG_LOG_MEGABYTES)
    return board


def tiled_53(data, nodes):
    size = len(data) // 250
    return (data * (nodes // 250 + 1))[:nodes * size]


def tiled_15(data, nodes):
    """15.x: Version, NumOfNodes, SizeOfRec; the attention and up bit maps; the records."""
    version, count, size = struct.unpack_from("<HHH", data)
    maps = (count + 7) // 8
    attention = data[6:6 + maps]
    up = data[6 + maps:6 + 2 * maps]
    records = data[6 + 2 * maps:6 + 2 * maps + count * size]

    def bits(bitmap):
        return [(bitmap[i // 8] >> (i % 8)) & 1 for i in range(count)]

    def packed(values):
        out = bytearray((nodes + 7) // 8)
        for i in range(nodes):
            out[i // 8] |= values[i % count] << (i % 8)
        return bytes(out)

    return (struct.pack("<HHH", version, nodes, size) + packed(bits(attention)) +
            packed(bits(up)) + (records * (nodes // count + 1))[:nodes * size])


def grow_caller_log(board, megabytes):
    """Node 1's caller log, its records repeated to the size given."""
    path = os.path.join(board, "PCB", "MAIN", "CALLER1")
    with open(path, "rb") as file:
        records = file.read()
    size = megabytes * 1024 * 1024 // 64 * 64
    with open(path, "wb") as file:
        file.write((records * (size // len(records) + 1))[:size])


class Monitor:
    """bellwort on a board in a pseudo terminal of 80 x 25."""

    def __init__(self, program, board):
        self.board = board
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(os.path.join(board, "BELLWORT"))
            env = {"PATH": "/usr/bin:/bin", "HOME": board, "TERM": "xterm-256color",
                   "LC_ALL": "C.UTF-8", "BELLWORT_DRIVE_C": board, "BELLWORT_SOUND": "off",
                   "BELLWORT_PRINTER": "file:" + os.path.join(board, "printer.out")}
            os.execve(program, [program], env)
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def read_for(self, duration):
        """Everything the program writes for duration seconds."""
        data = bytearray()
        end = time.monotonic() + duration
        while (left := end - time.monotonic()) > 0:
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                data += chunk
        return bytes(data)

    def read_until(self, text, timeout=10.0):
        data = bytearray()
        end = time.monotonic() + timeout
        while text not in data and time.monotonic() < end:
            data += self.read_for(0.05)
        return text in data

    def type(self, keys, settle=0.3):
        """Types keys and returns what the program wrote in the next settle seconds."""
        os.write(self.master, keys)
        return self.read_for(settle)

    def cpu_seconds(self):
        try:  # nanoseconds, where the kernel keeps them
            with open("/proc/%d/schedstat" % self.pid) as stat:
                return int(stat.read().split()[0]) / 1e9
        except OSError:
            pass
        with open("/proc/%d/stat" % self.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        # utime and stime are fields 14 and 15 of the whole line; fields[0] here is field 3.
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def status(self, name):
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                if line.startswith(name + ":"):
                    return int(line.split()[1])
        return 0

    def wake_ups(self):
        """Each sleep that ends is one voluntary context switch; preemptions by other
        processes (the involuntary ones) are not wake-ups of the program's own."""
        return self.status("voluntary_ctxt_switches")

    def key_to_screen_ms(self, key):
        """Milliseconds from typing a key to the first byte of the screen's answer."""
        self.read_for(0.05)
        typed = time.monotonic()
        os.write(self.master, key)
        ready, _, _ = select.select([self.master], [], [], 2.0)
        answered = time.monotonic()
        if ready:
            self.read_for(0.2)
        return (answered - typed) * 1000 if ready else None

    def end(self):
        os.write(self.master, b"\x1b")
        self.read_for(1.0)
        if os.waitpid(self.pid, os.WNOHANG) == (0, 0):
            os.kill(self.pid, signal.SIGTERM)
            os.waitpid(self.pid, 0)


def measure(report, program, board, nodes, layout, busy, seconds):
    name = "%d%s_%s" % (nodes, "_pcb15" if layout == "15" else "", "simulated" if busy else "quiet")
    simulator = None
    if busy:
        simulator = subprocess.Popen(
            [sys.executable, os.path.join(SOURCE, "demo", "simulate.py"), board,
             "--watch-pid", str(os.getpid()), "--interval", "0.5", "--first-page", "1000",
             "--first-watched", "1000"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    monitor = Monitor(program, board)
    try:
        if not monitor.read_until(b"Node Monitoring Utility Program", WARM_UP * 2):
            report.fail("monitor_" + name, "the node monitor did not start")
            return
        monitor.read_for(WARM_UP)
        cpu_before, wakes_before = monitor.cpu_seconds(), monitor.wake_ups()
        started = time.monotonic()
        written = monitor.read_for(seconds)
        elapsed = time.monotonic() - started
        cpu_share = 100.0 * (monitor.cpu_seconds() - cpu_before) / elapsed
        # The window's edges fall between two wake-ups: one of them is not the program's.
        wakes = max(0, monitor.wake_ups() - wakes_before - 1) / elapsed
        refreshes = elapsed / REFRESH
        report.record("idle_cpu_" + name, cpu_share, "%core", "<", CPU_GOAL)
        if busy:
            print("  %s: %.0f bytes per refresh while nodes change" % (
                name, len(written) / refreshes))
            return
        if not written:
            report.fail("idle_bytes_per_refresh_" + name, "nothing written: no reads counter")
        else:
            report.record("idle_bytes_per_refresh_" + name, len(written) / refreshes, "bytes",
                          "<", BYTES_GOAL)
        report.record("idle_wakeups_" + name, wakes, "/s", "<=", WAKE_GOAL,
                      "one a refresh is %g" % (1 / REFRESH))
        latencies = [monitor.key_to_screen_ms(key) for key in (b"\x1b[B", b"\x1b[A") * 5]
        if None in latencies:
            report.fail("key_to_screen_" + name, "a key drew nothing")
        else:
            report.record("key_to_screen_worst_" + name, max(latencies), "ms", "<", KEY_GOAL)
        search_and_lookup(report, monitor, name, nodes)
    finally:
        monitor.end()
        if simulator:
            simulator.terminate()
            simulator.wait()


def lost_connection(report, program, directory, nodes, layout, runs=3):
    """The board's folder goes away under a quiet monitor, at another point of its refresh
    in each run: the longest time until the program has ended, after showing the
    lost-connection screen, with exit status 4."""
    figure = "lost_connection_end_worst_%d%s" % (nodes, "_pcb15" if layout == "15" else "")
    worst = 0.0
    for run in range(runs):
        board = make_board(os.path.join(directory, "lost%d" % run), nodes, layout)
        monitor = Monitor(program, board)
        reaped = False
        try:
            if not monitor.read_until(b"Node Monitoring Utility Program", WARM_UP * 2):
                report.fail(figure, "the node monitor did not start")
                return
            monitor.read_for(WARM_UP / 2 + run * REFRESH / runs)
            shutil.rmtree(board)
            gone = time.monotonic()
            written = bytearray()
            status = None
            while time.monotonic() - gone < 4 * LOST_GOAL:
                written += monitor.read_for(0.01)
                pid, code = os.waitpid(monitor.pid, os.WNOHANG)
                if pid != 0:
                    reaped, status = True, code
                    break
            ended = time.monotonic() - gone
            if status is None:
                report.fail(figure, "still running %.1f s after the folder went away" % ended)
                return
            if b"can no longer access the USERNET.DAT" not in written:
                report.fail(figure, "ended without the lost-connection screen")
                return
            if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != LOST_EXIT_STATUS:
                report.fail(figure, "ended with status %r, not %d" % (status, LOST_EXIT_STATUS))
                return
            worst = max(worst, ended)
        finally:
            if not reaped:
                os.kill(monitor.pid, signal.SIGTERM)
                os.waitpid(monitor.pid, 0)
    report.record(figure, worst, "s", "<", LOST_GOAL)


def search_and_lookup(report, monitor, name, nodes):
    """F2 and a search of node 1's caller log, then CTRL F1 and a name that is not there."""
    monitor.type(b"\x1bOQ", 0.5)  # F2
    monitor.type(b"\x1b[21~", 0.5)  # F10
    if b"Complete" not in monitor.type(b"sysop\r", 0.5) and not monitor.read_until(b"Complete"):
        report.fail("peak_memory_" + name, "the caller log search did not end")
        return
    monitor.type(b" ", 0.5)  # back to the viewer
    monitor.type(b"\x1b", 0.5)  # and to the node monitor
    monitor.type(b"\x1b[1;5P", 0.5)  # CTRL F1
    if b"Found" not in monitor.type(b"NOBODY AT ALL\r") and not monitor.read_until(b"Found"):
        report.fail("peak_memory_" + name, "the user lookup did not end")
        return
    monitor.type(b" ", 0.5)  # back to the node monitor
    if os.waitpid(monitor.pid, os.WNOHANG) != (0, 0):
        report.fail("peak_memory_" + name, "the monitor ended during the search and lookup")
        return
    peak = monitor.status("VmHWM") / 1024.0
    report.record("peak_memory_" + name, peak, "MiB", "<", MEMORY_GOALS[nodes])


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 20.0
    program = os.path.join(os.environ.get("BELLWORT_BIN", os.path.join(SOURCE, "build",
                                                                       "release")), "bellwort")
    if not os.access(program, os.X_OK):
        print("no bellwort at %s; run tools/build.sh release" % program, file=sys.stderr)
        return 2
    report = GoalReport()
    work = tempfile.mkdtemp(prefix="bellwort-idle-")
    try:
        for nodes, layout in ((250, "53"), (250, "15"), (32767, "53"), (32767, "15")):
            board = make_board(work, nodes, layout)
            for busy in (False, True):
                measure(report, program, board, nodes, layout, busy, seconds)
            if nodes == 250:
                lost_connection(report, program, work, nodes, layout)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
