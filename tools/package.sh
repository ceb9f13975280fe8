#!/usr/bin/env bash
# Builds the Debian package: the programs alone in build/package (no tests, no benchmarks),
# optimised and stripped, then CPack's DEB generator. Prints the package's path; install it
# as root with `apt install ./build/package/bellwort_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBELLWORT_TESTS=OFF \
  -DBELLWORT_BENCH=OFF >/dev/null
cmake --build build/package -j "$(tools/jobs.sh)"
(cd build/package && cpack -G DEB >/dev/null)
ls "$PWD"/build/package/bellwort_*.deb
