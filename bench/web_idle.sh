#!/usr/bin/env bash
# bellwort-web idle on a 32,767-node board (bench/web_idle.py).
set -euo pipefail
exec python3 "$(dirname "$0")/web_idle.py" "$@"
