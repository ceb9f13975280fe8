"""Byte layouts of the PCBoard files the demo board holds, shared by the generator and the
simulator: node status files in both layouts (53-byte records, and PCBoard 15.x's header, bit
maps and 189-byte records), user and index records, caller log and chat lines, and Microsoft
Binary Format doubles. Text is code page 437, blank-padded on the right, except in 15.x node
records, whose texts end with a NUL."""

import os
import struct

NODE_RECORD_SIZE = 53
USER_RECORD_SIZE = 400
INDEX_RECORD_SIZE = 27
CALLER_LOG_RECORD_SIZE = 64
CHAT_RECORD_SIZE = 78

# The status codes a node shows while a caller is on, and what PCBoard means by them.
ACTIVITY_CODES = {
    "A": "available for chat",
    "D": "in a door",
    "E": "entering a message",
    "G": "group chat",
    "O": "logging in",
    "R": "chat request sent",
    "S": "filling out a script",
    "T": "transferring a file",
    "U": "unavailable for chat",
    "W": "waiting for a node to chat",
}
NODE_ACTIVE = "-1"
NODE_INACTIVE = "  "


def text_field(value, width):
    """The text cut or blank-padded to width bytes in code page 437."""
    return value.encode("cp437", errors="replace")[:width].ljust(width, b" ")


def node_record(status="", active=NODE_ACTIVE, name="", city=""):
    """One 53-byte USERNET.DAT record: status code, node active field, caller, city."""
    record = (text_field(status, 2) + text_field(active, 2) + text_field(name, 25) +
              text_field(city, 24))
    assert len(record) == NODE_RECORD_SIZE
    return record


def decode_node_record(record):
    """(status, active, name, city) of a 53-byte record, each with trailing blanks removed."""
    text = record.decode("cp437")
    return (text[0:2].rstrip(" "), text[2:4].rstrip(" "), text[4:29].rstrip(" "),
            text[29:53].rstrip(" "))


def write_node_record(path, node, record):
    """Rewrites node's record in place, as a PCBoard node does: open, seek, write, close."""
    assert len(record) == NODE_RECORD_SIZE
    with open(path, "r+b", buffering=0) as file:
        file.seek((node - 1) * NODE_RECORD_SIZE)
        file.write(record)


def read_node_records(path):
    with open(path, "rb") as file:
        data = file.read()
    return [data[i:i + NODE_RECORD_SIZE]
            for i in range(0, len(data) - NODE_RECORD_SIZE + 1, NODE_RECORD_SIZE)]


# PCBoard 15.x: a header (Version, NumOfNodes, SizeOfRec, 16 bits each, little-endian), the
# attention and up bit maps (node 1 is bit 0 of the first byte), then the records.
LAYOUT_53 = "53"
LAYOUT_15 = "15"
PCB15_VERSION = 150
PCB15_RECORD_SIZE = 189
PCB15_HEADER_SIZE = 6
# The status letters of 15.x whose meaning the 53-byte layout shares, and those of its own.
PCB15_ACTIVITY_CODES = {
    "A": "available for chat",
    "C": "chatting with the sysop",
    "D": "out to DOS in a door",
    "E": "entering a message",
    "F": "viewing a file",
    "G": "group chat",
    "H": "handling mail",
    "M": "received a broadcast message",
    "O": "logging in",
    "S": "answering a script questionnaire",
    "T": "transferring a file",
    "U": "unavailable for chat",
}


def c_string(value, width):
    """A NUL-ended text in a field of width bytes, NULs after it."""
    return value.encode("cp437", errors="replace")[:width - 1].ljust(width, b"\0")


def node_record15(status="", active=NODE_ACTIVE, name="", city="", operation="", message=""):
    """One 189-byte 15.x record. A node with a caller has a letter, an idle one a blank; a
    node that is not running keeps its letter, its up bit (not in the record) tells."""
    letter = (status[:1] or " ").encode("cp437")
    record = (letter + b"\0" + b"\0\0" + c_string(name, 26) + c_string(city, 25) +
              c_string(operation, 49) + c_string(message, 80) + b"\0" + bytes(4))
    assert len(record) == PCB15_RECORD_SIZE
    return record


def node_file15(nodes):
    """A whole 15.x file from (status, active, name, city, operation, message) tuples."""
    map_bytes = (len(nodes) + 7) // 8
    up = bytearray(map_bytes)
    for index, node in enumerate(nodes):
        if node[1].strip(" "):
            up[index // 8] |= 1 << (index % 8)
    header = struct.pack("<HHH", PCB15_VERSION, len(nodes), PCB15_RECORD_SIZE)
    return header + bytes(map_bytes) + bytes(up) + b"".join(node_record15(*n) for n in nodes)


def node_file_shape(data, size):
    """(layout, nodes, record size, offset of the up map, offset of the records) of a node
    status file whose first bytes are data and whose length is size, told as the monitor
    tells it: a plausible 15.x header whose sizes fit the file, or else 53-byte records."""
    if len(data) >= PCB15_HEADER_SIZE:
        version, count, record_size = struct.unpack("<HHH", data[:PCB15_HEADER_SIZE])
        map_bytes = (count + 7) // 8
        records = PCB15_HEADER_SIZE + 2 * map_bytes
        if (150 <= version <= 159 and count > 0 and record_size >= PCB15_RECORD_SIZE and
                size >= records + count * record_size):
            return LAYOUT_15, count, record_size, PCB15_HEADER_SIZE + map_bytes, records
    return LAYOUT_53, size // NODE_RECORD_SIZE, NODE_RECORD_SIZE, 0, 0


def _c_text(data):
    return data.split(b"\0", 1)[0].decode("cp437").rstrip(" ")


def read_nodes(path):
    """Every node of a node status file of either layout as (status, active, name, city,
    operation, message), texts without trailing blanks; active is empty for a node that is
    not running."""
    with open(path, "rb") as file:
        data = file.read()
    layout, count, size, up_offset, offset = node_file_shape(data, len(data))
    if layout == LAYOUT_53:
        return [decode_node_record(r) + ("", "") for r in read_node_records(path)]
    nodes = []
    for n in range(count):
        record = data[offset + n * size:offset + n * size + PCB15_RECORD_SIZE]
        up = data[up_offset + n // 8] >> (n % 8) & 1 and record[0] != 0
        nodes.append((chr(record[0]).rstrip(" \0"), NODE_ACTIVE if up else "",
                      _c_text(record[4:30]), _c_text(record[30:55]), _c_text(record[55:104]),
                      _c_text(record[104:184])))
    return nodes


def write_node(path, node, status, active, name, city, operation="", message=""):
    """Rewrites one node in place in either layout, as a PCBoard node does: open, seek, write
    its record (and in 15.x its up bit), close."""
    with open(path, "r+b", buffering=0) as file:
        data = file.read(PCB15_HEADER_SIZE)
        layout, _, size, up_offset, offset = node_file_shape(data, os.fstat(file.fileno()).st_size)
        if layout == LAYOUT_53:
            file.seek((node - 1) * NODE_RECORD_SIZE)
            file.write(node_record(status, active, name, city))
            return
        file.seek(offset + (node - 1) * size)
        file.write(node_record15(status, active, name, city, operation, message))
        file.seek(up_offset + (node - 1) // 8)
        bits = file.read(1)[0]
        mask = 1 << ((node - 1) % 8)
        bits = bits | mask if active.strip(" ") else bits & ~mask
        file.seek(up_offset + (node - 1) // 8)
        file.write(bytes([bits]))


def mbf_double(value):
    """A whole number as an 8-byte Microsoft Binary Format double: byte 7 the exponent biased
    by 129, bit 7 of byte 6 the sign, then 55 fraction bits below the implied leading one."""
    value = int(value)
    if value == 0:
        return bytes(8)
    sign = 0x80 if value < 0 else 0
    magnitude = abs(value)
    if magnitude >= 1 << 55:
        raise ValueError("too large for an exact MBF double: %d" % value)
    power = magnitude.bit_length() - 1
    fraction = (magnitude - (1 << power)) << (55 - power)
    body = fraction.to_bytes(7, "little")
    return body[:6] + bytes([sign | body[6]]) + bytes([power + 129])


def mbf_value(data):
    """The value of an 8-byte MBF double (the inverse of mbf_double, for checks)."""
    exponent = data[7]
    if exponent == 0:
        return 0.0
    fraction = int.from_bytes(data[:6] + bytes([data[6] & 0x7F]), "little")
    magnitude = (1 + fraction / float(1 << 55)) * 2.0 ** (exponent - 129)
    return -magnitude if data[6] & 0x80 else magnitude


def user_record(user):
    """One 400-byte users file record from a dict of the fields the board keeps."""
    record = bytearray(b" " * USER_RECORD_SIZE)

    def put(offset, data):
        record[offset:offset + len(data)] = data

    put(0, text_field(user["name"], 25))
    put(25, text_field(user["city"], 24))
    put(49, text_field(user["password"], 12))
    put(61, text_field(user["business_phone"], 13))
    put(74, text_field(user["home_phone"], 13))
    put(87, text_field(user["last_date"], 6))
    put(93, text_field(user["last_time"], 5))
    put(98, text_field(user["expert"], 1))
    put(99, text_field(user["protocol"], 1))
    put(100, b"\x00")
    put(101, text_field(user["last_dir_date"], 6))
    put(107, struct.pack("<B", user["security"]))
    put(108, struct.pack("<H", user["times_on"]))
    put(110, struct.pack("<B", user["page_length"]))
    put(111, struct.pack("<H", user["uploads"]))
    put(113, struct.pack("<H", user["downloads"]))
    put(115, mbf_double(user["daily_download"]))
    put(123, text_field(user["comment1"], 30))
    put(153, text_field(user["comment2"], 30))
    put(183, struct.pack("<H", user["elapsed"]))
    put(185, text_field(user["expiry_date"], 6))
    put(191, struct.pack("<B", user["expired_security"]))
    put(192, bytes(16))
    put(208, mbf_double(user["total_download"]))
    put(216, mbf_double(user["total_upload"]))
    put(224, text_field(user["delete"], 1))
    put(225, bytes(173))
    put(398, struct.pack("<H", user["last_conference"]))
    assert len(record) == USER_RECORD_SIZE
    return bytes(record)


def index_record(record_number, name):
    """One 27-byte PCBNDX record: the user's record number and name."""
    return struct.pack("<H", record_number) + text_field(name, 25)


def caller_log_record(text):
    """One 64-byte caller log line: 62 characters of text and CR LF."""
    return text_field(text, 62) + b"\r\n"


def chat_record(stamp, name, text):
    """One 78-byte chat line: a 5-byte stamp, the 11-byte name, ": ", 58 bytes of text, CR LF."""
    return text_field(stamp, 5) + text_field(name, 11) + b": " + text_field(text, 58) + b"\r\n"


def append_records(path, records):
    with open(path, "ab") as file:
        file.write(b"".join(records))


def write_text_lines(path, lines):
    """A text file of CR LF lines in code page 437, rewritten whole."""
    with open(path, "wb") as file:
        file.write(b"".join(line.encode("cp437") + b"\r\n" for line in lines))
