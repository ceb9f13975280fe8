#!/usr/bin/env bash
# One utility run through DOSBox, from its key to the after-run prompt (see bench/dosbox_run.py).
set -euo pipefail
exec python3 "$(dirname "$0")/dosbox_run.py" "$@"
