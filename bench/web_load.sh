#!/usr/bin/env bash
# bellwort-web with 200 live connections on a 250-node board (see bench/web_load.py).
set -euo pipefail
exec python3 "$(dirname "$0")/web_load.py" "$@"
