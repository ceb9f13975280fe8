#!/usr/bin/env bash
# Installs what building and testing Bellwort needs on Debian 12, skipping what is there.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libcups2-dev libasound2-dev cups libmicrohttpd-dev chromium tmux python3 grep procps
          ripgrep htop clang libclang-rt-14-dev clang-format clang-tidy
          dosbox nasm)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
