"""bellwort-web over plain HTTP: what it refuses at start (a non-loopback address without a
token, a token file others may read), the token by bearer header and by the login page's
cookie, the headers every answer carries, the bounds on requests and live connections, the
JSON of /api/nodes, one log line per event, and a board left exactly as it was."""

import gzip
import json
import os
import socket
import time

from web_lib import Board, Server, fail, request, wait_until

TOKEN = "Zm9vYmFyLXRva2VuLWZvci10ZXN0cw=="


def expect(condition, message):
    if not condition:
        fail(message)


def refused_at_start(board):
    loose = os.path.join(board.root, "loose-token")
    with open(loose, "w") as file:
        file.write(TOKEN + "\n")
    os.chmod(loose, 0o644)
    cases = [
        ("0.0.0.0:0", [], "refusing to listen on 0.0.0.0:0 without a token"),
        ("[::]:0", [], "refusing to listen on [::]:0 without a token"),
        ("127.0.0.1", [], "--listen 127.0.0.1: not ADDRESS:PORT"),
        ("127.0.0.1:0", ["--max-live", "0"], "--max-live 0: not a number from 1 to 10000"),
        ("0.0.0.0:0", ["--token-file", loose],
         "may be read or written by others; make it readable by its owner only"),
    ]
    for listen, arguments, message in cases:
        server = Server(board, *arguments, listen=listen)
        status = server.ended()
        log = server.log_text()
        expect(status == 2, "%s %s ended with %s, not 2" % (listen, arguments, status))
        expect(message in log, "%s %s said %r" % (listen, arguments, log))
        expect("listening" not in log, "%s %s listened anyway" % (listen, arguments))
    environment = Server(board, env={"BELLWORT_DRIVES_C": "/tmp"})
    expect(environment.ended() == 2 and "BELLWORT_DRIVES_C" in environment.log_text(),
           "a misspelt setting was taken: " + environment.log_text())
    unmapped = Server(board, env={"BELLWORT_DRIVE_C": board.root + "/nowhere"})
    log = unmapped.log_text() if unmapped.ended() == 1 else "(it did not end with 1)"
    expect("cannot open the node status file C:\\PCB\\MAIN\\USERNET.DAT" in log and
           "which is not a directory (check BELLWORT_DRIVE_C)" in log,
           "a missing board said: " + log)
    # The drive mapping kept in BELLWORT.DRV beside BELLWORT.CFG is read as by the others.
    mapping = os.path.join(board.home, "BELLWORT.DRV")
    with open(mapping, "w") as file:
        file.write("# the board\nC: %s\n" % board.board)
    kept = Server(board, drive_map_only=True).started()
    kept.stop()
    os.remove(mapping)


def headers_and_routes(server):
    status, headers, body = request(server.url("/"))
    expect(status == 200, "GET / gave %d" % status)
    policy = headers["Content-Security-Policy"]
    expect("default-src 'none'" in policy and "script-src 'self'" in policy and
           "unsafe-inline" not in policy, "the page's policy is %r" % policy)
    expect(headers["X-Content-Type-Options"] == "nosniff", "no nosniff")
    expect(headers["Content-Type"] == "text/html; charset=utf-8", headers["Content-Type"])
    expect(b'<script src="/app.js" defer></script>' in body, "the page loads no script")
    for path, kind in (("/app.js", "text/javascript"), ("/app.css", "text/css")):
        status, headers, body = request(server.url(path))
        expect(status == 200 and headers["Content-Type"].startswith(kind) and len(body) > 500,
               "%s gave %d %s" % (path, status, headers["Content-Type"]))
    for path, method, wanted in (("/nope", "GET", 404), ("/api/nodes", "POST", 405),
                                 ("/events", "HEAD", 405), ("/", "DELETE", 405),
                                 ("/login", "GET", 303)):
        status, headers, _ = request(server.url(path), method=method)
        expect(status == wanted, "%s %s gave %d, not %d" % (method, path, status, wanted))
    # Without a token only this machine's names are answered (a rebound DNS name is not).
    status, _, body = request(server.url("/api/nodes"), headers={"Host": "attacker.example:80"})
    expect(status == 403 and b"--token-file" in body, "a foreign Host gave %d" % status)
    status, _, _ = request(server.url("/api/nodes"), headers={"Host": "localhost:8080"})
    expect(status == 200, "Host localhost gave %d" % status)
    status, _, _ = request(server.url("/api/nodes"), method="POST", body="x" * 5000)
    expect(status == 413, "a 5000-byte body gave %d" % status)
    status, _, _ = request(server.url("/"), headers={"X-Padding": "y" * 20000})
    expect(status in (413, 431), "a 20 kB header gave %d" % status)


def raw_status(server, head):
    """The status of an answer to a request written byte for byte."""
    with socket.create_connection(tuple(server.address.rsplit(":", 1)), timeout=5) as sock:
        sock.sendall(head)
        answer = b""
        while b"\r\n" not in answer:
            chunk = sock.recv(4096)
            if not chunk:
                break
            answer += chunk
    return int(answer.split(b" ", 2)[1]) if answer else None


def hosts_and_repeats(server):
    for what, head, wanted in (
            ("no Host", b"GET /api/nodes HTTP/1.1\r\n\r\n", 400),
            ("two Hosts", b"GET /api/nodes HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: 127.0.0.1\r\n\r\n",
             400),
            ("a userinfo", b"GET /api/nodes HTTP/1.1\r\nHost: 127.0.0.1:80@evil\r\n\r\n", 400),
            ("HTTP/1.0 without a Host", b"GET /api/nodes HTTP/1.0\r\n\r\n", 200)):
        status = raw_status(server, head)
        expect(status == wanted, "%s gave %s, not %d" % (what, status, wanted))
    status, headers, body = request(server.url("/api/nodes"))
    tag = headers["ETag"]
    expect(status == 200 and tag and tag.startswith('"'), "no ETag on /api/nodes: %s" % tag)
    status, headers, again = request(server.url("/api/nodes"), headers={"If-None-Match": tag})
    expect(status == 304 and not again and headers["ETag"] == tag, "a repeat gave %d" % status)
    status, headers, packed = request(server.url("/api/nodes"),
                                      headers={"Accept-Encoding": "gzip"})
    expect(status == 200 and headers["Content-Encoding"] == "gzip" and
           gzip.decompress(packed) == body, "gzip gave %d %s" % (status, headers))
    packed_tag = headers["ETag"]
    expect(packed_tag != tag, "the gzip form has the plain form's tag")
    status, _, _ = request(server.url("/api/nodes"), headers={"Accept-Encoding": "gzip",
                                                              "If-None-Match": packed_tag})
    expect(status == 304, "a repeat of the gzip form gave %d" % status)
    status, _, _ = request(server.url("/api/nodes"), headers={"If-None-Match": packed_tag})
    expect(status == 200, "the gzip form's tag gave %d for the plain form" % status)


def api_nodes(server, board):
    board.set_node(2, status="P", active="-1", name="JOHN & <JANE>", city="ÉCOLE")
    time.sleep(1.5)
    status, headers, body = request(server.url("/api/nodes"))
    expect(status == 200 and headers["Content-Type"] == "application/json; charset=utf-8",
           "GET /api/nodes gave %d %s" % (status, headers["Content-Type"]))
    document = json.loads(body)
    expect(document["layout"] == "53-byte", document["layout"])
    expect(len(document["nodes"]) == 6, "%d nodes" % len(document["nodes"]))
    node = document["nodes"][1]
    for key, value in (("node", 2), ("status", "P"), ("statusText", "Paging the Sysop"),
                       ("name", "JOHN & <JANE>"), ("city", "ÉCOLE"), ("paging", True),
                       ("active", True)):
        expect(node[key] == value, "node 2's %s is %r" % (key, node[key]))
    expect(b"<JANE>" not in body, "markup characters stand raw in the JSON")
    expect("JOHN & <JANE> is Paging Sysop on node: 2" in document["banner"], document["banner"])


def api_nodes_15():
    board = Board(nodes=4, layout="15")
    board.set_node(2, status="D", active="-1", name="MARY JONES", city="ALBANY",
                   operation="LORD", message="Net mail at 3")
    server = Server(board).started()
    try:
        document = json.loads(request(server.url("/api/nodes"))[2])
        expect(document["layout"] == "15.x", "a 15.x board reads as %r" % document["layout"])
        node = document["nodes"][1]
        for key, value in (("status", "D"), ("statusText", "Out to DOS - in a Door"),
                           ("name", "MARY JONES"), ("operation", "LORD"),
                           ("message", "Net mail at 3")):
            expect(node[key] == value, "15.x node 2's %s is %r" % (key, node[key]))
        expect(all("operation" in n for n in document["nodes"]), "a 15.x node lacks operation")
    finally:
        server.stop()
        board.remove()


def live_connections(board):
    server = Server(board, "--max-live", "2").started()
    try:
        streams = []
        for _ in range(2):
            stream = socket.create_connection(tuple(server.address.rsplit(":", 1)), timeout=5)
            stream.sendall(b"GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            streams.append(stream)
        for stream in streams:
            head = stream.recv(4096)
            expect(head.startswith(b"HTTP/1.1 200"), "a stream began %r" % head[:40])
        status, headers, _ = request(server.url("/events"))
        expect(status == 503 and headers["Retry-After"] == "10",
               "a third live connection gave %d" % status)
        for stream in streams:
            stream.close()
        # The closed streams are noticed at the next message at the latest (every 5 s).
        wait_until(12, lambda: request(server.url("/api/nodes"))[0] == 200 and
                   "(0 live)" in server.log_text(), "the closed streams to be let go")
    finally:
        server.stop()
    limited = Server(board, "--max-requests", "3").started()
    try:
        answers = [request(limited.url("/api/nodes"))[0] for _ in range(4)]
        expect(answers == [200, 200, 200, 429], "three a minute gave %s" % answers)
    finally:
        limited.stop()


def token(board):
    path = os.path.join(board.root, "token")
    with open(path, "w") as file:
        file.write(TOKEN + "\n")
    os.chmod(path, 0o600)
    server = Server(board, "--token-file", path).started()
    try:
        status, headers, _ = request(server.url("/"))
        expect(status == 303 and headers["Location"] == "/login", "no token: GET / gave %d" % status)
        for path_ in ("/api/nodes", "/events"):
            status, headers, _ = request(server.url(path_))
            expect(status == 401 and headers["WWW-Authenticate"].startswith("Bearer"),
                   "no token: %s gave %d" % (path_, status))
        status, _, body = request(server.url("/api/nodes"),
                                  headers={"Authorization": "Bearer " + TOKEN,
                                           "Host": "bbs.example.org"})
        expect(status == 200 and json.loads(body)["nodes"], "the bearer token gave %d" % status)
        status, _, _ = request(server.url("/api/nodes"),
                               headers={"Authorization": "Bearer " + TOKEN[:-1] + "x"})
        expect(status == 401, "a wrong bearer token gave %d" % status)
        status, _, body = request(server.url("/login"))
        expect(status == 200 and b'name="token"' in body, "GET /login gave %d" % status)
        status, _, body = request(server.url("/login"), method="POST", body="token=wrong",
                                  headers={"Content-Type": "application/x-www-form-urlencoded"})
        expect(status == 401 and b"That is not the access token." in body,
               "a wrong login gave %d" % status)
        status, headers, _ = request(
            server.url("/login"), method="POST", body="token=" + TOKEN.replace("=", "%3D"),
            headers={"Content-Type": "application/x-www-form-urlencoded",
                     "X-Forwarded-Proto": "https"})
        cookie = headers["Set-Cookie"] or ""
        expect(status == 303 and headers["Location"] == "/", "the login gave %d" % status)
        for part in ("bellwort_token=" + TOKEN, "HttpOnly", "SameSite=Strict", "Secure",
                     "Path=/"):
            expect(part in cookie, "the cookie %r lacks %s" % (cookie, part))
        status, _, body = request(server.url("/"), headers={"Cookie": cookie.split(";")[0]})
        expect(status == 200 and b'id="nodes"' in body, "the cookie gave %d" % status)
        # Wrong tokens are counted: ten, then the address waits.
        for _ in range(9):
            request(server.url("/api/nodes"), headers={"Authorization": "Bearer wrong-token-0000"})
        status, _, _ = request(server.url("/api/nodes"),
                               headers={"Authorization": "Bearer " + TOKEN})
        expect(status == 429, "after ten wrong tokens the right one gave %d" % status)
        log = server.log_text()
        expect(log.count("wrong token") >= 10, "wrong tokens were not logged:\n" + log)
        expect(TOKEN not in log, "the token stands in the log")
    finally:
        server.stop()


def main():
    board = Board(nodes=6)
    try:
        refused_at_start(board)
        before = board.snapshot()
        server = Server(board).started()
        try:
            headers_and_routes(server)
            hosts_and_repeats(server)
            api_nodes(server, board)
        finally:
            status = server.stop()
        expect(status == 0, "SIGTERM ended it with %s" % status)
        log = server.log_text().splitlines()
        expect(all(line.split(" ", 2)[2].startswith("bellwort-web: ") for line in log),
               "a log line without its stamp: %s" % log)
        for text in ("listening on http://127.0.0.1:", "GET /api/nodes 200 from 127.0.0.1",
                     "node 2: Paging the Sysop, JOHN & <JANE> (ÉCOLE)", "stopping on signal 15",
                     "stopped"):
            expect(any(text in line for line in log), "no log line holds %r" % text)
        after = board.snapshot()
        changed = [path for path in after if path.endswith("USERNET.DAT")]
        expect(set(after) == set(before), "files appeared or went: %s" % (set(after) ^ set(before)))
        expect(all(after[path] == before[path] for path in after if path not in changed),
               "bellwort-web changed a file of the board")
        live_connections(board)
        token(board)
        api_nodes_15()
    finally:
        board.remove()
    print("PASS")


if __name__ == "__main__":
    main()
