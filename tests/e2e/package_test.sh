#!/usr/bin/env bash
# The Debian package of this build, unpacked into a scratch root with dpkg -x: its programs
# run from there (--version) and are stripped, each man page renders without a warning and
# lists every setting of its program's --help, the README, a machine-readable copyright file
# and the changelog are under share/doc, the web view's unit passes systemd-analyze verify
# with its hardening, the package depends on the C++ run time and only recommends CUPS and
# ALSA, and lintian finds no error in it.
set -euo pipefail
bin=${BELLWORT_BIN:-$(cd "$(dirname "$0")/../.." && pwd)/build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb man file systemd-analyze lintian; do
  command -v "$tool" >/dev/null || fail "this test needs $tool (tools/setup.sh installs it)"
done

(cd "$bin" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/bellwort_*.deb)
[ -f "${debs[0]}" ] || fail "no bellwort_*.deb made"
deb=${debs[0]}
has() {  # has FIELD PACKAGE: the control field names the package
  [[ ", $(dpkg-deb -f "$deb" "$1")," == *", $2"[\ ,]* ]]
}
for library in libc6 libstdc++6; do has Depends "$library" || fail "Depends lacks $library"; done
for library in libcups2 libasound2; do
  has Recommends "$library" || fail "Recommends lacks $library"
  has Depends "$library" && fail "Depends names $library, which is loaded only when chosen"
done
has Suggests man-db || fail "Suggests lacks man-db"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\.[a-z]+\>$ ]] && [[ "$maintainer" != *localhost* ]] ||
  fail "Maintainer is no real address: $maintainer"
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
! grep -q '^E: ' "$work/lintian.txt" || fail "lintian: $(grep '^E: ' "$work/lintian.txt")"
root=$work/root
dpkg -x "$deb" "$root"
version=$(sed -n 's/^project(bellwort VERSION \([0-9.]*\).*/\1/p' "${BELLWORT_SOURCE:-$bin/..}/CMakeLists.txt" 2>/dev/null || true)
[ -n "$version" ] || version=$(dpkg-deb -f "$deb" Version)

declare -A shown=([bellwort]="Bellwort v4.0" [setwell]="SETWELL v1.1" [keyloom]="KEYLOOM v1.1"
                  [findlst]="FINDLST v1.0")
for program in bellwort setwell keyloom findlst bellwort-web; do
  installed=$root/usr/bin/$program
  [ -x "$installed" ] || fail "usr/bin/$program is missing"
  file "$installed" | grep -q ", stripped" || fail "$program is not stripped: $(file "$installed")"
  if [ -n "${shown[$program]:-}" ]; then
    got=$("$installed" --version)
    [ "$got" = "${shown[$program]} (Bellwort $version)" ] || fail "$program --version: $got"
  fi
  page=$root/usr/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "no man page for $program"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page.txt")
  [ -z "$warnings" ] || fail "man --warnings -l $program.1.gz: $warnings"
  # Every setting its --help names stands in the page.
  for setting in $("$installed" --help | grep -oE '^  (BELLWORT_[A-Z_]+|SHELL)' | tr -d ' '); do
    grep -q "$setting" "$work/page.txt" || fail "the $program page lacks $setting"
  done
  for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT "EXIT STATUS" EXAMPLES; do
    grep -q "^$section" "$work/page.txt" || fail "the $program page has no $section"
  done
done
[ -f "$root/usr/share/doc/bellwort/README.md" ] || fail "no README under usr/share/doc/bellwort"
doc=$root/usr/share/doc/bellwort
head -n 1 "$doc/copyright" | grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in Debian's machine-readable form"
grep -qxF "License: Expat" "$doc/copyright" || fail "the copyright file names no licence"
grep -qF " Permission is hereby granted, free of charge" "$doc/copyright" ||
  fail "the copyright file lacks the licence's text"
zcat "$doc/changelog.gz" | head -n 1 | grep -qF "bellwort ($(dpkg-deb -f "$deb" Version))" ||
  fail "the changelog does not start with this version"

# The unit as the package ships it, verified with its program where the package put it.
unit=$root/lib/systemd/system/bellwort-web@.service
[ -f "$unit" ] || fail "no lib/systemd/system/bellwort-web@.service"
grep -qx "ExecStart=/usr/bin/bellwort-web .*" "$unit" || fail "the unit does not start /usr/bin/bellwort-web"
for setting in ProtectSystem=strict "ReadOnlyPaths=%f" NoNewPrivileges=yes DynamicUser=yes; do
  grep -qxF "$setting" "$unit" || fail "the unit lacks $setting"
done
mkdir "$work/units"
sed "s#/usr/bin/bellwort-web#$root/usr/bin/bellwort-web#" "$unit" >"$work/units/bellwort-web@.service"
systemd-analyze verify --man=no "$work/units/bellwort-web@home-sysop-bellwort.service" \
  >"$work/verify.txt" 2>&1 || fail "systemd-analyze verify: $(cat "$work/verify.txt")"
[ ! -s "$work/verify.txt" ] || fail "systemd-analyze verify says: $(cat "$work/verify.txt")"
echo "package: ok"
