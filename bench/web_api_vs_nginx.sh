#!/usr/bin/env bash
# GET /api/nodes against nginx with one worker, in the same run (bench/web_api_vs_nginx.py).
set -euo pipefail
exec python3 "$(dirname "$0")/web_api_vs_nginx.py" "$@"
