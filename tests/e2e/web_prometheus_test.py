"""bellwort-web scraped by a real Prometheus (Debian's prometheus) on loopback: /metrics asks
for the token as the rest does and passes promtool check metrics; Prometheus, given the token
file, scrapes it every second, its query API gives back the nodes in use that /api/boards
tells, and the shipped rules raise the watched-caller alert once such a caller is on."""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.parse

from web_lib import SOURCE, Board, Server, fail, request, wait_until

TOKEN = "cHJvbWV0aGV1cy10b2tlbi1mb3ItdGVzdHM="


def free_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def get(url):
    """The body of a 200 answer, or None while Prometheus is not up yet."""
    try:
        status, _, body = request(url)
    except urllib.error.URLError:
        return None
    return body if status == 200 else None


def query(prometheus, expression):
    body = get("http://%s/api/v1/query?query=%s" % (prometheus, urllib.parse.quote(expression)))
    return json.loads(body)["data"]["result"] if body else []


def main():
    if not shutil.which("prometheus") or not shutil.which("promtool"):
        fail("this test needs Debian's prometheus (tools/setup.sh installs it)")
    board = Board(nodes=8)
    work = tempfile.mkdtemp(prefix="bellwort-prometheus-")
    token_file = os.path.join(work, "token")
    with open(token_file, "w") as file:
        file.write(TOKEN + "\n")
    os.chmod(token_file, 0o600)
    server = Server(board, "--token-file", token_file).started()
    prometheus = None
    try:
        status, _, _ = request(server.url("/metrics"))
        if status != 401:
            fail("/metrics without the token gave %d" % status)
        bearer = {"Authorization": "Bearer " + TOKEN}
        status, headers, text = request(server.url("/metrics"), headers=bearer)
        if status != 200 or not headers["Content-Type"].startswith("text/plain; version=0.0.4"):
            fail("/metrics gave %d %s" % (status, headers["Content-Type"]))
        check = subprocess.run(["promtool", "check", "metrics"], input=text,
                               capture_output=True)
        if check.returncode != 0:
            fail("promtool check metrics: %s\n%s" % (check.stdout.decode() + check.stderr.decode(),
                                                     text.decode()))
        boards = json.loads(request(server.url("/api/boards"), headers=bearer)[2])["boards"]
        name = boards[0]["board"]

        address = "127.0.0.1:%d" % free_port()
        config = os.path.join(work, "prometheus.yml")
        with open(config, "w") as file:
            file.write("""global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files:
  - %s
scrape_configs:
  - job_name: bellwort
    authorization:
      credentials_file: %s
    static_configs:
      - targets: ['%s']
""" % (os.path.join(SOURCE, "contrib", "prometheus", "bellwort.rules.yml"), token_file,
                server.address))
        log = open(os.path.join(work, "prometheus.log"), "wb")
        prometheus = subprocess.Popen(
            ["prometheus", "--config.file=" + config, "--storage.tsdb.path=" + work + "/data",
             "--web.listen-address=" + address, "--log.level=warn"],
            stdout=log, stderr=log)

        def in_use():
            if prometheus.poll() is not None:
                fail("prometheus ended:\n" + open(log.name, errors="replace").read())
            result = query(address, 'bellwort_nodes_in_use{board="%s"}' % name)
            return result and result[0]["value"][1]
        value = wait_until(60, in_use, "Prometheus to scrape bellwort-web")
        if int(value) != boards[0]["inUse"]:
            fail("Prometheus holds %s nodes in use, /api/boards %d" % (value, boards[0]["inUse"]))

        # A caller of the caller search list logs on: the rule raises its alert.
        with open(os.path.join(board.board, "BELLWORT.CAL"), encoding="cp437") as file:
            watched = next(line.strip() for line in file if len(line.strip()) > 1)
        board.set_node(5, status="O", active="-1", name=watched, city="BOSTON, MA")

        def alert():
            body = get("http://%s/api/v1/alerts" % address)
            alerts = json.loads(body)["data"]["alerts"] if body else []
            return [a for a in alerts if a["labels"]["alertname"] == "BellwortWatchedCallerOnline"
                    and a["labels"]["board"] == name and a["state"] == "firing"]
        wait_until(60, alert, "the watched-caller alert to fire")
        print("Prometheus read %s nodes in use on board %s and raised the alert" % (value, name))
    finally:
        if prometheus:
            prometheus.terminate()
            try:
                prometheus.wait(10)
            except subprocess.TimeoutExpired:
                prometheus.kill()
                prometheus.wait()
        server.stop()
        board.remove()
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
