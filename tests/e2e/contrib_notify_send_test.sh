#!/usr/bin/env bash
# The example alert command contrib/bellwort-notify-send: each kind of alert becomes one
# notify-send call with its title and body, the board's texts escaped for the body's markup
# and never run; an unknown kind is refused.
set -euo pipefail
source_dir=${BELLWORT_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
cat >"$work/bin/notify-send" <<EOF2
#!/bin/sh
for a in "\$@"; do printf '[%s]' "\$a"; done >>"$work/calls"
echo >>"$work/calls"
EOF2
chmod +x "$work/bin/notify-send"
wrapper=$source_dir/contrib/bellwort-notify-send

expect_call() {  # expect_call EXPECTED KIND NODE NAME CITY
  local expected=$1
  shift
  rm -f "$work/calls"
  (cd "$work" && PATH="$work/bin:$PATH" "$wrapper" "$@") || fail "$1 ended with $?"
  [ "$(cat "$work/calls")" = "$expected" ] || fail "$1: $(cat "$work/calls")"
}

expect_call "[--app-name=Bellwort][--urgency=critical][--][Bellwort: node 6 pages the sysop][JANE DOE (PEORIA, IL) is paging the sysop on node 6]" \
  page 6 "JANE DOE" "PEORIA, IL"
expect_call "[--app-name=Bellwort][--urgency=normal][--][Bellwort: watched caller on node 12][SMITH JANE (BOSTON) logged on to node 12]" \
  caller 12 "SMITH JANE" BOSTON
expect_call "[--app-name=Bellwort][--urgency=critical][--][Bellwort has ended][The node status file can no longer be reached (lost connection to the server?)]" \
  lost "" "" ""
expect_call "[--app-name=Bellwort][--urgency=normal][--][Bellwort: watched caller on node 3][&lt;b&gt;\$(touch x) &amp; \`id\` (*) logged on to node 3]" \
  caller 3 '<b>$(touch x) & `id`' '*'
[ ! -e "$work/x" ] || fail "a caller's name was run"
if PATH="$work/bin:$PATH" "$wrapper" other 1 A B 2>"$work/err"; then fail "an unknown kind was taken"; fi
grep -q "unknown alert kind: other" "$work/err" || fail "no message for an unknown kind"
echo "contrib notify-send: ok"
