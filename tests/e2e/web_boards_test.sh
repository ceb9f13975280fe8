#!/usr/bin/env bash
# bellwort-web with several boards (tests/e2e/web_boards_test.py).
set -euo pipefail
exec python3 "$(dirname "$0")/web_boards_test.py"
