#!/usr/bin/env bash
# Installs what Bellwort needs on Debian 12, skipping what is there. Runs as root, or as a
# user with sudo; without either it names the packages and the command that installs them.
# One line per phase; apt's own output goes to the log it names.
# usage: tools/setup.sh [SET...]   sets: demo (the programs and the demo board: a compiler,
#   CMake, Ninja, Python and the headers the programs build against), dosbox (DOSBox and the
#   assembler of the demo's DOS stand-ins), test (everything building, testing, linting and
#   packaging need; the default)
set -euo pipefail
demo=(g++ cmake ninja-build pkg-config python3 libcups2-dev libasound2-dev libmicrohttpd-dev
      zlib1g-dev)
dosbox=(dosbox nasm)
test=("${demo[@]}" "${dosbox[@]}" libgtest-dev libgmock-dev libbenchmark-dev cups chromium tmux
      grep procps git ripgrep htop clang libclang-rt-14-dev clang-format clang-tidy dpkg-dev file
      man-db lintian systemd xvfb xauth prometheus wrk nginx-light nodejs)
packages=()
want_axe=
for set in "${@:-test}"; do
  case $set in
    demo) packages+=("${demo[@]}") ;;
    dosbox) packages+=("${dosbox[@]}") ;;
    test)
      packages+=("${test[@]}")
      # npm comes with some builds of nodejs; Debian's own is a package of its own.
      command -v npm >/dev/null 2>&1 || packages+=(npm)
      want_axe=yes ;;
    *) echo "setup: no package set $set (demo, dosbox or test)" >&2; exit 2 ;;
  esac
done
missing=()
for package in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $package "* ]] && continue
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
# axe-core, which the browser test runs in the page, comes from npm (itself among the
# packages above, so it is looked for once npm is there).
axe_missing() {
  [ -n "$want_axe" ] && command -v npm >/dev/null 2>&1 &&
    ! [ -f "$(npm root -g 2>/dev/null)/axe-core/axe.min.js" ]
}
if ((${#missing[@]} == 0)) && ! axe_missing; then exit 0; fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: ${#missing[@]} packages are missing and this is neither root nor a user with" \
       "sudo; as root run: apt-get install ${missing[*]}" >&2
  exit 1
fi

log=${BELLWORT_SETUP_LOG:-${TMPDIR:-/tmp}/bellwort-setup.log}
: >"$log"
run_logged() {  # run_logged WHAT COMMAND...: the command's output goes to the log only
  local what=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "setup: $what failed; the last lines of $log:" >&2
    tail -n 5 "$log" >&2
    exit 1
  fi
}
if ((${#missing[@]})); then
  echo "setup: updating the package lists (full log: $log)"
  run_logged "updating the package lists" "${as_root[@]}" apt-get update
  echo "setup: installing ${#missing[@]} packages: ${missing[*]}"
  run_logged "installing the packages" "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y "${missing[@]}"
fi
if axe_missing; then
  echo "setup: installing axe-core from npm (full log: $log)"
  run_logged "installing axe-core" "${as_root[@]}" npm install -g --no-audit --no-fund axe-core@4
fi
echo "setup: done"
