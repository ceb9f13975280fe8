"""The web view in a real browser: headless Chromium loads the page of a generated board,
finds the node rows, sees a node changed in the file change on the page within 3 seconds
without a reload, shows a hostile caller name as text, and says when the connection is lost
and takes it up again; then the same page on a PCBoard 15.x board, with its operations."""

import time

from web_lib import Board, Browser, Server, fail, wait_until

HOSTILE = "<script>alert(1)</script>"
ROWS = "document.querySelectorAll('#nodes tbody tr')"


def cell(node, column):
    return "(document.querySelector('#node-%d td.%s') || {}).textContent" % (node, column)


def pcboard15(browser):
    board = Board(nodes=12, layout="15")
    server = Server(board).started()
    try:
        board.set_node(3, status="D", active="-1", name="MARY DOOR", city="ALBANY, NY",
                       operation="TW2002")
        browser.open(server.url("/"))
        heading = browser.evaluate("Array.from(document.querySelectorAll('#nodes th'))"
                                   ".map(h => h.textContent)")
        if heading != ["#", "Status", "User", "Operation"]:
            fail("the 15.x page's columns are %s" % heading)
        wait_until(3, lambda: browser.evaluate(cell(3, "operation")) == "TW2002",
                   "node 3's operation on the 15.x page")
        if browser.evaluate(cell(3, "status")) != "Out to DOS - in a Door":
            fail("node 3 of the 15.x board shows %r" % browser.evaluate(cell(3, "status")))
        wait_until(10, lambda: browser.evaluate(
            "document.getElementById('connection').textContent") == "Live", "the page to be live")
        board.set_node(3, operation="BLUEWAVE")
        wait_until(3, lambda: browser.evaluate(cell(3, "operation")) == "BLUEWAVE",
                   "node 3's new operation on the 15.x page")
        board.set_node(8, status="P", active="-1", name="PAGER FIFTEEN")
        wait_until(3, lambda: "PAGER FIFTEEN is Paging Sysop on node: 8" in browser.evaluate(
            "document.getElementById('banner').textContent"), "the 15.x page's banner")
    finally:
        server.stop()
        board.remove()


def main():
    board = Board(nodes=12)
    board.set_node(4, status="", active="-1", name="", city="")
    server = Server(board).started()
    browser = Browser()
    try:
        browser.open(server.url("/"))
        rows = browser.evaluate(ROWS + ".length")
        if rows != 12:
            fail("the page shows %s node rows, not 12" % rows)
        numbers = browser.evaluate("Array.from(%s).map(r => r.cells[0].textContent)" % ROWS)
        if numbers != [str(n) for n in range(1, 13)]:
            fail("the rows are numbered %s" % numbers)
        wait_until(10, lambda: browser.evaluate(
            "document.getElementById('connection').textContent") == "Live", "the page to be live")
        if browser.evaluate(cell(4, "status")) != "No caller online":
            fail("node 4 shows %r" % browser.evaluate(cell(4, "status")))

        # A change in the file reaches the page without a reload.
        browser.evaluate("window.bellwortLoaded = 'same page'")
        changed = time.monotonic()
        board.set_node(4, status="P", name="JANE PAGER", city="BOSTON, MA")
        wait_until(3, lambda: browser.evaluate(cell(4, "status")) == "Paging the Sysop",
                   "node 4 to show its page")
        took = time.monotonic() - changed
        if browser.evaluate(cell(4, "user")) != "JANE PAGER (BOSTON, MA)":
            fail("node 4's caller shows %r" % browser.evaluate(cell(4, "user")))
        if browser.evaluate("window.bellwortLoaded") != "same page":
            fail("the page was loaded again")
        banner = browser.evaluate("document.getElementById('banner').textContent")
        if "JANE PAGER is Paging Sysop on node: 4" not in banner:
            fail("the banner says %r" % banner)
        if browser.evaluate("document.getElementById('banner').hidden"):
            fail("the banner is hidden while node 4 pages")
        if not browser.evaluate("document.title").startswith("("):
            fail("the title %r does not count the banner" % browser.evaluate("document.title"))
        print("node 4's page showed %.1f s after the file changed" % took)

        # Inactive nodes are greyed.
        board.set_node(6, active="")
        wait_until(3, lambda: browser.evaluate(
            "document.getElementById('node-6').classList.contains('inactive')"),
            "node 6 to be greyed")
        grey = browser.evaluate("getComputedStyle(document.querySelector('#node-6 td')).color")
        live = browser.evaluate("getComputedStyle(document.querySelector('#node-5 td')).color")
        if grey == live:
            fail("an inactive node has the colour of an active one (%s)" % grey)

        # A hostile name arrives through the live stream and is shown as text.
        board.set_node(7, status="O", name=HOSTILE, city="<b>X</b>")
        wait_until(3, lambda: browser.evaluate(cell(7, "user")) == HOSTILE + " (<b>X</b>)",
                   "node 7 to show the hostile name as text")
        # And through the page as the server first draws it.
        browser.open(server.url("/"))
        if browser.evaluate(cell(7, "user")) != HOSTILE + " (<b>X</b>)":
            fail("the served page shows node 7 as %r" % browser.evaluate(cell(7, "user")))
        if browser.evaluate("document.scripts.length") != 1:
            fail("the page holds %s scripts" % browser.evaluate("document.scripts.length"))
        if browser.evaluate("document.querySelectorAll('#nodes b').length") != 0:
            fail("the city's markup became an element")
        if browser.saw("Page.javascriptDialogOpening"):
            fail("the hostile name opened a dialog")

        # The server goes away: the page says so, and comes back live when it returns.
        wait_until(10, lambda: browser.evaluate(
            "document.getElementById('connection').textContent") == "Live", "the page to be live")
        address = server.address
        if server.stop() != 0:
            fail("SIGTERM with a live page open did not end it cleanly:\n" + server.log_text())
        wait_until(10, lambda: browser.evaluate(
            "document.getElementById('connection').textContent").startswith("Connection lost"),
            "the page to say the connection is lost")
        board.set_node(9, status="T", name="BACK AGAIN", city="ALBANY, NY")
        server = Server(board, listen=address).started()
        wait_until(20, lambda: browser.evaluate(
            "document.getElementById('connection').textContent") == "Live",
            "the page to be live again")
        wait_until(5, lambda: browser.evaluate(cell(9, "user")) == "BACK AGAIN (ALBANY, NY)",
                   "node 9 after the reconnection")
        pcboard15(browser)
    finally:
        browser.close()
        server.stop()
        board.remove()
    print("PASS")


if __name__ == "__main__":
    main()
