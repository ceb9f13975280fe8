#!/usr/bin/env bash
# KEYLOOM in a real terminal: given a name in small letters in an empty directory, it
# creates the upper-case file with the default menu; F3 and a definition text, TAB, F3 and
# a command line, ESC, Enter (keep the title) and Y write both into the file.
source "$(dirname "$0")/lib.sh"
bw_init

bw_start "$BW_WORK" 'keyloom bellwort.def; echo "ENDED $?"; sleep 600'
bw_wait_text 'BELLWORT.DEF Menu Definition File Not Found.  Creating...' ||
  bw_fail "no creation message"
bw_wait_text '[ KEYLOOM v1.1 Sysop Definable Menu Utility ]' || bw_fail "the F-key page did not show"
menu=$BW_WORK/BELLWORT.DEF
[ -f "$menu" ] || bw_fail "BELLWORT.DEF was not created"
[ "$(wc -c <"$menu")" = 312 ] || bw_fail "the new menu file is not 312 bytes"
[ "$(bw_text_at 7 12 11)" = 'Not Defined' ] || bw_fail "key 3 does not show Not Defined"

bw_keys F3
bw_type 'Door Games'
bw_keys Enter
bw_wait_text 'Door Games' || bw_fail "the definition text was not shown"
bw_keys Tab
bw_wait_text 'COMMAND LINE' || bw_fail "TAB did not switch to command lines"
bw_keys F3
bw_type 'doors.bat 3'
bw_keys Enter
bw_wait_text 'doors.bat 3' || bw_fail "the command line was not shown"
[ "$(bw_text_at 7 45 11)" = 'doors.bat 3' ] || bw_fail "the command line is not at column 45"
bw_keys Escape
bw_wait_text ' Enter A Menu Title: ' || bw_fail "no title prompt"
bw_keys Enter
bw_wait_text ' Do You Want To Save The New KEYLOOM File ( Y / N ) ' || bw_fail "no save question"
bw_type y
bw_keys Enter
bw_wait_text 'ENDED 0' || bw_fail "keyloom did not end with status 0"

[ "$(wc -l <"$menu")" = 41 ] || bw_fail "the saved file is not 41 lines"
[ "$(sed -n 1p "$menu")" = $'Menu Title\r' ] || bw_fail "the title changed"
[ "$(sed -n 6p "$menu")" = $'Door Games\r' ] || bw_fail "line 6 is not the definition text"
[ "$(sed -n 7p "$menu")" = $'doors.bat 3\r' ] || bw_fail "line 7 is not the command line"
[ "$(sed -n 8p "$menu")" = $'Not Defined\r' ] || bw_fail "key 4 changed"
echo "keyloom: ok"
