#!/usr/bin/env bash
# A program that ends while the too-small notice stands leaves the terminal clean: the notice
# is cleared away and the shell's next output starts on row 1, whether Ctrl+C ended it or its
# end screen did not fit and went to standard error; an editor's failure screen behind the
# notice ends on Ctrl+C and is drawn. On a terminal wider than 80 columns the
# cells beside the screen are blanks in attribute 0 (black), not the terminal's background.
source "$(dirname "$0")/lib.sh"
bw_init

python3 "$BW_SOURCE/demo/generate.py" --quiet "$BW_WORK/board"
notice="Bellwort needs a terminal of at least 80 x 25 cells."

# Ctrl+C at the notice: SIGINT, status 130.
bw_tmux -f /dev/null new-session -d -s "$BW_SESSION" -x 80 -y 20 -c "$BW_WORK/board/BELLWORT" \
  env -u BELLWORT_BIN -u BELLWORT_SOURCE PATH="$BW_BIN:$PATH" BELLWORT_DRIVE_C="$BW_WORK/board" \
  BELLWORT_SOUND=off bash -c 'bellwort; echo "ENDED $?"; sleep 600' \; \
  set-option -g remain-on-exit on \; set-option -g exit-empty off
bw_wait_text "$notice" || bw_fail "no notice on 80 x 20"
bw_keys C-c
bw_wait_text "ENDED 130" || bw_fail "Ctrl+C did not end the monitor"
[ "$(bw_row 1 | sed 's/ *$//')" = "ENDED 130" ] || bw_fail "the shell did not go on at row 1"
bw_screen_lacks "Bellwort needs" || bw_fail "the notice was left on the terminal"
bw_screen_lacks "Please make" || bw_fail "the notice was left on the terminal"
bw_kill

# An editor's failure screen on 80 x 24, behind the notice: Ctrl+C is the key it waits for,
# so it ends as it would, with its status, and its screen is drawn where it fits.
mkdir -p "$BW_WORK/broken/BELLWORT.CFG"
bw_tmux new-session -d -s "$BW_SESSION" -x 80 -y 24 -c "$BW_WORK/broken" \
  env -u BELLWORT_BIN -u BELLWORT_SOURCE PATH="$BW_BIN:$PATH" BELLWORT_SOUND=off \
  bash -c 'setwell; echo "ENDED $?"; sleep 600'
bw_wait_text "$notice" || bw_fail "no notice on 80 x 24"
bw_keys C-c
bw_wait_text "ENDED 1" || bw_fail "Ctrl+C did not end setwell's failure screen"
bw_screen_lacks "ENDED 130" || bw_fail "Ctrl+C interrupted setwell instead of ending its screen"
bw_screen_lacks "Bellwort needs" || bw_fail "the notice was left on the terminal"
bw_expect_at 3 26 "BELLWORT.CFG Cannot Be Read"
bw_screen_has "cannot open BELLWORT.CFG: access denied (DOS error 5)." ||
  bw_fail "the failure's text is not shown: $(bw_screen)"
bw_kill

# The configuration error screen (6 rows) on 80 x 5: told on standard error, from row 1.
mkdir "$BW_WORK/empty"
bw_tmux new-session -d -s "$BW_SESSION" -x 80 -y 5 -c "$BW_WORK/empty" \
  env -u BELLWORT_BIN -u BELLWORT_SOURCE PATH="$BW_BIN:$PATH" BELLWORT_SOUND=off \
  bash -c 'bellwort; echo "ENDED $?"; sleep 600'
bw_wait_text "ENDED 2" || bw_fail "the configuration error did not end the monitor"
bw_screen_lacks "Bellwort needs" || bw_fail "the notice was left on the terminal"
bw_screen | grep -q "BELLWORT.CFG File Not Found" || bw_fail "the end screen's text is not shown"
bw_kill

# The same on 60 x 25, narrower than the screen: its text lines without the frame, each
# broken between words to the 60 columns, so no line wraps into a broken box.
bw_tmux new-session -d -s "$BW_SESSION" -x 60 -y 25 -c "$BW_WORK/empty" \
  env -u BELLWORT_BIN -u BELLWORT_SOURCE PATH="$BW_BIN:$PATH" BELLWORT_SOUND=off \
  bash -c 'bellwort; echo "ENDED $?"; sleep 600'
bw_wait_text "ENDED 2" || bw_fail "the configuration error did not end the monitor on 60 x 25"
expected=$'[ BELLWORT CONFIG ERROR ]\n\nBELLWORT.CFG File Not Found Please Create One And ReRun\nBELLWORT\nENDED 2'
[ "$(bw_screen | sed -e 's/ *$//' -e '/./,$!d' | sed -n '1,5p')" = "$expected" ] ||
  bw_fail "the end screen on 60 columns is not its text without the frame"
bw_screen_lacks "═" || bw_fail "the frame was printed on 60 columns"
bw_kill

# 100 x 30: beside the screen and below nothing but black blanks.
bw_tmux new-session -d -s "$BW_SESSION" -x 100 -y 30 -c "$BW_WORK/board/BELLWORT" \
  env -u BELLWORT_BIN -u BELLWORT_SOURCE PATH="$BW_BIN:$PATH" BELLWORT_DRIVE_C="$BW_WORK/board" \
  BELLWORT_SOUND=off bash -c 'bellwort; sleep 600'
bw_wait_text "[ Status Window ]" || bw_fail "no node monitor on 100 x 30"
beside_black() {
  bw_screen_sgr | python3 -c '
import re, sys
lines = sys.stdin.read().split("\n")[:30]
fg, bg = "d", "d"
for number, line in enumerate(lines, 1):
    cells = []
    for part in re.split(r"(\x1b\[[0-9;]*m)", line):
        if not part.startswith("\x1b["):
            cells.extend((ch, fg, bg) for ch in part)
            continue
        for code in [int(c) if c else 0 for c in part[2:-1].split(";")]:
            if code == 0:
                fg, bg = "d", "d"
            elif 30 <= code <= 37 or 90 <= code <= 97:
                fg = str(code)
            elif 40 <= code <= 47 or 100 <= code <= 107:
                bg = str(code)
    cells.extend([(" ", fg, bg)] * (100 - len(cells)))
    for ch, _, back in cells[80:100]:
        if ch != " " or back != "40":
            sys.exit("row %d beside the screen: %r on %s" % (number, ch, back))
'
}
bw_wait_until 30 beside_black || bw_fail "beside the screen: $(beside_black 2>&1)"
bw_keys Escape
echo "terminal small end: ok"
