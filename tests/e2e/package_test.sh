#!/usr/bin/env bash
# The Debian package of this build, unpacked into a scratch root with dpkg -x: its programs
# run from there (--version) and are stripped, each man page renders without a warning and
# lists every setting of its program's --help, the README is under share/doc, and the
# package depends on the C++ run time, CUPS and ALSA.
set -euo pipefail
bin=${BELLWORT_BIN:-$(cd "$(dirname "$0")/../.." && pwd)/build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb man file; do
  command -v "$tool" >/dev/null || fail "this test needs $tool (tools/setup.sh installs it)"
done

(cd "$bin" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/bellwort_*.deb)
[ -f "${debs[0]}" ] || fail "no bellwort_*.deb made"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libcups2 libasound2; do
  [[ ", $depends," == *", $library"[\ ,]* ]] || fail "Depends lacks $library: $depends"
done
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
[ -f "$root/usr/share/doc/bellwort/LICENSE" ] || fail "no LICENSE under usr/share/doc/bellwort"
echo "package: ok"
