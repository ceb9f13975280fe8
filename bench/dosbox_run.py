#!/usr/bin/env python3
"""One of PCBoard's utilities run by DOS itself: the real bellwort with BELLWORT_COMSPEC=dosbox
and no display, in an 80 x 25 pseudo terminal on a generated board whose PCBNUM is a tiny DOS
program (tests/fixtures/dos/hello.asm, assembled with nasm) that prints one line. CTRL F7 runs
it; the time from the key to the after-run prompt below the program's line is one utility run
through DOSBox (its start, the DOS program, its end and the output shown). Five runs, the
median compared with the goal of 2 s; exits 1 on a miss or when a run fails.
    bench/dosbox_run.py   (BELLWORT_BIN: the build directory, default build/release)"""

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
FIGURE = "dosbox_utility_run_seconds"
RUNS = 5
GOAL = 2.0
CTRL_F7 = b"\x1b[18;5~"
PROMPT = b"Press Any Key To Continue"
OUTPUT = b"PACKED 12 CONFERENCES"


def read_until(master, wanted, timeout):
    """What the program writes until every wanted text has come, or None after timeout."""
    data = bytearray()
    end = time.monotonic() + timeout
    while not all(text in data for text in wanted):
        left = end - time.monotonic()
        if left <= 0:
            return None
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return None
            if not chunk:
                return None
            data += chunk
    return bytes(data)


def main():
    report = GoalReport()
    for tool in ("dosbox", "nasm"):
        if shutil.which(tool) is None:
            report.fail(FIGURE, "%s is not installed (apt install %s)" % (tool, tool))
            return report.exit_code()
    program = os.path.join(os.environ.get("BELLWORT_BIN", os.path.join(SOURCE, "build",
                                                                       "release")), "bellwort")
    with tempfile.TemporaryDirectory() as work:
        board = os.path.join(work, "board")
        subprocess.run([sys.executable, os.path.join(SOURCE, "demo", "generate.py"), "--quiet",
                        board], check=True)
        subprocess.run(["nasm", "-f", "bin", "-o", os.path.join(board, "BELLWORT", "PCBNUM.COM"),
                        os.path.join(SOURCE, "tests", "fixtures", "dos", "hello.asm")],
                       check=True)
        pid, master = pty.fork()
        if pid == 0:
            os.chdir(os.path.join(board, "BELLWORT"))
            env = {"PATH": "/usr/bin:/bin", "HOME": work, "TERM": "xterm-256color",
                   "LC_ALL": "C.UTF-8", "BELLWORT_DRIVE_C": board, "BELLWORT_SOUND": "off",
                   "BELLWORT_PRINTER": "file:" + os.path.join(work, "printer.out"),
                   "BELLWORT_COMSPEC": "dosbox", "TMPDIR": work}
            os.execve(program, [program], env)
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        times = []
        try:
            if read_until(master, [b"Node Monitoring Utility Program"], 10) is None:
                report.fail(FIGURE, "the node monitor did not start")
                return report.exit_code()
            for _ in range(RUNS):
                started = time.monotonic()
                os.write(master, CTRL_F7)
                if read_until(master, [OUTPUT, PROMPT], 30) is None:
                    report.fail(FIGURE, "no after-run prompt below PCBNUM's output in 30 s")
                    return report.exit_code()
                times.append(time.monotonic() - started)
                os.write(master, b"x")
                if read_until(master, [b"Node Monitoring Utility Program"], 10) is None:
                    report.fail(FIGURE, "the node monitor did not come back")
                    return report.exit_code()
        finally:
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
    times.sort()
    print("  runs: %s s" % ", ".join("%.3f" % t for t in times))
    report.record(FIGURE, times[len(times) // 2], "s", "<", GOAL, "median of %d" % RUNS)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
