#!/usr/bin/env python3
"""Checks that a generated board is what the monitor expects to read: every file that
BELLWORT.CFG names is where the name leads, records are whole, the name index agrees with
the users file, and the settings files have their fixed line counts. Prints each fault and
exits 1 when there is any."""

import os
import struct
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcboard_files as pcb  # noqa: E402
from simulate import Board  # noqa: E402

faults = []


def check(condition, message):
    if not condition:
        faults.append(message)


def text_lines(path):
    with open(path, "rb") as file:
        data = file.read()
    check(data.endswith(b"\r\n"), "%s does not end with CR LF" % path)
    return data.decode("cp437").split("\r\n")[:-1]


def check_mbf():
    # Values whose bytes are known: 1, 0.5 and 0.
    check(pcb.mbf_double(1) == bytes(7) + b"\x81", "MBF bytes of 1")
    check(pcb.mbf_double(0) == bytes(8), "MBF bytes of 0")
    for value in (1, 2, 3, 1024, 1_000_000, 8_388_607, 39_999_999, -5, 2 ** 52 + 1):
        check(pcb.mbf_value(pcb.mbf_double(value)) == value, "MBF round trip of %d" % value)
    check(pcb.mbf_value(bytes(7) + b"\x80") == 0.5, "MBF 0.5")


def check_board(root, expected_nodes):
    board = Board(root)
    config = text_lines(os.path.join(root, "BELLWORT", "BELLWORT.CFG"))
    check(len(config) == 14, "BELLWORT.CFG has %d lines, not 14" % len(config))
    for line in (4, 7):
        check(config[line - 1].endswith("\\"), "line %d must end with a backslash" % line)
    check(os.path.isdir(board.native(config[12])), "line 13 names no directory")
    check(os.path.exists(os.path.join(board.native(config[12]), "BELLWORT.CFG")),
          "BELLWORT.CFG is not in the directory of line 13")

    size = os.path.getsize(board.usernet)
    with open(board.usernet, "rb") as file:
        layout = pcb.node_file_shape(file.read(pcb.PCB15_HEADER_SIZE), size)[0]
    expected_size = expected_nodes * pcb.NODE_RECORD_SIZE
    if layout == pcb.LAYOUT_15:
        expected_size = (pcb.PCB15_HEADER_SIZE + 2 * ((expected_nodes + 7) // 8) +
                         expected_nodes * pcb.PCB15_RECORD_SIZE)
    check(size == expected_size, "USERNET.DAT holds %d bytes for %d nodes" % (size, expected_nodes))
    records = pcb.read_nodes(board.usernet)
    check(len(records) == expected_nodes, "USERNET.DAT reads as %d nodes" % len(records))
    check(any(not r[1] for r in records), "no node is switched off")
    check(any(r[1] and not r[2] for r in records), "no node waits for a call")
    check(sum(1 for r in records if r[2]) >= len(records) // 3, "too few callers online")
    check(not any(r[0] == "P" for r in records), "a node pages at the start")

    with open(board.users_file, "rb") as file:
        users = file.read()
    check(len(users) % pcb.USER_RECORD_SIZE == 0, "users file has a partial record")
    names = [users[i:i + 25].decode("cp437").rstrip(" ")
             for i in range(0, len(users), pcb.USER_RECORD_SIZE)]
    deleted = {users[i:i + 25].decode("cp437").rstrip(" ")
               for i in range(0, len(users), pcb.USER_RECORD_SIZE) if users[i + 224] == ord("Y")}
    online = {r[2] for r in records if r[2]}
    check(online <= set(names), "a caller online is not in the users file")
    check(not online & deleted, "a deleted user is online")

    indexed = 0
    directory = board.native(config[3])
    for letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        with open(directory + "PCBNDX." + letter, "rb") as file:
            index = file.read()
        check(len(index) % pcb.INDEX_RECORD_SIZE == 0, "PCBNDX.%s has a partial record" % letter)
        previous = ""
        for offset in range(0, len(index), pcb.INDEX_RECORD_SIZE):
            number = struct.unpack("<H", index[offset:offset + 2])[0]
            name = index[offset + 2:offset + 27].decode("cp437").rstrip(" ")
            check(name.startswith(letter), "PCBNDX.%s holds %s" % (letter, name))
            check(1 <= number <= len(names) and names[number - 1] == name,
                  "PCBNDX.%s: %s points at record %d" % (letter, name, number))
            check(name >= previous, "PCBNDX.%s is not in name order" % letter)
            previous = name
            indexed += 1
    check(indexed == len(names), "%d users but %d index records" % (len(names), indexed))

    logs = [n for n in range(1, expected_nodes + 1)
            if os.path.exists(board.caller_prefix + str(n))]
    check(len(logs) >= 3, "caller logs for only %d nodes" % len(logs))
    for node in logs:
        size = os.path.getsize(board.caller_prefix + str(node))
        check(size % pcb.CALLER_LOG_RECORD_SIZE == 0, "CALLER%d has a partial record" % node)
        with open(board.caller_prefix + str(node), "rb") as file:
            data = file.read()
        check(all(data[i + 62:i + 64] == b"\r\n" for i in range(0, len(data), 64)),
              "CALLER%d lines do not end in CR LF" % node)
    chats = [n for n in range(1, expected_nodes + 1) if os.path.exists(board.chat_file(n))]
    check(len(chats) >= 2, "chat files for only %d nodes" % len(chats))
    for node in chats:
        check(os.path.getsize(board.chat_file(node)) % pcb.CHAT_RECORD_SIZE == 0,
              "chat file of node %d has a partial record" % node)

    search_list = text_lines(board.search_list)
    check(len(search_list) == 10, "caller search list has %d lines" % len(search_list))
    watched = [name for name in search_list if name != "."]
    check(watched and all(name in names for name in watched), "watched callers unknown")
    check(not set(watched) & deleted, "a watched caller is a deleted user")
    check(not any(name in online for name in watched), "a watched caller is on at the start")
    check(all(name for name in search_list), "an empty list line would match every caller")

    menu = text_lines(board.native(config[10]))
    check(len(menu) == 41, "menu definition has %d lines, not 41" % len(menu))
    levels = text_lines(board.native(config[9]))
    check(len(levels) > 17, "PWRD fills only one page")
    check(all(line.startswith(",") and len(line.split(",")) >= 4 for line in levels),
          "PWRD line without its three numbers")

    # Each node's PCBOARD.DAT names the files BELLWORT.CFG names, so that setwell
    # --from-pcboard makes the same paths; the DOSBox configuration mounts the board as C:.
    for node in range(1, expected_nodes + 1):
        dat = text_lines(os.path.join(root, "NODE%d" % node, "PCBOARD.DAT"))
        fifteen = layout == pcb.LAYOUT_15
        check(len(dat) == (272 if fifteen else 198), "NODE%d's PCBOARD.DAT has %d lines"
              % (node, len(dat)))
        check(dat[0].startswith("*** PCBoard Version 1"), "NODE%d's PCBOARD.DAT line 1" % node)
        for line, config_line in ((41, 3), (28, 4), (29, 5), (26, 7), (32, 10)):
            check(dat[line - 1] == config[config_line - 1],
                  "NODE%d's PCBOARD.DAT line %d is not BELLWORT.CFG's line %d"
                  % (node, line, config_line))
        check(dat[29] == config[5] + str(node) and dat[90] == str(node),
              "NODE%d's PCBOARD.DAT caller log or node number" % node)
        if fifteen:
            check(dat[199] == config[13], "NODE%d's PCBOARD.DAT line 200" % node)
    with open(os.path.join(root, "dosbox.conf")) as conf:
        check('mount c "%s"' % root in conf.read().split("\n"), "dosbox.conf does not mount C:")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_board.py BOARD NODES")
    check_mbf()
    check_board(os.path.abspath(sys.argv[1]), int(sys.argv[2]))
    for fault in faults:
        print("board fault:", fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
