"""Byte layouts of the PCBoard files the demo board holds, shared by the generator and the
simulator: node status records, user and index records, caller log and chat lines, and
Microsoft Binary Format doubles. Text is code page 437, blank-padded on the right."""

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
    put(108, struct.pack("<h", user["times_on"]))
    put(110, struct.pack("<B", user["page_length"]))
    put(111, struct.pack("<h", user["uploads"]))
    put(113, struct.pack("<h", user["downloads"]))
    put(115, mbf_double(user["daily_download"]))
    put(123, text_field(user["comment1"], 30))
    put(153, text_field(user["comment2"], 30))
    put(183, struct.pack("<h", user["elapsed"]))
    put(185, text_field(user["expiry_date"], 6))
    put(191, struct.pack("<B", user["expired_security"]))
    put(192, bytes(16))
    put(208, mbf_double(user["total_download"]))
    put(216, mbf_double(user["total_upload"]))
    put(224, text_field(user["delete"], 1))
    put(225, bytes(173))
    put(398, struct.pack("<h", user["last_conference"]))
    assert len(record) == USER_RECORD_SIZE
    return bytes(record)


def index_record(record_number, name):
    """One 27-byte PCBNDX record: the user's record number and name."""
    return struct.pack("<h", record_number) + text_field(name, 25)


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
