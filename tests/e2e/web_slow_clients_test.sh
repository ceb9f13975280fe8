#!/usr/bin/env bash
# bellwort-web against slow clients (tests/e2e/web_slow_clients_test.py).
set -euo pipefail
exec python3 "$(dirname "$0")/web_slow_clients_test.py"
