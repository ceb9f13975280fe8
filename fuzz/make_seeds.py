#!/usr/bin/env python3
"""Writes a small seed corpus for each fuzz target: files laid out as PCBoard and Bellwort
write them, made here from their layouts, plus a few edge cases of each.

usage: fuzz/make_seeds.py OUT_DIR   (OUT_DIR/<target>/<seed> for every target)
"""

import pathlib
import struct
import sys


def crlf(lines, end=b"\r\n"):
    return b"".join(line + end for line in lines)


def node53(code, active, name, city):
    return code.ljust(2) + active.ljust(2) + name.ljust(25) + city.ljust(24)


def node15_file(nodes):
    count = len(nodes)
    size = 189
    maps = (count + 7) // 8
    head = struct.pack("<HHH", 150, count, size)
    attention = bytes([0b00000010] + [0] * (maps - 1))
    up = bytes([0b00000011] + [0] * (maps - 1))
    records = b""
    for status, name, city, operation in nodes:
        record = status + b"\0\0\0" + name.ljust(26, b"\0") + city.ljust(25, b"\0")
        record += operation.ljust(49, b"\0") + b"".ljust(80, b"\0")
        records += record.ljust(size, b"\0")
    return head + attention + up + records


def mbf(value_bytes):
    return bytes(value_bytes)


def user_record(name, city, security, downloads):
    record = bytearray(b" " * 400)
    record[0:25] = name.ljust(25)
    record[25:49] = city.ljust(24)
    record[49:61] = b"SECRET".ljust(12)
    record[87:93] = b"921231"
    record[107] = security
    record[108:110] = struct.pack("<h", 42)
    record[115:123] = mbf(downloads)
    record[208:216] = mbf([0, 0, 0, 0, 0, 0, 0x20, 0x91])  # 20480
    record[216:224] = mbf([0, 0, 0, 0, 0, 0, 0, 0])
    record[398:400] = struct.pack("<h", 7)
    return bytes(record)


def index_file(names):
    return b"".join(struct.pack("<H", n) + name.ljust(25) for n, name in names)


SEEDS = {
    "node_file": {
        "three_nodes": node53(b"A", b"01", b"JOHN SMITH", b"ANYTOWN, US")
        + node53(b"P", b"01", b"MARY JONES", b"ELSEWHERE")
        + node53(b"", b"", b"", b""),
        "chat_with_node": node53(b"C2", b"01", b"SYSOP", b"HERE"),
        "pcboard15": node15_file([(b"A", b"JOHN SMITH", b"ANYTOWN", b""),
                                  (b"D", b"MARY JONES", b"ELSEWHERE", b"TRADEWARS")]),
        "half_record": node53(b"A", b"01", b"CUT", b"")[:30],
        "empty": b"",
    },
    "user_record": {
        "sysop": user_record(b"SYSOP", b"HOME", 110, [0, 0, 0, 0, 0, 0, 0x48, 0x87]),
        "blank": b" " * 400,
        "short": b"ONLY A NAME",
        "zeros": b"\0" * 400,
    },
    "index_lookup": {
        "found": b"\x0aJOHN SMITH" + index_file([(1, b"JANE DOE"), (2, b"JOHN SMITH")]),
        "leading_blanks": b"\x07  JOHN" + index_file([(9, b"JOHN")]),
        "missing": b"\x04MARY" + index_file([(3, b"MARTIN")]),
        "no_name": b"\x00",
    },
    "pwrd_line": {
        "levels": crlf([b"SYSOP     110   999  9999", b"NEWUSER    10    30   100",
                        b"          20 60 200"]) + b"\x1a",
        "odd": b"  -5  1e3  .5\r\n\t7,8,9\n",
        "empty_lines": b"\r\n\r\n",
    },
    "menu_definition": {
        "new_menu": crlf([b"Menu Title"] + [b"Not Defined", b""] * 20),
        "used": crlf([b" Sysop Tools "] + sum(([b"Pack %d" % k, b"PCBPACK /AREA:%d" % k]
                                               for k in range(1, 21)), [])) + b"\x1a",
        "short": crlf([b"Title", b"One"]),
        "bare_lf": crlf([b"T"] + [b"d", b"c"] * 20, b"\n"),
    },
    "caller_list": {
        "names": crlf([b"JOHN SMITH", b".", b"  Mary Jones ", b".", b"SYSOP", b".",
                       b"\xc9ric D.", b".", b".", b"last one"]),
        "dos_end": crlf([b"."] * 9) + b"TENTH\x1a",
        "nine": crlf([b"A"] * 9),
    },
    "configuration": {
        "defaults": crlf([b"", b"", b"C:\\PCB\\MAIN\\USERNET.DAT", b"C:\\PCB\\MAIN\\",
                          b"C:\\PCB\\MAIN\\USERS", b"C:\\PCB\\MAIN\\CALLER", b"C:\\PCB\\GEN\\",
                          b"C:\\BELLWORT.CAL", b"C:\\BELLWORT.LOG", b"C:\\PCB\\MAIN\\PWRD",
                          b"C:\\BELLWORT.DEF", b"C:\\NODE3", b"C:\\BELLWORT",
                          b"C:\\PCB\\GEN\\PCBSTATS.DAT"]) + b"\0c:\\pcb\\usernet.dat",
        "override_short": crlf([b"x"] * 14) + b"\0abcdefg",
        "override_space": crlf([b"x"] * 14) + b"\0  C:\\USERNET.DAT /X",
        "thirteen": crlf([b"x"] * 13) + b"\0",
    },
    "dos_path": {
        "mapped": b"C:\\PCB\\MAIN\\USERNET.DAT",
        "case": b"d:\\gen\\PCBSTATS.DAT",
        "unmapped": b"Q:\\X",
        "relative": b"..\\PCB\\.\\MAIN",
        "native": b"/tmp/../etc",
    },
    "key_decoder": {
        "function_keys": b"\x03\x1bOP\x1b[1;5Q\x1b[15~\x1b[24;2~",
        "rxvt": b"\x01\x1b[11~\x1b[[A\x1bOm P",
        "arrows": b"\x02\x1b[A\x1b[B\x1b[5~\x1b[6~\x1b[H\x1b[F",
        "alt_and_esc": b"\x05\x1bx\x1b\x1b",
        "utf8": "\x04é ▒ ü".encode() + b"\x1b[200~pasted\r\n\x1b[201~",
        "bytes": bytes(range(256)),
    },
    "line_entry": {
        "typed": b"  \"quoted, value\"  \r",
        "comma": b"value, more\r",
        "editing": b"abc\x08\x08d\x00\x4b\x00\x4dx\r",
        "long": b"x" * 300 + b"\r",
    },
    "web_request": {
        "login": b"a=1; bellwort_token=\"k3Jq9-xY_2.Lm~8+\"\nBearer  abc \n"
                 b"x=1&token=a%2Bb%3D+c\n[::1]:8080\n" + node53(b"P", b"01", b"<script>", b"&"),
        "bytes": b"\n".join([bytes(range(1, 10)), b"bearer", b"%%%", b"0.0.0.0:0"])
                 + b"\n" + bytes(range(256))[:53],
    },
    "renderer": {
        "full": bytes([20, 5]) + bytes(b % 256 for b in range(5 * 200)),
        "small": bytes([0, 0]) + b"\x10\x00A\x1b\x00",
        "controls": bytes([40, 30]) + b"".join(bytes([i, 0, i, 0x4e, 1]) for i in range(40)),
    },
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    for target, seeds in SEEDS.items():
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
