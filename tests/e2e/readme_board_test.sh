#!/usr/bin/env bash
# The README's "Using it on your board", typed as it stands into a shell, on a generated board
# in the place of /srv/pcboard: BELLWORT.DRV, setwell (ESC, Y), bellwort showing the board,
# CTRL F2 making the menu with keyloom, F8 showing that menu and running its key, and CTRL F10
# running PCBSETUP in line 12's directory with the monitor back in ~/bellwort afterwards.
source "$(dirname "$0")/lib.sh"
bw_init
command -v python3 >/dev/null || bw_fail "this test needs python3"
board=$BW_WORK/srv/pcboard
python3 "$BW_SOURCE/demo/generate.py" --quiet "$board"
python3 "$BW_SOURCE/demo/set_node.py" "$board/PCB/MAIN/USERNET.DAT" 1 --status A \
  --name "README CALLER" --city "TESTVILLE"
mkdir -p "$BW_WORK/home" "$BW_WORK/tools"
# PCBoard's setup utility stands in as a script that notes where it was started.
printf '#!/bin/sh\npwd > %s/setup.pwd\n' "$BW_WORK" >"$BW_WORK/tools/pcbsetup"
chmod +x "$BW_WORK/tools/pcbsetup"

bw_start "$BW_WORK" "export PATH=$BW_WORK/tools:\$PATH PS1='readme$ '; exec bash --norc --noprofile -i" \
  HOME="$BW_WORK/home" SHELL=/bin/sh
bw_wait_text 'readme$' || bw_fail "no shell prompt"
say() { bw_type "$1"; bw_keys Enter; }

# 1. The directory and the drive mapping.
say 'mkdir ~/bellwort && cd ~/bellwort'
say "echo 'C: $board' > BELLWORT.DRV"
# 2. setwell creates BELLWORT.CFG; ESC, Y saves it.
say 'setwell'
bw_wait_text '[ Bellwort v1.1 Configuration Editor ]' || bw_fail "setwell did not start"
bw_keys Escape
bw_wait_text ' Do you want to save this config file ( Y / N )' || bw_fail "no closing question"
bw_type y
bw_keys Enter
bw_wait_until 30 test -f "$BW_WORK/home/bellwort/BELLWORT.CFG" || bw_fail "no BELLWORT.CFG"
home=$(cd "$BW_WORK/home/bellwort" && pwd -P)
[ "$(sed -n 13p "$home/BELLWORT.CFG")" = "$home"$'\r' ] || bw_fail "line 13 is not ~/bellwort"
bw_screen_has ' Drive C: Is Not Mapped ' && bw_fail "setwell asked for the mapped drive C:"
# 3. The monitor shows the board.
bw_keys C-l
say 'bellwort'
bw_wait_text 'README CALLER' || bw_fail "the monitor did not show the board's node 1"
bw_screen_has 'Node Monitoring' || bw_fail "no node monitor title"
# 4. CTRL F2: keyloom with line 11's file; a key described, its command line, saved.
bw_keys C-F2
bw_wait_text 'KEYLOOM v1.1' || bw_fail "CTRL F2 did not start keyloom"
bw_keys F1
bw_type 'Readme key'
bw_keys Enter
bw_keys Tab
bw_keys F1
bw_type "touch $BW_WORK/menu.ran"
bw_keys Enter
bw_keys Escape
bw_wait_text 'Enter A Menu Title' || bw_fail "no title prompt"
bw_type 'README MENU'
bw_keys Enter
bw_wait_text 'Do You Want To Save The New KEYLOOM File' || bw_fail "no save question"
bw_type y
bw_keys Enter
bw_wait_text 'README CALLER' || bw_fail "the monitor did not come back after keyloom"
# F8 shows the menu made with keyloom, and its F1 runs the command line.
bw_keys F8
bw_wait_text 'README MENU' || bw_fail "F8 does not show the menu made with keyloom"
bw_screen_has 'Readme key' || bw_fail "the menu lacks its key"
bw_keys F1
bw_wait_until 30 test -f "$BW_WORK/menu.ran" || bw_fail "the menu key did not run"
bw_wait_text 'README CALLER' || bw_fail "the monitor did not come back after the menu"
# 6. CTRL F10 runs PCBSETUP in line 12's directory; the monitor then is back in ~/bellwort.
bw_keys C-F10
bw_wait_until 30 test -f "$BW_WORK/setup.pwd" || bw_fail "CTRL F10 did not run PCBSETUP"
[ "$(cat "$BW_WORK/setup.pwd")" = "$(cd "$board/NODE3" && pwd -P)" ] ||
  bw_fail "PCBSETUP ran in $(cat "$BW_WORK/setup.pwd"), not line 12's C:\\NODE3"
bw_wait_text 'README CALLER' || bw_fail "the monitor did not come back after PCBSETUP"
bw_keys F7
bw_wait_text 'Dos Shell - Type EXIT To Return To Bellwort' || bw_fail "F7 gave no shell"
say "pwd -P > $BW_WORK/after.pwd; exit"
bw_wait_until 30 test -s "$BW_WORK/after.pwd" || bw_fail "the shell did not run"
[ "$(cat "$BW_WORK/after.pwd")" = "$home" ] ||
  bw_fail "after CTRL F10 the monitor is in $(cat "$BW_WORK/after.pwd"), not ~/bellwort"
bw_wait_text 'README CALLER' || bw_fail "the monitor did not come back after the shell"
bw_keys Escape
bw_wait_text 'readme$' || bw_fail "ESC did not end the monitor"
echo "readme board: ok"
