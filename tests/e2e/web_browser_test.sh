#!/usr/bin/env bash
# The web view in headless Chromium (tests/e2e/web_browser_test.py).
set -euo pipefail
exec python3 "$(dirname "$0")/web_browser_test.py"
