#!/usr/bin/env python3
"""Writes a small, realistic PCBoard board into a directory: the node status file (53-byte
records, or with --format 15 the layout of PCBoard 15.x), the users file and its name index,
caller logs, chat files, the security level file, a caller search list, a sysop menu
definition and the BELLWORT.CFG that names them, a PCBOARD.DAT for each node in C:\\NODEn
and the DOSBox configuration dosbox.conf that mounts the board as C:. The files' DOS paths
start with C:\\, so the monitor finds them with BELLWORT_DRIVE_C=<directory> or a line
"dosbox <directory>/dosbox.conf" in BELLWORT.DRV. The same seed and options always give the
same bytes (dosbox.conf names the board's directory itself)."""

import argparse
import os
import random
import shutil
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcboard_files as pcb  # noqa: E402

DEFAULT_BOARD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "board")
MARKER = ".bellwort-demo-board"

FIRST_NAMES = """JOHN MARY ROBERT LINDA MICHAEL BARBARA WILLIAM SUSAN DAVID KAREN RICHARD NANCY
THOMAS BETTY CHARLES HELEN JOSEPH SANDRA DONALD DONNA GEORGE CAROL KENNETH SHARON STEVEN
MICHELLE EDWARD LAURA BRIAN SARAH RONALD KIMBERLY ANTHONY DEBORAH KEVIN JESSICA JASON
SHIRLEY JEFF CYNTHIA GARY ANGELA TIMOTHY MELISSA JOSE BRENDA LARRY AMY FRANK ANNA SCOTT
VIRGINIA ERIC KATHLEEN STEPHEN PAMELA ANDREW MARTHA RAYMOND DEBRA GREGORY RACHEL WAYNE
""".split()
LAST_NAMES = """SMITH JOHNSON WILLIAMS BROWN JONES MILLER DAVIS GARCIA WILSON ANDERSON TAYLOR
THOMAS MOORE MARTIN JACKSON THOMPSON WHITE HARRIS CLARK LEWIS ROBINSON WALKER YOUNG ALLEN
KING WRIGHT HILL SCOTT GREEN ADAMS BAKER NELSON CARTER MITCHELL ROBERTS TURNER PHILLIPS
CAMPBELL PARKER EVANS EDWARDS COLLINS STEWART MORRIS ROGERS REED COOK MORGAN BELL MURPHY
BAILEY COOPER RICHARDSON COX HOWARD WARD PETERSON GRAY RAMIREZ WATSON BROOKS KELLY SANDERS
PRICE BENNETT WOOD BARNES ROSS HENDERSON COLEMAN JENKINS PERRY POWELL LONG PATTERSON HUGHES
FLORES WASHINGTON BUTLER SIMMONS FOSTER BRYANT ALEXANDER RUSSELL GRIFFIN DIAZ HAYES
""".split()
CITIES = [
    "BOSTON, MA", "CAMBRIDGE, MA", "WORCESTER, MA", "PROVIDENCE, RI", "HARTFORD, CT",
    "NEW HAVEN, CT", "ALBANY, NY", "BUFFALO, NY", "ROCHESTER, NY", "SYRACUSE, NY",
    "NEWARK, NJ", "TRENTON, NJ", "PHILADELPHIA, PA", "PITTSBURGH, PA", "BALTIMORE, MD",
    "RICHMOND, VA", "NORFOLK, VA", "RALEIGH, NC", "CHARLOTTE, NC", "ATLANTA, GA",
    "ORLANDO, FL", "TAMPA, FL", "COLUMBUS, OH", "CLEVELAND, OH", "DETROIT, MI",
    "LANSING, MI", "CHICAGO, IL", "PEORIA, IL", "MILWAUKEE, WI", "MADISON, WI",
    "MINNEAPOLIS, MN", "DES MOINES, IA", "OMAHA, NE", "DENVER, CO", "BOULDER, CO",
    "SALT LAKE CITY, UT", "PHOENIX, AZ", "TUCSON, AZ", "ALBUQUERQUE, NM", "AUSTIN, TX",
    "HOUSTON, TX", "DALLAS, TX", "PORTLAND, OR", "SEATTLE, WA", "SPOKANE, WA",
    "SACRAMENTO, CA", "FRESNO, CA", "SAN DIEGO, CA",
]
PASSWORD_WORDS = """APPLE ORBIT MODEM PIXEL ZEPHYR COBALT TANGO WALNUT ROCKET FALCON
MARBLE HARBOR VELVET QUARTZ CANYON""".split()
PROTOCOLS = "ZZZZXYKG"
FILES = ["PKZ204G.EXE", "TELIX322.ZIP", "QMODEM45.ZIP", "DOOM1_9S.ZIP", "LHA213.EXE",
         "PCB15DOC.ZIP", "TWOK2002.ZIP", "4DOS50.ZIP", "ARJ241A.EXE", "SCAN112.ZIP",
         "LORD300.ZIP", "QEDIT30.ZIP", "BWAVE225.ZIP", "MODEMS93.TXT", "NODELIST.A21"]
DOORS = ["TW2002", "LORD", "BLUEWAVE", "QWKMAIL", "BRE", "USURPER", "SOLAR REALMS"]
CONFERENCES = ["Main Board", "PCBoard Support", "Modem Talk", "Games", "Programming",
               "For Sale", "Ham Radio"]
SPEEDS = ["2400", "9600/ARQ", "14400/ARQ/V32/LAPM", "14400/ARQ/V42BIS", "19200/ARQ/HST",
          "28800/ARQ/V34/LAPM/V42BIS"]
CHAT_LINES = [
    "Hi there, are you still up?", "Yes, just uploading the new nodelist.",
    "Did you get the TW2002 scores fixed?", "Working on it, the door was out of sync.",
    "My modem keeps dropping at 14.4, any idea?", "Try ATS95=47 and turn off V.42bis.",
    "Thanks, that did it!", "Is the net mail run tonight?", "At 3 am like always.",
    "Can you open the Programming conference for me?", "Done, log off and back on.",
    "How many nodes do you run now?", "Forty on the network, two more next month.",
    "Great board, best in the area.", "See you on the weekend meeting.",
    "Who won the chess door tournament?", "Still going, round three tomorrow.",
    "Got to go, the wife needs the phone line.", "Bye for now!",
]
SECURITY_LEVELS = [(0, 5, 0), (5, 15, 100), (10, 60, 500), (12, 60, 750), (15, 75, 1000),
                   (20, 90, 1500), (25, 90, 2000), (30, 120, 2500), (40, 120, 3000),
                   (45, 150, 3500), (50, 150, 4000), (55, 180, 5000), (60, 180, 6000),
                   (65, 200, 7000), (70, 240, 8000), (75, 240, 9000), (80, 300, 10000),
                   (90, 300, 15000), (99, 480, 20000), (100, 600, 32000), (110, 999, 32767)]


def match_prefix(pattern, subject):
    """True when the node monitor's name comparison takes subject for pattern: only the
    shorter length counts, letters are compared without case and "?" stands for any one."""
    length = min(len(pattern), len(subject))
    if length == 0:
        return pattern == ""
    return all(p == "?" or p.upper() == s.upper()
               for p, s in zip(pattern[:length], subject[:length]))


def date_text(rng):
    """A YYMMDD date of the board's last two years."""
    return "%02d%02d%02d" % (rng.choice((92, 93)), rng.randint(1, 12), rng.randint(1, 28))


def phone(rng):
    return "%03d-555-%04d" % (rng.randint(201, 989), rng.randint(0, 9999))


def make_users(rng, count):
    """The users file's records in order; record 1 is the sysop, as on every board."""
    names = {"DANA WHITFIELD"}
    ordered = ["DANA WHITFIELD"]
    while len(ordered) < count:
        name = rng.choice(FIRST_NAMES) + " " + rng.choice(LAST_NAMES)
        if name not in names and len(name) <= 25:
            names.add(name)
            ordered.append(name)
    users = []
    for number, name in enumerate(ordered, start=1):
        sysop = number == 1
        times_on = rng.randint(1, 2400)
        users.append({
            "name": name,
            "city": "BELLWORT, MA" if sysop else rng.choice(CITIES),
            "password": rng.choice(PASSWORD_WORDS) + str(rng.randint(1, 99)),
            "business_phone": phone(rng),
            "home_phone": phone(rng),
            "last_date": date_text(rng),
            "last_time": "%02d:%02d" % (rng.randint(0, 23), rng.randint(0, 59)),
            "expert": rng.choice("NNY"),
            "protocol": rng.choice(PROTOCOLS),
            "last_dir_date": date_text(rng),
            "security": 110 if sysop else rng.choice((10, 10, 10, 20, 20, 30, 50, 99)),
            "times_on": times_on,
            "page_length": rng.choice((23, 23, 23, 24, 0)),
            "uploads": rng.randint(0, times_on // 4),
            "downloads": rng.randint(0, times_on // 2),
            "daily_download": rng.randint(0, 2000) * 1024,
            "comment1": "Sysop" if sysop else rng.choice(
                ("", "", "Verified by voice call", "Met at the user group", "Ham KB1" +
                 str(rng.randint(10, 99)), "Registered member")),
            "comment2": "" if rng.random() < 0.7 else "Paid through " + date_text(rng)[:2],
            "elapsed": rng.randint(0, 90),
            "expiry_date": "000000" if rng.random() < 0.6 else date_text(rng),
            "expired_security": rng.choice((0, 5, 10)),
            "total_download": rng.randint(0, 40_000_000),
            "total_upload": rng.randint(0, 8_000_000),
            "delete": "Y" if number in (17, 41) else "N",
            "last_conference": rng.randint(0, len(CONFERENCES) - 1),
        })
    return users


def make_nodes(rng, node_count, online_users):
    """Nodes as (status, active, name, city): some switched off, some waiting for a call, the
    rest with a caller doing something; two callers chat with each other."""
    nodes = []
    callers = iter(online_users)
    codes = "AAAAATTTEEDDUUSG"
    for number in range(1, node_count + 1):
        draw = rng.random()
        if draw < 0.12:
            # A switched-off node may still hold what it showed last.
            status = "A" if rng.random() < 0.3 else ""
            nodes.append((status, pcb.NODE_INACTIVE, "", ""))
        elif draw < 0.40:
            nodes.append(("", pcb.NODE_ACTIVE, "", ""))
        else:
            user = next(callers, None)
            if user is None:
                nodes.append(("", pcb.NODE_ACTIVE, "", ""))
                continue
            nodes.append((rng.choice(codes), pcb.NODE_ACTIVE, user["name"], user["city"]))
    busy = [n for n in range(1, min(node_count, 99) + 1) if nodes[n - 1][2]]
    if len(busy) >= 2:
        first, second = rng.sample(busy, 2)
        for node, partner in ((first, second), (second, first)):
            _, active, name, city = nodes[node - 1]
            nodes[node - 1] = (str(partner), active, name, city)
    return nodes


def node_file(nodes, layout):
    """The node status file's bytes. 15.x has no status for a chat between two nodes (they
    are in group chat) and tells what a node in a door or a transfer is at."""
    if layout == pcb.LAYOUT_53:
        return b"".join(pcb.node_record(*node) for node in nodes)
    full = []
    for number, (status, active, name, city) in enumerate(nodes, start=1):
        if status.isdigit():
            status = "G"
        operation = ""
        if name and status == "D":
            operation = "Door: " + DOORS[number % len(DOORS)]
        elif name and status == "T":
            operation = "Sending " + FILES[number % len(FILES)]
        full.append((status, active, name, city, operation, ""))
    return pcb.node_file15(full)


def caller_log(rng, users, node, sessions):
    """Caller log lines of a number of calls on a node, oldest first, over December 1993."""
    lines = []
    clock = rng.randint(0, 600)  # minutes since the first of the month

    def stamp():
        return "%02d:%02d" % (clock // 60 % 24, clock % 60)

    for _ in range(sessions):
        user = rng.choice(users)
        clock += rng.randint(5, 400)
        lines.append("*" * 62)
        lines.append("12-%02d-93 (%s) CONNECT %s" % (1 + clock // 1440 % 28, stamp(),
                                                    rng.choice(SPEEDS)))
        lines.append("%s (%s) on node %d" % (user["name"], user["city"], node))
        lines.append("(%s) Level %d, %d calls, %d min left" % (
            stamp(), user["security"], user["times_on"], rng.randint(10, 90)))
        for _ in range(rng.randint(1, 5)):
            clock += rng.randint(1, 12)
            conference = rng.randrange(len(CONFERENCES))
            first_message = rng.randint(1, 900)
            door = rng.randrange(len(DOORS))
            lines.append("(%s) %s" % (stamp(), rng.choice((
                "Joined Conference %d (%s)" % (conference, CONFERENCES[conference]),
                "Read messages %d-%d" % (first_message, first_message + rng.randint(1, 40)),
                "Downloaded (%s) %s" % (user["protocol"], rng.choice(FILES)),
                "Uploaded (Z) %s, %dK" % (rng.choice(FILES), rng.randint(20, 900)),
                "Opened Door %d (%s)" % (door + 1, DOORS[door]),
                "Entered message #%d to ALL" % rng.randint(1000, 9999),
                "Searched file directories for ZIP",
            ))))
        clock += rng.randint(1, 10)
        lines.append("(%s) Logoff (Normal), %d min used" % (stamp(), rng.randint(2, 60)))
    return lines


def chat_lines(rng, users, count):
    people = [u["name"].split()[0] for u in rng.sample(users, 2)]
    records = []
    for i in range(count):
        stamp = "%02d:%02d" % (20 + i // 30, (i * 2) % 60)
        records.append(pcb.chat_record(stamp, people[i % 2], CHAT_LINES[i % len(CHAT_LINES)]))
    return records


def watched_users(rng, users, online):
    """Three users not on a node whose names no other user shares by prefix, so each list
    entry alerts for its own caller only."""
    online_names = {u["name"] for u in online}
    candidates = [u for u in users[1:] if u["name"] not in online_names and u["delete"] != "Y"]
    rng.shuffle(candidates)
    chosen = []
    for user in candidates:
        if all(not match_prefix(user["name"], other["name"])
               for other in users if other is not user):
            chosen.append(user)
        if len(chosen) == 3:
            break
    return chosen


def configuration_lines():
    return [
        "Bellwort demo board",
        "",
        r"C:\PCB\MAIN\USERNET.DAT",
        "C:\\PCB\\MAIN\\",
        r"C:\PCB\MAIN\USERS",
        r"C:\PCB\MAIN\CALLER",
        "C:\\PCB\\GEN\\",
        r"C:\BELLWORT.CAL",
        r"C:\BELLWORT.LOG",
        r"C:\PCB\MAIN\PWRD",
        r"C:\BELLWORT.DEF",
        r"C:\NODE3",
        r"C:\BELLWORT",
        r"C:\PCB\GEN\PCBSTATS.DAT",
    ]


SYSOP_PASSWORD = "DEMOSYSOP"


def pcboard_dat_lines(node, layout):
    """A node's PCBOARD.DAT: PCBoard 15.0's 272 lines for a 15.x board, 14.5's 198 (no line
    200, PCBSTATS.DAT) for one of 53-byte node records. Line 3 is the sysop's password."""
    fifteen = layout == pcb.LAYOUT_15
    count = 272 if fifteen else 198
    lines = ["0"] * count
    lines[0] = "*** PCBoard Version %s Demo ***" % ("15.0" if fifteen else "14.5")
    fields = {
        2: "SYSOP",
        3: SYSOP_PASSWORD,
        26: "C:\\PCB\\GEN\\",
        28: "C:\\PCB\\MAIN\\",
        29: r"C:\PCB\MAIN\USERS",
        30: r"C:\PCB\MAIN\CALLER%d" % node,
        32: r"C:\PCB\MAIN\PWRD",
        41: r"C:\PCB\MAIN\USERNET.DAT",
        91: str(node),
        94: "Bellwort Demo Board",
    }
    if fifteen:
        fields.update({180: r"C:\PCB\MAIN\USERS.INF", 199: r"C:\PCB\GEN\CHAT.DAT",
                       200: r"C:\PCB\GEN\PCBSTATS.DAT"})
    for line, value in fields.items():
        lines[line - 1] = value
    return lines


def dosbox_configuration(board):
    """The DOSBox configuration that would run the board: C: is the board's directory."""
    return "\n".join([
        "# The demo board as DOSBox runs it: drive C: is the board's directory.",
        "[sdl]",
        "fullscreen=false",
        "[cpu]",
        "cycles=max",
        "[autoexec]",
        'mount c "%s"' % board,
        "c:",
        "cd \\NODE1",
        "",
    ])


def menu_lines():
    back = "; printf '\\nPress Enter to return '; read answer"
    keys = [
        ("List the main board directory", "ls -l ../PCB/MAIN" + back),
        ("Disk space on the board", "df -h .." + back),
        ("Newest lines of node 1's log", "tail -n 12 ../PCB/MAIN/CALLER1" + back),
        ("Who is on this machine", "who" + back),
    ] + [("Not Defined", "")] * 6 + [
        ("Back up the users file", r"COPY C:\PCB\MAIN\USERS C:\PCB\MAIN\USERS.BAK"),
    ] + [("Not Defined", "")] * 9
    lines = ["Demo Board Sysop Menu"]
    for definition, command in keys:
        lines += [definition, command]
    assert len(lines) == 41
    return lines


def prepare_directory(board):
    """An empty board directory; refuses to clear a directory this script did not make."""
    if os.path.isdir(board) and os.listdir(board):
        if not os.path.exists(os.path.join(board, MARKER)):
            sys.exit("generate.py: %s is not empty and holds no demo board; not touching it"
                     % board)
        for entry in os.listdir(board):
            path = os.path.join(board, entry)
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            else:
                os.remove(path)
    for sub in ("PCB/MAIN", "PCB/GEN", "BELLWORT"):
        os.makedirs(os.path.join(board, sub), exist_ok=True)
    with open(os.path.join(board, MARKER), "w") as marker:
        marker.write("made by demo/generate.py; the whole directory is rewritten on the next run\n")


def generate(board, node_count, seed, user_count, layout=pcb.LAYOUT_53):
    rng = random.Random(seed)
    prepare_directory(board)
    main = os.path.join(board, "PCB", "MAIN")
    gen = os.path.join(board, "PCB", "GEN")

    users = make_users(rng, user_count)
    with open(os.path.join(main, "USERS"), "wb") as file:
        file.write(b"".join(pcb.user_record(u) for u in users))
    for letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        entries = sorted((u["name"], number) for number, u in enumerate(users, start=1)
                         if u["name"].startswith(letter))
        with open(os.path.join(main, "PCBNDX." + letter), "wb") as file:
            file.write(b"".join(pcb.index_record(number, name) for name, number in entries))

    watched = watched_users(rng, users, [])
    watched_names = {u["name"] for u in watched}
    # No caller on a node at the start may be on the watch list: the monitor's first picture
    # of the board is the node list, not an alert waiting for a key.
    online_pool = [u for u in users[1:] if u["delete"] != "Y" and
                   not any(match_prefix(w, u["name"]) for w in watched_names)]
    rng.shuffle(online_pool)
    nodes = make_nodes(rng, node_count, online_pool)
    with open(os.path.join(main, "USERNET.DAT"), "wb") as file:
        file.write(node_file(nodes, layout))

    for node, sessions in zip(range(1, node_count + 1), (6, 3, 1, 14, 4, 2, 9, 5)):
        lines = caller_log(rng, users, node, sessions)
        with open(os.path.join(main, "CALLER%d" % node), "wb") as file:
            file.write(b"".join(pcb.caller_log_record(line) for line in lines))
    for node, count in ((1, 12), (2, 27), (5, 45), (9, 8)):
        if node <= node_count:
            with open(os.path.join(gen, "%d.CHT" % node), "wb") as file:
                file.write(b"".join(chat_lines(rng, users, count)))

    pcb.write_text_lines(os.path.join(main, "PWRD"),
                         [",%d,%d,%d,%d" % (level, minutes, kbytes, 0)
                          for level, minutes, kbytes in SECURITY_LEVELS])
    slots = ["."] * 10
    for slot, user in zip((2, 5, 9), watched):
        slots[slot] = user["name"]
    pcb.write_text_lines(os.path.join(board, "BELLWORT.CAL"), slots)
    pcb.write_text_lines(os.path.join(board, "BELLWORT.DEF"), menu_lines())
    pcb.write_text_lines(os.path.join(board, "BELLWORT", "BELLWORT.CFG"), configuration_lines())
    for node in range(1, max(node_count, 3) + 1):
        directory = os.path.join(board, "NODE%d" % node)
        os.makedirs(directory, exist_ok=True)
        pcb.write_text_lines(os.path.join(directory, "PCBOARD.DAT"), pcboard_dat_lines(node, layout))
    with open(os.path.join(board, "dosbox.conf"), "w") as conf:
        conf.write(dosbox_configuration(board))
    return {"users": len(users), "nodes": node_count, "format": layout,
            "watched": [u["name"] for u in watched]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("board", nargs="?", default=DEFAULT_BOARD,
                        help="directory to write (default: demo/board beside this script)")
    parser.add_argument("--nodes", type=int, default=40, help="number of nodes (default 40)")
    parser.add_argument("--users", type=int, default=160, help="number of users (default 160)")
    parser.add_argument("--seed", type=int, default=1993, help="random seed (default 1993)")
    parser.add_argument("--format", choices=(pcb.LAYOUT_53, pcb.LAYOUT_15), default=pcb.LAYOUT_53,
                        help="node status file layout: 53-byte records, or PCBoard 15.x's "
                             "header, bit maps and 189-byte records (default 53)")
    parser.add_argument("--quiet", action="store_true", help="print nothing")
    args = parser.parse_args()
    if not 1 <= args.nodes <= 999:
        parser.error("--nodes must be 1 to 999")
    if not 4 <= args.users <= 4000:
        parser.error("--users must be 4 to 4000")
    # Every node with a caller needs a user of its own, besides the sysop and the watched.
    users = max(args.users, args.nodes + 8)
    summary = generate(os.path.abspath(args.board), args.nodes, args.seed, users, args.format)
    if not args.quiet:
        print("demo board in %s: %d nodes (%s), %d users; watched callers: %s" % (
            os.path.abspath(args.board), summary["nodes"],
            "PCBoard 15.x" if summary["format"] == pcb.LAYOUT_15 else "53-byte records",
            summary["users"],
            ", ".join(summary["watched"])))


if __name__ == "__main__":
    main()
