#!/usr/bin/env bash
# SETWELL in a real terminal: in an empty directory it creates BELLWORT.CFG with its
# defaults and shows them; F5, a new path, ESC and Y write that path into line 5 and leave
# every other line as it was. A file a DOS editor ended with Ctrl-Z and no last line end is
# read up to the Ctrl-Z and saved back without it. Line 13 of the new file is the directory it
# was made in; after the save, each drive the lines name that nothing maps is asked for, and
# the answer is kept in BELLWORT.DRV (ENTER alone skips a drive).
source "$(dirname "$0")/lib.sh"
bw_init

bw_start "$BW_WORK" 'setwell; echo "ENDED $?"; sleep 600'
bw_wait_text '[ Bellwort v1.1 Configuration Editor ]' || bw_fail "the edit page did not show"
[ "$(bw_text_at 11 44 17)" = 'C:\PCB\MAIN\USERS' ] || bw_fail "line 5 is not the default"
cfg=$BW_WORK/BELLWORT.CFG
[ "$(wc -l <"$cfg")" = 14 ] || bw_fail "the new file is not fourteen lines"
cp "$cfg" "$BW_WORK/before"
[ "$(sed -n 13p "$cfg")" = "$(cd "$BW_WORK" && pwd -P)"$'\r' ] || bw_fail "line 13 is not this directory"

bw_keys F5
bw_type 'D:\BOARD\USERS'
bw_keys Enter
bw_wait_text 'D:\BOARD\USERS' || bw_fail "the typed path was not shown"
[ "$(bw_text_at 11 44 14)" = 'D:\BOARD\USERS' ] || bw_fail "the new value is not at its field"
bw_keys Escape
bw_wait_text ' Do you want to save this config file ( Y / N )' || bw_fail "no closing question"
bw_type y
bw_keys Enter
bw_wait_text ' Drive C: Is Not Mapped ' || bw_fail "no question for drive C:"
mkdir "$BW_WORK/board"
bw_type "$BW_WORK/board"
bw_keys Enter
bw_wait_text ' Drive D: Is Not Mapped ' || bw_fail "no question for drive D:"
bw_keys Enter
bw_wait_text 'ENDED 0' || bw_fail "setwell did not end with status 0"
grep -qx "C: $BW_WORK/board" "$BW_WORK/BELLWORT.DRV" || bw_fail "BELLWORT.DRV does not map C:"
grep -q '^D:' "$BW_WORK/BELLWORT.DRV" && bw_fail "the skipped drive D: was mapped"
[ "$(bw_text_at 7 1 7)" = "ENDED 0" ] || bw_fail "the shell did not go on at row 7"

expected=$(sed '5s/.*/D:\\BOARD\\USERS\r/' "$BW_WORK/before")
[ "$(cat "$cfg")" = "$expected" ] || bw_fail "BELLWORT.CFG does not hold the new line 5 alone"
[ "$(sed -n 5p "$cfg")" = $'D:\\BOARD\\USERS\r' ] || bw_fail "line 5 is not the typed path"
[ "$(wc -c <"$cfg")" = $(($(wc -c <"$BW_WORK/before") - 17 + 14)) ] || bw_fail "file size"
bw_kill

# As DOS editors leave it: the last line glued to a Ctrl-Z.
head -c -2 "$cfg" >"$BW_WORK/dos" && printf '\x1a' >>"$BW_WORK/dos" && mv "$BW_WORK/dos" "$cfg"
bw_start "$BW_WORK" 'setwell; echo "ENDED $?"; sleep 600'
bw_wait_text '[ Bellwort v1.1 Configuration Editor ]' || bw_fail "the Ctrl-Z file was not shown"
bw_keys PageDown
bw_wait_text 'PCBSTATS.DAT' || bw_fail "page 2 did not show"
bw_screen | grep -qF 'PCBSTATS.DAT→' && bw_fail "the Ctrl-Z was shown as part of line 14"
bw_keys Escape
bw_wait_text ' Do you want to save this config file ( Y / N )' || bw_fail "no closing question"
bw_type y
bw_keys Enter
bw_wait_text ' Drive D: Is Not Mapped ' || bw_fail "no question for drive D: the second time"
bw_keys Enter
bw_wait_text 'ENDED 0' || bw_fail "setwell did not save the Ctrl-Z file"
hex() { od -An -tx1 | tr -d ' \n'; }
[ "$(tail -c 25 "$cfg" | hex)" = "$(printf 'C:\\PCB\\GEN\\PCBSTATS.DAT\r\n' | hex)" ] ||
  bw_fail "line 14 was not saved as C:\\PCB\\GEN\\PCBSTATS.DAT and CR LF"
grep -q $'\x1a' "$cfg" && bw_fail "a Ctrl-Z was saved back"
echo "setwell: ok"
