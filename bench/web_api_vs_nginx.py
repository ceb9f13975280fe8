#!/usr/bin/env python3
"""GET /api/nodes against nginx, in the same run: bellwort-web on a 250-node board (its log in
a file, as a sysop runs it) and nginx with one worker process serving the same bytes from a
file, both on loopback, each driven by wrk (2 threads, 8 keep-alive connections, 5 s) three
times in turn; the best run of each counts. Every answer must be a 200 of the same bytes.
Goal: bellwort-web answers at least as many requests a second as nginx (the JSON made for
every request gave 0.12 times nginx's rate). Bounded: 120 s at most.
    bench/web_api_vs_nginx.py   (BELLWORT_BIN: the build directory, default build/release)"""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time
import urllib.request

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from goal_report import GoalReport  # noqa: E402
from web_rig import WebServer, make_board, work_folder  # noqa: E402

NODES = 250
ROUNDS = 3
WRK = ["wrk", "-t2", "-c8", "-d5s"]

NGINX_CONF = """worker_processes 1;
daemon off;
error_log %(work)s/nginx-error.log;
pid %(work)s/nginx.pid;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path %(work)s/nginx-body;
  proxy_temp_path %(work)s/nginx-proxy;
  fastcgi_temp_path %(work)s/nginx-fastcgi;
  uwsgi_temp_path %(work)s/nginx-uwsgi;
  scgi_temp_path %(work)s/nginx-scgi;
  types { application/json json; }
  sendfile on;
  tcp_nopush on;
  server {
    listen 127.0.0.1:%(port)d;
    root %(work)s/www;
  }
}
"""


def free_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def fetch(url):
    with urllib.request.urlopen(url, timeout=10) as answer:
        return answer.read()


def wrk(url):
    """(requests a second, answers that were not 2xx or 3xx, the error line or "")."""
    run = subprocess.run(WRK + [url], capture_output=True, text=True, timeout=60)
    rate = re.search(r"Requests/sec:\s+([\d.]+)", run.stdout)
    wrong = re.search(r"Non-2xx or 3xx responses:\s+(\d+)", run.stdout)
    errors = re.search(r"Socket errors:.*", run.stdout)
    return (float(rate.group(1)) if rate else 0.0, int(wrong.group(1)) if wrong else 0,
            errors.group(0) if errors else "")


def main():
    signal.alarm(120)
    report = GoalReport()
    for tool in ("wrk", "nginx"):
        if not shutil.which(tool) and not os.path.exists("/usr/sbin/" + tool):
            report.fail("web_api_nodes_vs_nginx", tool + " is missing (tools/setup.sh installs it)")
            return report.exit_code()
    work = work_folder("bellwort-web-nginx-")
    server = nginx = None
    try:
        board, _ = make_board(work, NODES)
        server = WebServer(work, board, "--max-requests", "1000000")
        if server.address is None:
            report.fail("web_api_nodes_vs_nginx", "bellwort-web did not start")
            return report.exit_code()
        ours = "http://%s/api/nodes" % server.address
        body = fetch(ours)
        # nginx's worker may run as another user (nobody, when started as root).
        os.chmod(work, 0o755)
        os.makedirs(os.path.join(work, "www"), mode=0o755)
        with open(os.path.join(work, "www", "nodes.json"), "wb") as file:
            file.write(body)
        port = free_port()
        with open(os.path.join(work, "nginx.conf"), "w") as file:
            file.write(NGINX_CONF % {"work": work, "port": port})
        nginx_binary = shutil.which("nginx") or "/usr/sbin/nginx"
        nginx = subprocess.Popen([nginx_binary, "-c", os.path.join(work, "nginx.conf"), "-p", work],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        theirs = "http://127.0.0.1:%d/nodes.json" % port
        for _ in range(100):
            try:
                if fetch(theirs) == body:
                    break
            except OSError:
                time.sleep(0.05)
        else:
            report.fail("web_api_nodes_vs_nginx", "nginx did not serve the same bytes")
            return report.exit_code()

        best = {"bellwort-web": 0.0, "nginx": 0.0}
        for _ in range(ROUNDS):
            # A fresh server for each round, so that no round meets the count of requests a
            # minute (--max-requests is at most 1000000).
            server.stop()
            server = WebServer(work, board, "--max-requests", "1000000")
            ours = "http://%s/api/nodes" % server.address
            body = fetch(ours)
            with open(os.path.join(work, "www", "nodes.json"), "wb") as file:
                file.write(body)
            if fetch(theirs) != body:
                report.fail("web_api_nodes_vs_nginx", "nginx did not serve the same bytes")
                return report.exit_code()
            for name, url in (("bellwort-web", ours), ("nginx", theirs)):
                rate, wrong, errors = wrk(url)
                if wrong or errors:
                    report.fail("web_api_nodes_vs_nginx",
                                "%s: %d answers not 2xx; %s" % (name, wrong, errors))
                    return report.exit_code()
                best[name] = max(best[name], rate)
        print("GET /api/nodes (%d bytes): bellwort-web %.0f/s, nginx %.0f/s" % (
            len(body), best["bellwort-web"], best["nginx"]))
        report.record("web_api_nodes_requests_per_second", best["bellwort-web"], "req/s", ">=",
                      best["nginx"], "nginx, one worker, the same %d bytes from a file (%s)" % (
                          len(body), " ".join(WRK)))
    finally:
        if nginx and nginx.poll() is None:
            nginx.terminate()
            nginx.wait(10)
        if server:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
