#!/usr/bin/env bash
# From a write to the node status file to the event at a live page (bench/web_change_latency.py).
set -euo pipefail
exec python3 "$(dirname "$0")/web_change_latency.py" "$@"
