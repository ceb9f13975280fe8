#!/usr/bin/env python3
"""Brings a demo board to life while the monitor watches it: callers log on and off and move
between activities, now and then one pages the sysop, a caller from the caller search list
logs on (on a node the monitor's first screen shows, once one is free there), and the caller
logs and chat files grow. Node records are rewritten in place the way a PCBoard node does it
(open, seek, write the record, close), in the layout the node status file has: 53-byte
records, or PCBoard 15.x's, whose nodes also tell what they are at and get a broadcast now and
then. Stops on SIGTERM, SIGINT or SIGHUP, when the process that started it (or --watch-pid) is
gone, and when the board disappears."""

import argparse
import datetime
import os
import random
import signal
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcboard_files as pcb  # noqa: E402

DEFAULT_BOARD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "board")
ACTIVITIES = "AAAATTTEEDDUUS"
ACTIVITIES_15 = "AAAATTTEEDDUUSFHM"
# Callers in these states may log off or move on to another activity at any time.
SETTLED = "ATEDUSGFHM"
ACTIVITY_LOG = {
    "A": "Returned to the main menu",
    "D": "Opened Door 1 (TW2002)",
    "E": "Entered message #%d to ALL",
    "S": "Answered script 1 (New user questionnaire)",
    "T": "Downloaded (Z) PKZ204G.EXE",
    "U": "Set chat unavailable",
}
# What a 15.x node tells beside its letter.
OPERATIONS_15 = {
    "D": "Door: TW2002",
    "F": "Viewing NEWFILES.TXT",
    "H": "Reading mail in Main Board",
    "T": "Sending PKZ204G.EXE",
}
BROADCAST = "The board goes down at 3 am for the mail run"


class Stop(Exception):
    pass


class Board:
    """The files of a generated board, found through its BELLWORT.CFG like the monitor does."""

    def __init__(self, root):
        self.root = root
        lines = self._config_lines()
        self.usernet = self.native(lines[2])
        self.users_file = self.native(lines[4])
        self.caller_prefix = self.native(lines[5])
        self.chat_directory = self.native(lines[6])
        self.search_list = self.native(lines[7])

    def _config_lines(self):
        path = os.path.join(self.root, "BELLWORT", "BELLWORT.CFG")
        with open(path, "rb") as file:
            return file.read().decode("cp437").split("\r\n")

    def native(self, dos_path):
        """C:\\A\\B as a path under the board; each part found without regard to case."""
        if dos_path[:2].upper() != "C:":
            raise SystemExit("simulate.py: only drive C: paths are mapped: " + dos_path)
        path = self.root
        parts = [p for p in dos_path[2:].split("\\") if p]
        for i, part in enumerate(parts):
            candidate = os.path.join(path, part)
            if not os.path.exists(candidate) and os.path.isdir(path):
                for entry in os.listdir(path):
                    if entry.upper() == part.upper():
                        candidate = os.path.join(path, entry)
                        break
            path = candidate
        return path + ("/" if dos_path.endswith("\\") else "")

    def users(self):
        with open(self.users_file, "rb") as file:
            data = file.read()
        people = []
        for offset in range(0, len(data) - pcb.USER_RECORD_SIZE + 1, pcb.USER_RECORD_SIZE):
            record = data[offset:offset + pcb.USER_RECORD_SIZE]
            name = record[0:25].decode("cp437").rstrip(" ")
            if name and record[224:225] != b"Y":
                people.append((name, record[25:49].decode("cp437").rstrip(" ")))
        return people

    def watched_names(self):
        try:
            with open(self.search_list, "rb") as file:
                lines = file.read().decode("cp437").split("\r\n")[:10]
        except OSError:
            return []
        return [line for line in lines if line.strip() not in ("", ".")]

    def chat_file(self, node):
        directory = self.chat_directory
        for name in ("%d.CHT" % node, "%d.cht" % node):
            if os.path.exists(directory + name):
                return directory + name
        return directory + "%d.CHT" % node


class Simulator:
    def __init__(self, board, rng, args):
        self.board = board
        self.rng = rng
        self.args = args
        with open(board.usernet, "rb") as file:
            head = file.read(pcb.PCB15_HEADER_SIZE)
        self.layout = pcb.node_file_shape(head, os.path.getsize(board.usernet))[0]
        self.activities = ACTIVITIES_15 if self.layout == pcb.LAYOUT_15 else ACTIVITIES
        self.nodes = [list(node) for node in pcb.read_nodes(board.usernet)]
        if not self.nodes:
            raise SystemExit("simulate.py: %s holds no node" % board.usernet)
        self.people = board.users()
        self.watched = [name for name in board.watched_names()
                        if any(p[0] == name for p in self.people)]
        self.pending = []  # (due time, node, new status, new name or None for unchanged)
        self.start = time.monotonic()
        self.next_page = self.start + args.first_page
        self.next_watched = self.start + args.first_watched
        self.watched_waiting = False
        self.finish_transitions()

    def finish_transitions(self):
        """Nodes left half-way by an earlier run (logging in or off, a chat request, a page)
        move on as if that run had gone on; otherwise they would never change again."""
        for node, (status, active, name, *_) in enumerate(self.nodes, 1):
            if not active or not name:
                continue
            if status == "L":
                self.later(self.rng.uniform(0.5, 2), node, "", name="")
            elif status in ("O", "R", "X", "W"):
                self.later(self.rng.uniform(0.5, 3), node, self.rng.choice(self.activities))
            elif status == "P":
                self.later(self.args.page_seconds, node, "A")

    # Node records ---------------------------------------------------------------------------

    def write(self, node, status=None, name=None, city=None, active=None):
        record = self.nodes[node - 1]
        if status is not None:
            record[0] = status
            if self.layout == pcb.LAYOUT_15:
                record[4] = OPERATIONS_15.get(status, "")
                record[5] = BROADCAST if status == "M" else ""
        if active is not None:
            record[1] = active.rstrip(" ")
        if name is not None:
            record[2], record[3] = name, city or ""
        try:
            pcb.write_node(self.board.usernet, node, *record)
        except FileNotFoundError:
            raise Stop("the board is gone")

    def idle_nodes(self):
        return [n for n, r in enumerate(self.nodes, 1) if r[1] and not r[2] and not self.busy(n)]

    def caller_nodes(self, codes=None):
        return [n for n, r in enumerate(self.nodes, 1)
                if r[1] and r[2] and not self.busy(n) and (codes is None or r[0] in codes)]

    def busy(self, node):
        return any(p[1] == node for p in self.pending)

    def online_names(self):
        return {r[2] for r in self.nodes if r[2]}

    # Logs -----------------------------------------------------------------------------------

    def log(self, node, text):
        """Appends one event line, stamped with the time of day."""
        self.log_lines(node, datetime.datetime.now().strftime("(%H:%M) ") + text)

    def log_lines(self, node, *lines):
        try:
            pcb.append_records(self.board.caller_prefix + str(node),
                               [pcb.caller_log_record(line) for line in lines])
        except FileNotFoundError:
            raise Stop("the board is gone")

    def chat(self, node, speaker, text):
        stamp = datetime.datetime.now().strftime("%H:%M")
        try:
            pcb.append_records(self.board.chat_file(node),
                               [pcb.chat_record(stamp, speaker.split()[0], text)])
        except FileNotFoundError:
            raise Stop("the board is gone")

    # Events ---------------------------------------------------------------------------------

    def log_on(self, node, person):
        now = datetime.datetime.now()
        self.write(node, "O", person[0], person[1])
        speed = self.rng.choice(("14400/ARQ/V32/LAPM", "28800/ARQ/V34/LAPM/V42BIS", "9600/ARQ",
                                 "2400"))
        self.log_lines(node, "*" * 62, now.strftime("%m-%d-%y (%H:%M) CONNECT ") + speed,
                       "%s (%s) on node %d" % (person[0], person[1], node))
        self.later(self.rng.uniform(2, 5), node, self.rng.choice(self.activities))

    def later(self, seconds, node, status, name=None):
        self.pending.append((time.monotonic() + seconds, node, status, name))

    def random_event(self):
        draw = self.rng.random()
        idle = self.idle_nodes()
        if self.watched_waiting:
            # The watched caller who waits for a node in view gets the next one to free up.
            idle = [n for n in idle if n > self.args.visible_nodes]
        if draw < 0.30 and idle:
            strangers = [p for p in self.people
                         if p[0] not in self.online_names() and p[0] not in self.watched]
            if strangers:
                self.log_on(self.rng.choice(idle), self.rng.choice(strangers))
                return
        leaving = self.caller_nodes(SETTLED)
        if draw < 0.55 and leaving:
            node = self.rng.choice(leaving)
            self.write(node, "L")
            self.log(node, "Logoff (Normal), %d min used" % self.rng.randint(2, 60))
            self.later(self.rng.uniform(1.5, 3), node, "", name="")
            return
        # A chat partner's number has to fit the two-byte status field; 15.x has no such
        # status, its callers meet in group chat.
        available = [n for n in self.caller_nodes("A") if n <= 99]
        if draw < 0.62 and len(available) >= 2 and self.layout == pcb.LAYOUT_53:
            self.start_node_chat(*self.rng.sample(available, 2))
            return
        if draw < 0.66:
            self.switch_a_node()
            return
        chatting = [n for n in self.caller_nodes() if self.nodes[n - 1][0].isdigit()]
        if chatting and self.rng.random() < 0.4:
            node = self.rng.choice(chatting)
            partner = int(self.nodes[node - 1][0])
            self.write(node, "A")
            if 1 <= partner <= len(self.nodes) and self.nodes[partner - 1][0] == str(node):
                self.write(partner, "A")
            return
        movable = self.caller_nodes(SETTLED)
        if movable:
            node = self.rng.choice(movable)
            code = self.rng.choice(self.activities)
            self.write(node, code)
            if code in ACTIVITY_LOG:
                text = ACTIVITY_LOG[code]
                self.log(node, text % self.rng.randint(1000, 9999) if "%d" in text else text)

    def start_node_chat(self, first, second):
        self.write(first, "R")
        self.later(1.5, first, str(second))
        self.later(1.5, second, str(first))
        self.log(first, "Node chat with node %d" % second)
        self.log(second, "Node chat with node %d" % first)
        names = (self.nodes[first - 1][2], self.nodes[second - 1][2])
        for i, text in enumerate(("Hey, saw you online. Got a minute?",
                                  "Sure, what's up?",
                                  "Is the file section down for you too?",
                                  "It was, the sysop fixed it an hour ago.")):
            for node in (first, second):
                self.chat(node, names[i % 2], text)

    def switch_a_node(self):
        """A node comes up or goes down, as when a sysop takes a line out for service."""
        down = [n for n, r in enumerate(self.nodes, 1) if not r[1] and not self.busy(n)]
        if down and self.rng.random() < 0.5:
            self.write(self.rng.choice(down), "", "", "", active=pcb.NODE_ACTIVE)
        elif self.idle_nodes():
            self.write(self.rng.choice(self.idle_nodes()), "", active=pcb.NODE_INACTIVE)

    def in_view(self, nodes):
        """The nodes of the list that the monitor shows without scrolling, when there are any:
        an alert only comes while its node's line is drawn."""
        seen = [n for n in nodes if n <= self.args.visible_nodes]
        return seen or nodes

    def page_the_sysop(self):
        nodes = self.in_view(self.caller_nodes("ATEDU"))
        if not nodes:
            return False
        node = self.rng.choice(nodes)
        self.write(node, "P")
        self.log(node, "Paged the Sysop")
        # Nobody answers in the demo: after a while the caller gives up.
        self.later(self.args.page_seconds, node, "A")
        return True

    def watched_caller(self):
        """A caller from the search list logs on, on a node the monitor's first screen shows:
        the alert comes while that node's line is drawn, so it is seen without scrolling."""
        online = self.online_names()
        waiting = [name for name in self.watched if name not in online]
        idle = [n for n in self.idle_nodes() if n <= self.args.visible_nodes]
        self.watched_waiting = bool(waiting and not idle)
        if not waiting:
            return True
        if not idle:
            return False
        name = waiting[0]
        self.watched.remove(name)
        self.watched.append(name)
        person = next(p for p in self.people if p[0] == name)
        self.log_on(self.rng.choice(idle), person)
        return True

    def run_due(self):
        now = time.monotonic()
        due = [p for p in self.pending if p[0] <= now]
        self.pending = [p for p in self.pending if p[0] > now]
        for _, node, status, name in due:
            if name is None:
                self.write(node, status)
            else:
                self.write(node, status, name, "")
        # When no node can take the event now, it is tried again a second later.
        if now >= self.next_page:
            done = self.page_the_sysop()
            self.next_page = now + (self.args.page_every if done else 1.0)
        if now >= self.next_watched:
            done = self.watched_caller()
            self.next_watched = now + (self.args.watched_every if done else 1.0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("board", nargs="?", default=DEFAULT_BOARD,
                        help="board directory made by generate.py (default: demo/board)")
    parser.add_argument("--interval", type=float, default=1.5,
                        help="mean seconds between events (default 1.5)")
    parser.add_argument("--first-page", type=float, default=12,
                        help="seconds until the first page of the sysop (default 12)")
    parser.add_argument("--page-every", type=float, default=60,
                        help="seconds between pages (default 60)")
    parser.add_argument("--page-seconds", type=float, default=20,
                        help="how long a caller pages before giving up (default 20)")
    parser.add_argument("--first-watched", type=float, default=30,
                        help="seconds until a caller on the search list logs on (default 30)")
    parser.add_argument("--watched-every", type=float, default=120,
                        help="seconds between watched callers (default 120)")
    parser.add_argument("--visible-nodes", type=int, default=18,
                        help="pages and watched callers come on nodes 1 to this number when "
                             "one is free there: the node list of a 25-row terminal (18)")
    parser.add_argument("--seed", type=int, default=None, help="random seed")
    parser.add_argument("--watch-pid", type=int, default=None,
                        help="stop when this process is gone")
    args = parser.parse_args()

    stop = []

    def request_stop(signum, _frame):
        stop.append(signum)

    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, request_stop)

    parent = os.getppid()
    try:
        simulator = Simulator(Board(os.path.abspath(args.board)), random.Random(args.seed), args)
    except OSError as error:
        sys.exit("simulate.py: cannot read the board: %s" % error)
    next_event = time.monotonic()
    try:
        while not stop:
            if os.getppid() != parent:
                break
            if args.watch_pid is not None:
                try:
                    os.kill(args.watch_pid, 0)
                except ProcessLookupError:
                    break
                except PermissionError:
                    pass
            now = time.monotonic()
            if now >= next_event:
                simulator.random_event()
                next_event = now + simulator.rng.uniform(0.3, 1.7) * args.interval
            simulator.run_due()
            # Short naps keep the checks for a lost parent and for signals prompt.
            time.sleep(max(0.0, min(0.2, next_event - time.monotonic())))
    except Stop:
        pass
    except OSError as error:
        sys.exit("simulate.py: %s" % error)


if __name__ == "__main__":
    main()
