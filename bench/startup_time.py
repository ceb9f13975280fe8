#!/usr/bin/env python3
"""How soon a program of the suite answers: `bellwort --version` beside `htop --version`, each
started 40 times in turn in the same run, the medians compared (goal: within 1.5x of htop).
The anchor must be installed and answer with its version, or the run fails.
    bench/startup_time.py   (BELLWORT_BIN: the build directory, default build/release)"""

import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from goal_report import GoalReport  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUNS = 40
GOAL = 1.5


def seconds_to_answer(argv):
    started = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, {"PATH": "/usr/bin:/bin", "LC_ALL": "C"},
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - started
    return elapsed if os.waitstatus_to_exitcode(status) == 0 else None


def main():
    report = GoalReport()
    program = os.path.join(os.environ.get("BELLWORT_BIN", os.path.join(SOURCE, "build",
                                                                       "release")), "bellwort")
    htop = shutil.which("htop")
    if htop is None:
        report.fail("version_time_vs_htop", "htop is not installed (apt install htop)")
        return report.exit_code()
    version = subprocess.run([htop, "--version"], capture_output=True, text=True).stdout
    anchor = version.strip().splitlines()[0] if version.strip() else "htop"
    ours, theirs = [], []
    for _ in range(RUNS):
        ours.append(seconds_to_answer([program, "--version"]))
        theirs.append(seconds_to_answer([htop, "--version"]))
    if None in ours or None in theirs:
        report.fail("version_time_vs_htop", "a --version run failed")
        return report.exit_code()
    ours.sort()
    theirs.sort()
    mine, other = ours[RUNS // 2], theirs[RUNS // 2]
    print("  bellwort --version %.2f ms, %s --version %.2f ms (median of %d)" % (
        mine * 1e3, anchor, other * 1e3, RUNS))
    report.record("version_time_vs_htop", mine / other, "x", "<=", GOAL, anchor)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
