#!/usr/bin/env bash
# The demo board: the generator writes a consistent board the same way every time and will
# not clear a directory it did not make; the simulator changes node records in place, pages
# the sysop, grows the caller logs and stops when told to or when its parent is gone.
set -euo pipefail
source "$(dirname "$0")/lib.sh"  # bw_wait_until; no tmux here
source_dir=${BELLWORT_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
demo=$source_dir/demo
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

python3 "$demo/generate.py" --quiet "$work/a"
python3 "$demo/check_board.py" "$work/a" 40 || fail "the 40-node board is inconsistent"
python3 "$demo/generate.py" --quiet --nodes 250 "$work/big"
python3 "$demo/check_board.py" "$work/big" 250 || fail "the 250-node board is inconsistent"

python3 "$demo/generate.py" --quiet "$work/b"
diff -r "$work/a" "$work/b" >/dev/null || fail "the same seed gave a different board"
python3 "$demo/generate.py" --quiet --seed 7 "$work/b"
if cmp -s "$work/a/PCB/MAIN/USERNET.DAT" "$work/b/PCB/MAIN/USERNET.DAT"; then
  fail "another seed gave the same node status file"
fi

mkdir "$work/foreign" && echo keep >"$work/foreign/notes.txt"
if python3 "$demo/generate.py" --quiet "$work/foreign" 2>/dev/null; then
  fail "the generator wrote into a directory it did not make"
fi
[ "$(cat "$work/foreign/notes.txt")" = keep ] || fail "a foreign file was touched"

# A watched caller's log-on stays in the caller logs, though the caller may soon log off.
watched_log_ons() {
  local patterns=()
  while read -r name; do patterns+=(-e "$name ("); done \
    < <(grep -v '^\.' "$work/a/BELLWORT.CAL" | tr -d '\r')
  cat "$work"/a/PCB/MAIN/CALLER* | grep -cF "${patterns[@]}" || true
}
watched_at_start=$(watched_log_ons)
watched_on() { (($(watched_log_ons) > watched_at_start)); }

# The simulator, fast: events every 0.1 s, a page at once, a watched caller soon after.
usernet=$work/a/PCB/MAIN/USERNET.DAT
inode=$(stat -c %i "$usernet")
log_size=$(cat "$work"/a/PCB/MAIN/CALLER* | wc -c)
python3 "$demo/simulate.py" "$work/a" --interval 0.02 --first-page 0.3 --first-watched 0.6 \
  --seed 3 &
simulator=$!
pids+=("$simulator")

node_status() {  # prints "status|name" of every node
  python3 - "$usernet" <<'PY'
import os, sys
sys.path.insert(0, os.environ["DEMO"])
import pcboard_files as pcb
for r in pcb.read_node_records(sys.argv[1]):
    status, active, name, _ = pcb.decode_node_record(r)
    print("%s|%s|%s" % (status, name, "on" if active else "off"))
PY
}
export DEMO=$demo
paging() { node_status | grep -q '^P|'; }
# Some hundred events: enough for nodes to be switched off and on again under callers.
logs_grew() { (( $(cat "$work"/a/PCB/MAIN/CALLER* | wc -c) > log_size + 150 * 64 )); }
bw_wait_until 30 paging || fail "no node paged the sysop"
bw_wait_until 30 watched_on || fail "no watched caller logged on: $(watched_log_ons) after $watched_at_start"
bw_wait_until 30 logs_grew || fail "the caller logs did not grow"
node_status | grep -q '^[^|]*|[^|]\+|off$' && fail "a caller is on a switched-off node"
[ "$(stat -c %i "$usernet")" = "$inode" ] || fail "USERNET.DAT was replaced, not rewritten"
[ "$(stat -c %s "$usernet")" = $((40 * 53)) ] || fail "USERNET.DAT changed its size"

kill -TERM "$simulator"
gone() { ! kill -0 "$simulator" 2>/dev/null; }
bw_wait_until 30 gone || fail "the simulator did not stop on SIGTERM"
wait "$simulator" || fail "the simulator did not end cleanly on SIGTERM"

# Started by a shell that then disappears, it stops by itself. The shell ends only once the
# simulator has changed the board (so it has seen its parent): on the board as the stopped
# run left it, with callers half-way through logging on or off, it carries on.
before=$(md5sum <"$usernet")
bash -c "python3 '$demo/simulate.py' '$work/a' --interval 0.05 & echo \$! >'$work/orphan'
  for _ in \$(seq 600); do
    [ \"\$(md5sum <'$usernet')\" != '$before' ] && exit 0
    sleep 0.05
  done
  exit 1" || { pids+=("$(cat "$work/orphan")"); fail "a second run did not change the board"; }
orphan=$(cat "$work/orphan")
pids+=("$orphan")
orphan_gone() { ! kill -0 "$orphan" 2>/dev/null; }
bw_wait_until 30 orphan_gone || fail "the simulator outlived its parent"

# And when the board disappears under it, once it is at work on it.
before=$(md5sum <"$work/b/PCB/MAIN/USERNET.DAT")
python3 "$demo/simulate.py" "$work/b" --interval 0.05 &
simulator=$!
pids+=("$simulator")
b_changed() { [ "$(md5sum <"$work/b/PCB/MAIN/USERNET.DAT")" != "$before" ]; }
bw_wait_until 30 b_changed || fail "the simulator did not change the second board"
# Gone at once, as with a lost file server: a removal file by file could race with the
# simulator's next write.
mv "$work/b" "$work/b-gone"
bw_wait_until 30 gone || fail "the simulator went on after the board was deleted"
echo "demo board: ok"
