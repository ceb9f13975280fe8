#!/usr/bin/env bash
# The user database viewer in a real terminal on the demo board: F10 on a node with a caller
# shows that caller's record from the users file (found through the PCBNDX index), PageDown
# reads the next record, F4 prints it to a file printer, ESC goes back to the node monitor;
# CTRL F1 finds a user by a name typed in small letters and says so when a name is not there.
source "$(dirname "$0")/lib.sh"
bw_init

board=$BW_WORK/board
users=$board/PCB/MAIN/USERS
printed=$BW_WORK/printed
python3 "$BW_SOURCE/demo/generate.py" --quiet "$board"

# WIDTH bytes from OFFSET of the users file's record RECORD, as stored.
user_field() {  # user_field RECORD OFFSET WIDTH
  python3 - "$users" "$@" <<'PY'
import sys
path, record, offset, width = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
with open(path, "rb") as users:
    users.seek((record - 1) * 400 + offset)
    sys.stdout.write(users.read(width).decode("cp437"))
PY
}
expect_text() { bw_wait_text "$1" || bw_fail "never shown: $1"; }

count=$(($(stat -c %s "$users") / 400))
((count >= 8)) || bw_fail "the demo board has only $count users"
record=7
name=$(user_field $record 0 25)
city=$(user_field $record 25 24)
security=$(python3 -c 'import sys; r = int(sys.argv[2]); print(open(sys.argv[1], "rb").read()[(r - 1) * 400 + 107])' \
  "$users" $record)
caller=${name%"${name##*[! ]}"}  # the name without its trailing blanks
next_name=$(user_field $((record + 1)) 0 25)

# Node 1, which the monitor selects when it starts, has that caller on line.
python3 "$BW_SOURCE/demo/set_node.py" "$board/PCB/MAIN/USERNET.DAT" 1 --status A --active -1 \
  --name "$caller" --city "TUCSON, AZ"

bw_start "$board/BELLWORT" 'bellwort' \
  BELLWORT_DRIVE_C="$board" BELLWORT_PRINTER="file:$printed" BELLWORT_SOUND=off
expect_text "Node Monitoring Utility Program"
expect_text "$caller"

bw_keys F10
expect_text "[ User Statistics ]"
bw_expect_at 1 30 "[ User Statistics ]"
[ "$(bw_sgr_at 1 30 19)" = "93;41" ] || bw_fail "title not yellow on red: $(bw_sgr_at 1 30 19)"
bw_expect_at 2 55 "Record  $record of $count"
[ "$(bw_sgr_at 2 55 10)" = "92;40" ] || bw_fail "record line not light green: $(bw_sgr_at 2 55 10)"
# The right column's labels cover the last characters of Name and City.
bw_expect_at 4 5 "Name           : ${name:0:23}Last DIR Listing : "
bw_expect_at 5 5 "City           : ${city:0:23}Last Date On     : "
bw_expect_at 9 5 "Security       : $security "
bw_expect_at 22 20 "[ Press ESC To Continue Or F1 For Help ]"

bw_keys PageDown
expect_text "Record  $((record + 1)) of $count"
bw_expect_at 4 22 "${next_name:0:23}"

bw_keys F4
lines_printed() { [ -f "$printed" ] && (($(wc -l <"$printed") >= 52)); }
deadline=$((SECONDS + 30))
until lines_printed; do
  ((SECONDS < deadline)) || bw_fail "the printout did not reach the printer"
  sleep 0.1
done
[ "$(wc -l <"$printed")" = 52 ] || bw_fail "the printout has $(wc -l <"$printed") lines"
[ "$(grep -c $'\r$' "$printed")" = 52 ] || bw_fail "printout lines do not end in CR LF"
[ "$(sed -n 1p "$printed")" = "User statistics for $next_name"$'\r' ] ||
  bw_fail "printout line 1: $(sed -n 1p "$printed")"
[ "$(sed -n 3p "$printed")" = "Record  $((record + 1)) of $count"$'\r' ] ||
  bw_fail "printout line 3: $(sed -n 3p "$printed")"
expect_text "[ User Statistics ]"

bw_keys Escape
expect_text "Node Monitoring Utility Program"

bw_keys C-F1
expect_text "[ User Search ]"
bw_expect_at 2 2 "Enter Users Name: "
bw_type "$(tr 'A-Z' 'a-z' <<<"$caller")"
bw_keys Enter
expect_text "[ User Statistics ]"
bw_expect_at 2 55 "Record  $record of $count"
bw_keys Escape
expect_text "Node Monitoring Utility Program"

bw_keys C-F1
expect_text "[ User Search ]"
bw_type "QQQ NOBODY"
bw_keys Enter
expect_text "User Not Found! "
bw_expect_at 3 25 "[ Press Any Key To Continue ]"
bw_keys x
expect_text "Node Monitoring Utility Program"

bw_keys Escape
bw_wait_until 30 bw_pane_ended || bw_fail "ESC on the node monitor did not end the program"
echo "user database viewer: ok"
