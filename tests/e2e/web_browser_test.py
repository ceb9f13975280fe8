"""The web view in a real browser: headless Chromium loads the page of a generated board,
finds the node rows, sees a node changed in the file change on the page within 3 seconds
without a reload, shows a hostile caller name as text, marks the boards stale when the
connection is lost or the server hangs and takes it up again; axe-core finds nothing on the
page or the login page; then the same page on a PCBoard 15.x board, with its operations, and
two boards, which a phone shows one at a time."""

import json
import os
import signal
import subprocess
import tempfile
import time

from web_lib import Board, Browser, Server, fail, wait_until

CONNECTION = "document.getElementById('connection').textContent"
STALE = "document.getElementById('boards').classList.contains('stale')"


def axe_source():
    root = subprocess.run(["npm", "root", "-g"], capture_output=True, text=True).stdout.strip()
    path = os.path.join(root, "axe-core", "axe.min.js")
    if not os.path.exists(path):
        fail("this test needs axe-core from npm (tools/setup.sh installs it)")
    with open(path) as file:
        return file.read()


def axe_check(browser, what):
    """axe-core's WCAG 2 A and AA rules and its best practices (landmarks among them) on the
    page as it stands: no violation."""
    browser.evaluate(axe_source())
    result = browser.call("Runtime.evaluate", awaitPromise=True, returnByValue=True,
                          expression="axe.run(document, {runOnly: {type: 'tag', values: "
                          "['wcag2a', 'wcag2aa', 'wcag21aa', 'best-practice']}})"
                          ".then(r => r.violations.map(v => [v.id, v.help, "
                          "v.nodes.map(n => n.html).slice(0, 3)]))")
    if "exceptionDetails" in result:
        fail("axe-core on %s: %s" % (what, result["exceptionDetails"]))
    violations = result["result"]["value"]
    if violations:
        fail("axe-core found on %s:\n%s" % (what, json.dumps(violations, indent=1)))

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


def two_boards(browser):
    """Two boards on one page: both shown on a desktop, one at a time on a phone."""
    one, two = Board(nodes=4), Board(nodes=6, layout="15")
    for board in (one, two):
        with open(os.path.join(board.home, "BELLWORT.DRV"), "w") as file:
            file.write("C: %s\n" % board.board)
    server = Server(one, "--board", "one=" + one.home, "--board", "two=" + two.home,
                    drive_map_only=True).started()
    shown = ("[document.getElementById('board'), document.getElementById('b1-board')]"
             ".map(s => getComputedStyle(s).display !== 'none')")
    try:
        two.set_node(2, status="P", active="-1", name="PAGER TWO")
        browser.open(server.url("/"))
        wait_until(10, lambda: browser.evaluate(CONNECTION) == "Live", "the two boards live")
        if browser.evaluate(shown) != [True, True]:
            fail("a desktop shows the boards as %s" % browser.evaluate(shown))
        wait_until(5, lambda: "PAGER TWO is Paging Sysop on node: 2" in browser.evaluate(
            "document.getElementById('b1-banner').textContent"), "board two's banner")
        if browser.evaluate("document.getElementById('banner').hidden") is not True:
            fail("board one's banner shows though nobody pages there")
        axe_check(browser, "the page of two boards")
        browser.call("Emulation.setDeviceMetricsOverride", width=375, height=740,
                     deviceScaleFactor=2, mobile=True)
        try:
            if browser.evaluate(shown) != [True, False]:
                fail("a phone shows the boards as %s" % browser.evaluate(shown))
            browser.evaluate("document.querySelectorAll('#board-choice button')[1].click()")
            if browser.evaluate(shown) != [False, True]:
                fail("after its button a phone shows the boards as %s" % browser.evaluate(shown))
            pressed = browser.evaluate("Array.from(document.querySelectorAll('#board-choice "
                                       "button')).map(b => b.getAttribute('aria-pressed'))")
            if pressed != ["false", "true"]:
                fail("the buttons say %s" % pressed)
            two.set_node(4, status="O", active="-1", name="LIVE ON TWO")
            wait_until(5, lambda: browser.evaluate(
                "document.querySelector('#b1-node-4 td.user').textContent").startswith(
                    "LIVE ON TWO"), "board two's change on the phone")
            axe_check(browser, "the phone's page")
        finally:
            browser.call("Emulation.clearDeviceMetricsOverride")
    finally:
        server.stop()
        one.remove()
        two.remove()


def login_page(browser):
    board = Board(nodes=2)
    token = tempfile.NamedTemporaryFile("w", delete=False, dir=board.root)
    token.write("Zm9vYmFyLXRva2VuLWZvci10ZXN0cw==\n")
    token.close()
    os.chmod(token.name, 0o600)
    server = Server(board, "--token-file", token.name).started()
    try:
        browser.open(server.url("/login"))
        axe_check(browser, "the login page")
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

        axe_check(browser, "the node page")

        # A hung server sends no heartbeat: within two of them the page is stale.
        wait_until(10, lambda: browser.evaluate(CONNECTION) == "Live", "the page to be live")
        if browser.evaluate(STALE):
            fail("a live page is marked stale")
        server.process.send_signal(signal.SIGSTOP)
        try:
            wait_until(15, lambda: browser.evaluate(CONNECTION).startswith("Connection lost"),
                       "the page to notice the hung server")
            if not browser.evaluate(STALE):
                fail("the page of a hung server is not marked stale")
            stale = browser.evaluate("document.getElementById('stale').textContent")
            if not stale.startswith("Not current: the connection is lost; this is the board as "
                                    "it was at "):
                fail("the stale board says %r" % stale)
            if browser.evaluate("document.getElementById('stale').hidden"):
                fail("the stale notice is hidden")
            opacity = browser.evaluate(
                "getComputedStyle(document.getElementById('banner')).opacity")
            if float(opacity) >= 1:
                fail("the stale banner is not dimmed")
        finally:
            server.process.send_signal(signal.SIGCONT)
        wait_until(20, lambda: browser.evaluate(CONNECTION) == "Live",
                   "the page to be live after the server woke")
        wait_until(5, lambda: not browser.evaluate(STALE), "the page to be current again")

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
        if browser.evaluate(STALE):
            fail("the page is still stale after the reconnection")
        pcboard15(browser)
        two_boards(browser)
        login_page(browser)
    finally:
        browser.close()
        server.stop()
        board.remove()
    print("PASS")


if __name__ == "__main__":
    main()
