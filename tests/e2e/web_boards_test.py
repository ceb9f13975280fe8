"""bellwort-web with several boards (--board NAME=DIR, each with its own BELLWORT.CFG and
BELLWORT.DRV): /api/boards lists them, /api/nodes?board=NAME gives each (404 for a name it
does not know, the first without board=), a change on one board reaches only that board,
every metric carries its board, the page holds a section for each, and a board that cannot
be read stops the start with its name."""

import json
import os
import time

from web_lib import Board, Server, fail, request, wait_until


def expect(condition, message):
    if not condition:
        fail(message)


def with_drive_file(board):
    with open(os.path.join(board.home, "BELLWORT.DRV"), "w") as file:
        file.write("C: %s\n" % board.board)
    return board


def main():
    one = with_drive_file(Board(nodes=5))
    two = with_drive_file(Board(nodes=7, layout="15"))
    server = None
    try:
        broken = Server(one, "--board", "one=" + one.home, "--board", "gone=" + one.root + "/nowhere",
                        drive_map_only=True)
        expect(broken.ended() == 1 and "board gone: cannot enter" in broken.log_text(),
               "a missing board's folder said: " + broken.log_text())

        # A folder named relative to where it starts, beside one named absolute.
        server = Server(one, "--board", "one=../BELLWORT", "--board", "two=" + two.home,
                        drive_map_only=True).started()
        log = server.log_text()
        expect("for 2 boards: one (C:\\PCB\\MAIN\\USERNET.DAT, 5 nodes), two "
               "(C:\\PCB\\MAIN\\USERNET.DAT, 7 nodes)" in log, "the start said: " + log)
        expect("board two: following the node status file" in log, "no board in the log: " + log)

        boards = json.loads(request(server.url("/api/boards"))[2])["boards"]
        expect([(b["board"], b["nodes"], b["layout"]) for b in boards] ==
               [("one", 5, "53-byte"), ("two", 7, "15.x")], "the boards are %s" % boards)
        first = json.loads(request(server.url("/api/nodes"))[2])
        expect(first["board"] == "one" and len(first["nodes"]) == 5, "without board=: %s" %
               first["board"])
        second = json.loads(request(server.url("/api/nodes?board=two"))[2])
        expect(second["board"] == "two" and len(second["nodes"]) == 7, "board=two: %s" %
               second["board"])
        status, _, body = request(server.url("/api/nodes?board=three"))
        expect(status == 404 and b"no board of that name" in body, "board=three gave %d" % status)

        two.set_node(3, status="P", active="-1", name="PAGER TWO", city="ALBANY")
        wait_until(5, lambda: json.loads(request(server.url("/api/nodes?board=two"))[2])
                   ["nodes"][2]["paging"], "the page on board two")
        expect(not any(n["paging"] for n in json.loads(request(server.url("/api/nodes"))[2])
                       ["nodes"]), "board one pages too")
        metrics = request(server.url("/metrics"))[2].decode()
        for line in ('bellwort_page_active{board="one"} 0', 'bellwort_page_active{board="two"} 1',
                     'bellwort_paging_node{board="two"} 3'):
            expect(line in metrics, "the metrics lack %s:\n%s" % (line, metrics))
        page = request(server.url("/"))[2].decode()
        expect('data-board="one"' in page and 'data-board="two"' in page and
               "PAGER TWO is Paging Sysop on node: 3" in page, "the page lacks a board")
    finally:
        if server:
            server.stop()
        one.remove()
        two.remove()
    print("PASS")


if __name__ == "__main__":
    main()
