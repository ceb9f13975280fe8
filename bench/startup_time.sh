#!/usr/bin/env bash
# How soon bellwort answers beside htop (see bench/startup_time.py).
set -euo pipefail
exec python3 "$(dirname "$0")/startup_time.py" "$@"
