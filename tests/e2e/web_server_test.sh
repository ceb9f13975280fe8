#!/usr/bin/env bash
# bellwort-web over plain HTTP (tests/e2e/web_server_test.py).
set -euo pipefail
exec python3 "$(dirname "$0")/web_server_test.py"
