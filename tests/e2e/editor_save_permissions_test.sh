#!/usr/bin/env bash
# SETWELL run by a sysop who owns BELLWORT.CFG in a folder owned by root, where no new file
# may be made: the file is saved in place, keeping its other name. When the file is then made
# read-only too, the error screen says what refused: the folder and the file. Needs root to
# set the ownerships up; the programs themselves run as the unprivileged user nobody.
source "$(dirname "$0")/lib.sh"
bw_init

if [ "$(id -u)" -ne 0 ]; then
  echo "editor save permissions: skipped (needs root to make the folders)"
  exit 0
fi
chmod 755 "$BW_WORK"
board=$BW_WORK/board
mkdir "$board"
printf 'line %s\r\n' $(seq 1 14) >"$board/BELLWORT.CFG"
ln "$board/BELLWORT.CFG" "$BW_WORK/second-name"
chown nobody "$board/BELLWORT.CFG"
chmod 755 "$board"

# The pane waits for a line, so that its terminal can be given to nobody first.
run_as_nobody() {
  # The drives the lines name are mapped, so the save asks for no mapping.
  bw_start "$board" \
    "read -r _; setpriv --reuid=65534 --regid=65534 --clear-groups setwell; echo \"ENDED \$?\"; sleep 600" \
    BELLWORT_DRIVE_C="$board" BELLWORT_DRIVE_D="$board" BELLWORT_DRIVE_E="$board"
  chown nobody "$(bw_format '#{pane_tty}')"
  bw_keys Enter
}

run_as_nobody
bw_wait_text '[ Bellwort v1.1 Configuration Editor ]' || bw_fail "setwell did not start as nobody"
bw_keys F5
bw_type 'D:\BOARD\USERS'
bw_keys Enter
bw_keys Escape
bw_wait_text ' Do you want to save this config file ( Y / N )' || bw_fail "no closing question"
bw_type y
bw_keys Enter
bw_wait_text 'ENDED 0' || bw_fail "the save in a folder that takes no new file failed"
[ "$(sed -n 5p "$board/BELLWORT.CFG")" = $'D:\\BOARD\\USERS\r' ] || bw_fail "line 5 was not saved"
[ "$(sed -n 5p "$BW_WORK/second-name")" = $'D:\\BOARD\\USERS\r' ] || bw_fail "the second name lost"
[ "$(ls "$board")" = BELLWORT.CFG ] || bw_fail "files were left in the folder: $(ls "$board")"
bw_kill

# Now the file refuses writing as well (and has no other name, so a new file would be tried).
rm "$BW_WORK/second-name"
cp "$board/BELLWORT.CFG" "$BW_WORK/before"
chown root "$board/BELLWORT.CFG"
chmod 644 "$board/BELLWORT.CFG"
run_as_nobody
bw_wait_text '[ Bellwort v1.1 Configuration Editor ]' || bw_fail "setwell did not start again"
bw_keys F5
bw_type 'E:\ELSE'
bw_keys Enter
bw_keys Escape
bw_wait_text ' Do you want to save this config file ( Y / N )' || bw_fail "no closing question"
bw_type y
bw_keys Enter
bw_wait_text ' BELLWORT.CFG Was Not Saved ' || bw_fail "the refused save was not reported"
bw_screen | tr -d '\n' | grep -qF "the folder $board takes no new file and the file itself" ||
  bw_fail "the error screen does not name the folder"
bw_screen | grep -qF 'BELLWORT.CFG is as it was before this save' || bw_fail "no word on the file"
bw_keys Space
bw_wait_text 'ENDED 1' || bw_fail "setwell did not end with status 1"
cmp -s "$board/BELLWORT.CFG" "$BW_WORK/before" || bw_fail "the refused save changed the file"
echo "editor save permissions: ok"
