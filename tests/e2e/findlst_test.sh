#!/usr/bin/env bash
# FINDLST in a real terminal: line 8 of BELLWORT.CFG names C:\BELLWORT.CAL on a mapped drive
# that holds no list yet; FINDLST creates it with ten empty-slot marks, and F2, a name, ESC
# and Y write that name into line 2.
source "$(dirname "$0")/lib.sh"
bw_init

printf '%s\r\n' reserved reserved 'C:\USERNET.DAT' 'C:\' 'C:\USERS' 'C:\CALLER' 'C:\' \
  'C:\BELLWORT.CAL' 'C:\BELLWORT.LOG' 'C:\PWRD' 'C:\BELLWORT.DEF' 'C:\' 'C:\' \
  'C:\PCBSTATS.DAT' >"$BW_WORK/BELLWORT.CFG"
bw_start "$BW_WORK" 'findlst; echo "ENDED $?"; sleep 600' BELLWORT_DRIVE_C="$BW_WORK"
bw_wait_text '[ FINDLST v1.0 Bellwort Caller Search Editor ]' || bw_fail "the edit page did not show"
list=$BW_WORK/BELLWORT.CAL
[ -f "$list" ] || bw_fail "BELLWORT.CAL was not created"
[ "$(cat "$list")" = "$(printf '.\r\n%.0s' 1 2 3 4 5 6 7 8 9 10)" ] ||
  bw_fail "the new list is not ten empty-slot marks"
[ "$(wc -c <"$list")" = 30 ] || bw_fail "the new list is not 30 bytes"
[ "$(bw_text_at 5 21 2)" = '. ' ] || bw_fail "name 2 does not show the empty-slot mark"

bw_keys F2
bw_type 'John Smith'
bw_keys Enter
bw_wait_text 'John Smith' || bw_fail "the typed name was not shown"
[ "$(bw_text_at 5 21 10)" = 'John Smith' ] || bw_fail "the name is not at its field"
bw_keys Escape
bw_wait_text ' Do you want to save this Caller Database file ( Y / N )' || bw_fail "no closing question"
bw_type Y
bw_keys Enter
bw_wait_text 'ENDED 0' || bw_fail "findlst did not end with status 0"

[ "$(cat "$list")" = "$(printf '%s\r\n' . 'John Smith' . . . . . . . .)" ] ||
  bw_fail "the list does not hold the name in line 2 and nine marks"
echo "findlst: ok"
