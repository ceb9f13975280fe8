#!/usr/bin/env bash
# The demo board: the generator writes a consistent board in either node status layout the
# same way every time and will not clear a directory it did not make; the simulator changes
# node records in place, pages the sysop, puts a watched caller on a node the first screen
# shows, grows the caller logs and stops when told to or when its parent is gone.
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
python3 "$demo/generate.py" --quiet --format 15 --nodes 250 "$work/big15"
python3 "$demo/check_board.py" "$work/big15" 250 || fail "the 250-node 15.x board is inconsistent"
[ "$(stat -c %s "$work/big15/PCB/MAIN/USERNET.DAT")" = 47320 ] || fail "the 15.x file's size"

python3 "$demo/generate.py" --quiet "$work/b"
# dosbox.conf names the board's own directory; every other byte is the same.
diff -r --exclude=dosbox.conf "$work/a" "$work/b" >/dev/null || fail "the same seed gave a different board"
[ "$(sed "s#$work/b#$work/a#" "$work/b/dosbox.conf")" = "$(cat "$work/a/dosbox.conf")" ] ||
  fail "the two boards' dosbox.conf differ beyond their directory"
python3 "$demo/generate.py" --quiet --seed 7 "$work/b"
if cmp -s "$work/a/PCB/MAIN/USERNET.DAT" "$work/b/PCB/MAIN/USERNET.DAT"; then
  fail "another seed gave the same node status file"
fi

mkdir "$work/foreign" && echo keep >"$work/foreign/notes.txt"
if python3 "$demo/generate.py" --quiet "$work/foreign" 2>/dev/null; then
  fail "the generator wrote into a directory it did not make"
fi
[ "$(cat "$work/foreign/notes.txt")" = keep ] || fail "a foreign file was touched"

export DEMO=$demo
# A board's watched callers' log-ons, "NAME (CITY) on node N" lines of the caller logs, which
# stay there though the caller may soon log off.
watched_log_ons() {  # watched_log_ons BOARD
  local patterns=()
  while read -r name; do patterns+=(-e "$name ("); done \
    < <(grep -v '^\.' "$1/BELLWORT.CAL" | tr -d '\r')
  cat "$1"/PCB/MAIN/CALLER* | grep -F "${patterns[@]}" || true
}
node_status() {  # node_status USERNET.DAT: "status|name|on or off|operation" of every node
  python3 - "$1" <<'PY'
import os, sys
sys.path.insert(0, os.environ["DEMO"])
import pcboard_files as pcb
for status, active, name, _, operation, _ in pcb.read_nodes(sys.argv[1]):
    print("%s|%s|%s|%s" % (status, name, "on" if active else "off", operation))
PY
}

# The simulator, fast: events every 0.02 s, a page at once, a watched caller soon after, on
# each layout. Nodes 1 to 3 stand for the first screen and all have callers at the start: the
# watched caller waits until one of them is free.
play_board() {  # play_board BOARD NODES RECORD_BYTES
  local board=$1 nodes=$2 size=$3 usernet=$1/PCB/MAIN/USERNET.DAT
  local inode log_size watched_at_start
  for node in 1 2 3; do
    python3 "$demo/set_node.py" "$usernet" "$node" --status A --active -1 \
      --name "EARLY CALLER $node" --city "PEORIA, IL"
  done
  inode=$(stat -c %i "$usernet")
  log_size=$(cat "$board"/PCB/MAIN/CALLER* | wc -c)
  watched_at_start=$(watched_log_ons "$board" | wc -l)
  python3 "$demo/simulate.py" "$board" --interval 0.02 --first-page 0.3 --first-watched 0.6 \
    --visible-nodes 3 --seed 3 &
  simulator=$!
  pids+=("$simulator")
  # grep reads the whole list: with pipefail, one that stops early fails the pipe.
  paging() { node_status "$usernet" | grep -c '^P|' >/dev/null; }
  watched_on() { (($(watched_log_ons "$board" | wc -l) > watched_at_start)); }
  # Some hundred events: enough for nodes to be switched off and on again under callers.
  logs_grew() { (($(cat "$board"/PCB/MAIN/CALLER* | wc -c) > log_size + 150 * 64)); }
  bw_wait_until 30 paging || fail "no node paged the sysop on $board"
  bw_wait_until 30 watched_on || fail "no watched caller logged on at $board"
  bw_wait_until 30 logs_grew || fail "the caller logs of $board did not grow"
  local first
  first=$(watched_log_ons "$board" | tail -n +$((watched_at_start + 1)) | head -n 1)
  if ! [[ $first =~ on\ node\ ([0-9]+) ]] || ((BASH_REMATCH[1] > 3)); then
    fail "the watched caller came on a node out of view: $first"
  fi
  ! node_status "$usernet" | grep -c '^[^|]*|[^|]\+|off|' >/dev/null ||
    fail "a caller is on a switched-off node"
  [ "$(stat -c %i "$usernet")" = "$inode" ] || fail "USERNET.DAT was replaced, not rewritten"
  [ "$(stat -c %s "$usernet")" = "$size" ] || fail "USERNET.DAT changed its size"
  [ "$(node_status "$usernet" | wc -l)" = "$nodes" ] || fail "$usernet lost its layout"
}
python3 "$demo/generate.py" --quiet --format 15 "$work/c"
node_status "$work/c/PCB/MAIN/USERNET.DAT" >"$work/c.status"
grep -q '^D|[^|]\+|on|Door: ' "$work/c.status" || fail "no 15.x node in a door tells its name"
play_board "$work/c" 40 $((6 + 2 * 5 + 40 * 189))
# What a node is at follows its letter.
node_status "$work/c/PCB/MAIN/USERNET.DAT" >"$work/c.status"
! grep -q '^T|[^|]\+|[^|]*|$' "$work/c.status" || fail "a 15.x transfer without its file"
kill -TERM "$simulator"
play_board "$work/a" 40 $((40 * 53))
usernet=$work/a/PCB/MAIN/USERNET.DAT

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
