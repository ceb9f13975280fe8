"""bellwort-web against slow clients: 300 connections from 30 loopback addresses that drip a
header line a second and never end their request. A fresh GET /api/nodes is still answered
within 2 s; every slow connection is closed once its request has taken 5 s; one address holds
16 slow connections at most (its oldest go); and the log of the refusals stays short. Bounded: the slow clients
stop after 9 s whatever happens."""

import os
import selectors
import socket
import time

from web_lib import Board, Server, fail, request

SLOW_ADDRESSES = ["127.0.0.%d" % n for n in range(2, 32)]
PER_ADDRESS = 10
DRIP_SECONDS = 9.0


def open_slow(address, port, source):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind((source, 0))
    sock.settimeout(5)
    try:
        sock.connect((address, port))
    except OSError as error:
        fail("a connection from %s was not taken: %s" % (source, error))
    sock.sendall(b"GET /api/nodes HTTP/1.1\r\nHost: 127.0.0.1\r\n")
    sock.setblocking(False)
    return sock


def closed_by_server(sock):
    try:
        return sock.recv(4096) == b""
    except BlockingIOError:
        return False
    except OSError:
        return True


def main():
    board = Board(nodes=6)
    server = Server(board).started()
    slow = []
    try:
        host, port = server.address.rsplit(":", 1)
        port = int(port)
        started = time.monotonic()
        for source in SLOW_ADDRESSES:
            for _ in range(PER_ADDRESS):
                slow.append(open_slow(host, port, source))
        # One address over its places: once they are slow (a second without a whole
        # request) its oldest go.
        crowd = [open_slow(host, port, "127.0.0.40") for _ in range(20)]
        time.sleep(1.6)
        pushed = [closed_by_server(sock) for sock in crowd]
        if pushed != [True] * 4 + [False] * 16:
            fail("of one address's 20 slow connections these were closed: %s" % pushed)

        answered = []
        closed_at = {}
        drip = 0
        while time.monotonic() - started < DRIP_SECONDS:
            drip += 1
            for sock in slow:
                if sock.fileno() in closed_at:
                    continue
                if closed_by_server(sock):
                    closed_at[sock.fileno()] = time.monotonic() - started
                    continue
                try:
                    sock.send(b"X-Drip: %d\r\n" % drip)
                except OSError:
                    closed_at[sock.fileno()] = time.monotonic() - started
            if drip in (1, 3, 5):
                asked = time.monotonic()
                status = request(server.url("/api/nodes"))[0]
                answered.append((status, time.monotonic() - asked))
            time.sleep(1)
        for status, took in answered:
            if status != 200 or took > 2:
                fail("with 300 slow connections open a fresh GET gave %d after %.1f s" %
                     (status, took))
        if len(closed_at) != len(slow):
            fail("%d of %d dripping connections were still open after %.0f s" %
                 (len(slow) - len(closed_at), len(slow), DRIP_SECONDS))
        if max(closed_at.values()) > 7.5:
            fail("a dripping connection was closed only after %.1f s" % max(closed_at.values()))
        log = server.log_text()
        if "closed: its request did not arrive whole within 5 s" not in log:
            fail("no log line tells of the deadline:\n" + log[-2000:])
        for source in SLOW_ADDRESSES:
            lines = [line for line in log.splitlines() if ("from %s " % source) in line]
            if len(lines) > 1:
                fail("%d log lines for %s within a minute:\n%s" % (len(lines), source,
                                                                  "\n".join(lines)))
        print("fresh requests answered in %s s" % ", ".join("%.2f" % t for _, t in answered))
    finally:
        for sock in slow + locals().get("crowd", []):
            sock.close()
        server.stop()
        board.remove()
    print("PASS")


if __name__ == "__main__":
    main()
