#!/usr/bin/env bash
# Prints how many compile or lint jobs to run at once: the processors this process may use,
# at most one per 1.5 GiB of available memory (a sanitizer build of one file takes about a
# gigabyte), at least one. BW_BUILD_JOBS, when set to a positive number, wins: a name outside
# the programs' own BELLWORT_ settings, which they refuse when they do not know one.
set -euo pipefail
if [[ "${BW_BUILD_JOBS:-}" =~ ^[1-9][0-9]*$ ]]; then
  echo "$BW_BUILD_JOBS"
  exit 0
fi
cpus=$(nproc)
available_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$((available_kib / (3 * 512 * 1024)))
jobs=$((cpus < by_memory ? cpus : by_memory))
echo $((jobs < 1 ? 1 : jobs))
