#!/usr/bin/env bash
# The node monitor at rest on a 250-node board: runs the real bellwort in an 80 x 25 pseudo
# terminal with nothing changing on the board, lets it draw its first screens, then for
# 20 seconds measures the processor time it uses (utime + stime from /proc/<pid>/stat) and
# every byte it writes to the terminal; then the peak resident memory and how soon a typed
# key is answered on the screen. Goals: under 0.5 % of one core, under 100 bytes written per
# two-second refresh, under 10 MB resident. Exits 1 when a goal is missed.
#   bench/monitor_idle.sh [SECONDS]     (BELLWORT_BIN: the build directory, default
#                                        build/release)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
bin_dir=${BELLWORT_BIN:-$source_dir/build/release}
seconds=${1:-20}
[ -x "$bin_dir/bellwort" ] || { echo "no bellwort in $bin_dir; run tools/build.sh release" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$source_dir/demo/generate.py" --quiet --nodes 250 "$work/board"

exec python3 - "$bin_dir/bellwort" "$work/board" "$seconds" <<'PY'
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

program, board, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
WARM_UP = 5.0          # the first full screen and the first reads are not idle output
REFRESH = 2.0          # seconds between reads of USERNET.DAT
CPU_GOAL = 0.5         # per cent of one core
BYTES_GOAL = 100       # per refresh
FRAME_START = b"\x1b[?2026h"

pid, master = pty.fork()
if pid == 0:
    os.chdir(os.path.join(board, "BELLWORT"))
    env = {"PATH": "/usr/bin:/bin", "HOME": board, "TERM": "xterm-256color",
           "LC_ALL": "C.UTF-8", "BELLWORT_DRIVE_C": board, "BELLWORT_SOUND": "off",
           "BELLWORT_PRINTER": "file:" + os.path.join(board, "printer.out")}
    os.execve(program, [program], env)
fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))


def read_for(duration):
    """Everything the program writes for duration seconds."""
    data = bytearray()
    end = time.monotonic() + duration
    while (left := end - time.monotonic()) > 0:
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
    return bytes(data)


def cpu_seconds():
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line; fields[0] here is field 3.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_nanoseconds():
    try:
        with open("/proc/%d/schedstat" % pid) as stat:
            return int(stat.read().split()[0])
    except OSError:
        return None


first = read_for(WARM_UP)
if b"Node Monitoring Utility Program" not in first:
    sys.stdout.write("the node monitor did not start; it wrote:\n%r\n" % first[:2000])
    os.kill(pid, signal.SIGTERM)
    sys.exit(2)

cpu_before, ns_before, started = cpu_seconds(), cpu_nanoseconds(), time.monotonic()
idle = read_for(seconds)
elapsed = time.monotonic() - started
cpu_after, ns_after = cpu_seconds(), cpu_nanoseconds()


def resident_kib():
    """The peak resident set (VmHWM) of the program, in KiB."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def key_to_screen_ms(key):
    """Milliseconds from typing a key to the first byte of the screen's answer."""
    read_for(0.05)
    typed = time.monotonic()
    os.write(master, key)
    ready, _, _ = select.select([master], [], [], 2.0)
    answered = time.monotonic()
    if ready:
        read_for(0.2)
    return (answered - typed) * 1000 if ready else None


peak_kib = resident_kib()
latencies = [key_to_screen_ms(key) for key in (b"\x1b[B", b"\x1b[A") * 5]

os.write(master, b"\x1b")
read_for(1.0)
if os.waitpid(pid, os.WNOHANG) == (0, 0):
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)

cpu_share = 100.0 * (cpu_after - cpu_before) / elapsed
refreshes = elapsed / REFRESH
per_refresh = len(idle) / refreshes
frames = idle.count(FRAME_START)
print("node monitor idle, 250 nodes, 80 x 25, %.1f s measured" % elapsed)
print("  processor: %.3f %% of one core (utime + stime, %.2f s)" % (cpu_share,
                                                                  cpu_after - cpu_before))
if ns_before is not None and ns_after is not None:
    print("  processor: %.3f %% of one core (schedstat)" % (
        100.0 * (ns_after - ns_before) / 1e9 / elapsed))
print("  terminal output: %d bytes, %.1f bytes per refresh, %d frames" % (
    len(idle), per_refresh, frames))
if frames:
    start = idle.find(FRAME_START)
    end = idle.find(FRAME_START, start + 1)
    print("  one frame: %r" % idle[start:end if end > 0 else None][:200])
print("  peak resident memory: %.1f MB" % (peak_kib / 1024.0))
answered = [ms for ms in latencies if ms is not None]
if answered:
    print("  DOWN/UP to screen: %.1f ms median, %.1f ms worst of %d keys" % (
        sorted(answered)[len(answered) // 2], max(answered), len(latencies)))
missed = []
if peak_kib >= 10 * 1024:
    missed.append("peak resident memory %.1f MB (goal under 10 MB)" % (peak_kib / 1024.0))
if len(answered) < len(latencies):
    missed.append("%d of %d keys drew nothing" % (len(latencies) - len(answered),
                                                   len(latencies)))
if cpu_share >= CPU_GOAL:
    missed.append("processor %.3f %% (goal under %.1f %%)" % (cpu_share, CPU_GOAL))
if per_refresh >= BYTES_GOAL:
    missed.append("%.1f bytes per refresh (goal under %d)" % (per_refresh, BYTES_GOAL))
if refreshes >= 2 and not idle:
    missed.append("nothing written in %.0f s: the reads counter did not move" % elapsed)
print("  goals: " + ("met" if not missed else "MISSED: " + "; ".join(missed)))
sys.exit(1 if missed else 0)
PY
