#!/usr/bin/env python3
"""Checks that every #include in src/ and tests/ points down the house or stays in its room.

The rooms and their floors (a room may include its own files and any room on a lower floor;
rooms on the same floor are siblings and never include each other; docs/house.md draws them):

  editors           the tests that run the three editors side by side
  programs          monitor (its main), setwell, keyloom, findlst, web
  monitor/core
  monitor subsystems  nodemon, users, viewers, lists, launcher
  monitor/state
  config, settings
  toolkit           (and the tests' testkit, the platform's test double: every test may use
                    it, no source file may)
  platform/program  the Linux and headless platforms, RunOnTerminal, --check-keys, the
                    settings table
  platform/processes  children, command processors, DOSBox, the alert program, the
                    processors the program may keep busy
  platform/terminal, platform/devices  the terminal; the speaker, printers, CUPS, ALSA, clock
  platform/services the services every program is handed
  platform/codecs, platform/files  pure codecs (keys, CP437, renderer, command lines,
                    escaping); DOS paths, drive mappings, whole transfers, replacing files

A file whose room is not on the map fails too, so a new folder is placed in the house first.
Prints each violation as FILE:LINE and exits 1 when there is one.
"""

import pathlib
import re
import sys

FLOORS = [
    ["platform/codecs", "platform/files"],
    ["platform/services"],
    ["platform/terminal", "platform/devices"],
    ["platform/processes"],
    ["platform/program"],
    ["toolkit", "testkit"],
    ["config", "settings"],
    ["monitor/state"],
    ["monitor/nodemon", "monitor/users", "monitor/viewers", "monitor/lists", "monitor/launcher"],
    ["monitor/core"],
    ["monitor", "setwell", "keyloom", "findlst", "web"],
    ["editors"],
]
FLOOR = {room: level for level, rooms in enumerate(FLOORS) for room in rooms}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def room_of(path: str) -> str | None:
    """The room a path inside src/ or tests/ belongs to: the longest room that prefixes it."""
    parts = path.split("/")
    if parts[0] in ("monitor", "platform") and len(parts) > 2:
        # A folder below monitor/ or platform/ is a room of its own; only the monitor's main
        # lies in monitor/ itself, and nothing in platform/ itself.
        room = "/".join(parts[:2])
        return room if room in FLOOR else None
    for length in (2, 1):
        candidate = "/".join(parts[:length])
        if len(parts) > length and candidate in FLOOR:
            return candidate
    return None


def violations(root: pathlib.Path, tree: str):
    base = root / tree
    for file in sorted(base.rglob("*")):
        if file.suffix not in SOURCES or not file.is_file():
            continue
        relative = file.relative_to(base).as_posix()
        if tree == "tests" and relative.startswith("e2e/"):
            continue
        own = room_of(relative)
        where = f"{tree}/{relative}"
        if own is None:
            yield f"{where}: the folder is not a room of the house"
            continue
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if "/" not in target:
                continue  # a file beside this one
            if target.startswith("."):
                yield f"{where}:{number}: relative include \"{target}\" leaves the folder"
                continue
            other = room_of(target)
            if other is None:
                yield f"{where}:{number}: \"{target}\" is in no room of the house"
            elif other == "testkit":
                if tree == "src":
                    yield f"{where}:{number}: the program includes the test platform"
            elif other != own and FLOOR[other] >= FLOOR[own]:
                kind = "a sibling" if FLOOR[other] == FLOOR[own] else "a room above"
                yield f"{where}:{number}: {own} includes {kind}: \"{target}\""


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    found = [v for tree in ("src", "tests") for v in violations(root, tree)]
    for violation in found:
        print(violation)
    if found:
        print(f"{len(found)} include(s) against the direction of the house", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
