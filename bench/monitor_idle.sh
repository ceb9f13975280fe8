#!/usr/bin/env bash
# The real node monitor at rest and under a changing board (see bench/monitor_idle.py).
#   bench/monitor_idle.sh [SECONDS]
set -euo pipefail
exec python3 "$(dirname "$0")/monitor_idle.py" "$@"
