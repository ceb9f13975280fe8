#!/usr/bin/env bash
# bellwort-web scraped by a real Prometheus (tests/e2e/web_prometheus_test.py).
set -euo pipefail
exec python3 "$(dirname "$0")/web_prometheus_test.py"
