#!/usr/bin/env bash
# The caller log and chat file viewers in a real terminal on the demo board: F2 shows node 1's
# newest log lines in their colours, "+" moves to node 2, F2 there prints node 2's log to a
# file printer byte for byte and leaves no temporary copy, the node monitor comes back on
# node 2, F3 shows its chat file, a search through node 3's caller log of 64 MB shows its three
# matches newest first, and ESC ends the monitor.
source "$(dirname "$0")/lib.sh"
bw_init

# The text of a caller log's newest record without trailing blanks.
newest_line() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
n = len(data) // 64
print(data[(n - 1) * 64:(n - 1) * 64 + 62].decode("cp437").rstrip())
PY
}
expect_text() { bw_wait_text "$1" || bw_fail "never shown: $1"; }

python3 "$BW_SOURCE/demo/generate.py" --quiet "$BW_WORK/board"
main=$BW_WORK/board/PCB/MAIN
# Node 3's log grown to 64 MB, many blocks for the search's threads, with the search text in
# its oldest record, one in the middle and its newest.
python3 - "$main/CALLER3" <<'PY'
import sys
path = sys.argv[1]
records = open(path, "rb").read()
count = 64 * 1024 * 1024 // 64
log = bytearray((records * (count * 64 // len(records) + 1))[:count * 64])
for n, text in ((1, b"ZEBRA QUEST oldest"), (count // 2, b"zebra quest middle"),
                (count, b"Zebra Quest newest")):
    log[(n - 1) * 64:n * 64] = text.ljust(62) + b"\r\n"
open(path, "wb").write(log)
PY
bw_start "$BW_WORK/board/BELLWORT" 'bellwort' \
  BELLWORT_DRIVE_C="$BW_WORK/board" BELLWORT_PRINTER="file:$BW_WORK/printed" BELLWORT_SOUND=off
expect_text "Node Monitoring Utility Program"

bw_keys F2
expect_text "[ Callers Log Viewer ]"
expect_text "[ Node #1 ]"
expect_text "$(newest_line "$main/CALLER1")"
[ "$(bw_text_at 1 29 22)" = "[ Callers Log Viewer ]" ] || bw_fail "title not at column 29"
[ "$(bw_sgr_at 1 29 22)" = "93;41" ] || bw_fail "title not yellow on red: $(bw_sgr_at 1 29 22)"
[ "$(bw_text_at 2 5 10)" = "$(newest_line "$main/CALLER1" | cut -c1-10)" ] ||
  bw_fail "the newest line is not on row 2 at column 5"
[ "$(bw_sgr_at 2 5 10)" = "96;40" ] || bw_fail "log line not light cyan: $(bw_sgr_at 2 5 10)"

bw_keys +
expect_text "[ Node #2 ]"
expect_text "$(newest_line "$main/CALLER2")"

bw_keys F2
expect_text "Node #2 Callers Log Has Been Printed"
cmp -s "$BW_WORK/printed" "$main/CALLER2" || bw_fail "the printout is not node 2's log byte for byte"
[ ! -e "$BW_WORK/board/BELLWORT/\$\$\$\$.\$\$\$" ] || bw_fail "the temporary copy was left behind"
bw_keys Space
expect_text "[ Callers Log Viewer ]"
expect_text "$(newest_line "$main/CALLER2")"

bw_keys Escape
expect_text "Node Monitoring Utility Program"
bw_keys F3
expect_text "[ Node Chat File Viewer ]"
expect_text "[ Node #2 ]"
bw_keys Escape
expect_text "Node Monitoring Utility Program"

bw_keys F2
expect_text "[ Node #2 ]"
bw_keys +
expect_text "[ Node #3 ]"
bw_keys F10
expect_text "Txt To Search For:"
bw_type "zebra quest"
bw_keys Enter
expect_text "[ Search Complete. Press Any Key To Continue ]"
bw_expect_at 2 5 "Zebra Quest newest"
bw_expect_at 3 5 "zebra quest middle"
bw_expect_at 4 5 "ZEBRA QUEST oldest"
[ -z "$(bw_text_at 5 5 18 | tr -d ' ')" ] || bw_fail "a fourth match: $(bw_row 5)"
bw_keys Space
expect_text "[ Callers Log Viewer ]"
bw_keys Escape
expect_text "Node Monitoring Utility Program"
bw_keys Escape
bw_wait_until 30 bw_pane_ended || bw_fail "ESC on the node monitor did not end the program"
