#!/usr/bin/env bash
# bellwort in a directory without BELLWORT.CFG: the configuration error screen cell for cell
# with its colours, the bell, and the terminal given back with the shell's next output on
# row 6 under the screen, which stays visible, and exit status 2.
source "$(dirname "$0")/lib.sh"
bw_init

mkdir "$BW_WORK/empty"
bw_start "$BW_WORK/empty" \
  "bellwort; echo PROMPT-HERE \$? ; stty -a >'$BW_WORK/stty'; sleep 600" \
  BELLWORT_SOUND="file:$BW_WORK/sound.log"
bw_wait_text PROMPT-HERE || bw_fail "bellwort did not end"

frame_row=$(printf '═%.0s' $(seq 78))
title='[ BELLWORT CONFIG ERROR ]'
message=' BELLWORT.CFG File Not Found Please Create One And ReRun BELLWORT'
inside=$(printf '%78s' '')
expect_sgr() {  # row column count sgr what
  local got
  got=$(bw_sgr_at "$1" "$2" "$3")
  [ "$got" = "$4" ] || bw_fail "$5 (row $1 column $2): expected SGR $4, got $got"
}

# The box over rows 1-5: title at column (80 - 25) / 2 = 27, message at (80 - 65) / 2 = 7.
bw_expect_at 1 1 "╔${frame_row:0:25}${title}${frame_row:0:28}╗"
bw_expect_at 2 1 "║${inside}║"
bw_expect_at 3 1 "║     ${message}        ║"
bw_expect_at 4 1 "║${inside}║"
bw_expect_at 5 1 "╚${frame_row}╝"
bw_expect_at 6 1 "PROMPT-HERE 2 "

# Attribute 14 (yellow on black) is SGR 93;40, 78 (yellow on red) 93;41, 15 (bright white)
# 97;40, and the cleared inside is attribute 1 (blue on black) 34;40.
expect_sgr 1 1 26 "93;40" "frame left of the title"
expect_sgr 1 27 25 "93;41" "title"
expect_sgr 1 52 29 "93;40" "frame right of the title"
expect_sgr 2 1 1 "93;40" "left edge"
expect_sgr 2 80 1 "93;40" "right edge"
expect_sgr 2 2 78 "34;40" "cleared inside"
expect_sgr 3 2 5 "34;40" "inside before the message"
expect_sgr 3 7 65 "97;40" "message"
expect_sgr 3 72 8 "34;40" "inside after the message"
expect_sgr 5 1 80 "93;40" "bottom edge"
expect_sgr 6 1 11 "d;d" "the shell's output in the terminal's own colours"

# The rest of the screen was cleared and the shell's line is the only thing below the box.
for row in $(seq 7 25); do
  [ -z "$(bw_row "$row" | tr -d ' ')" ] || bw_fail "row $row is not blank"
done

grep -qx bell "$BW_WORK/sound.log" || bw_fail "the bell did not sound"

# The terminal is as the shell had it: cursor shown, auto-wrap on, cooked mode with echo.
[ "$(bw_format '#{cursor_flag} #{wrap_flag} #{alternate_on}')" = "1 1 0" ] ||
  bw_fail "modes not restored: cursor, wrap, alternate screen = $(bw_format '#{cursor_flag} #{wrap_flag} #{alternate_on}')"
[ "$(bw_format '#{cursor_y} #{cursor_x}')" = "6 0" ] ||
  bw_fail "cursor not under the prompt line: $(bw_format '#{cursor_y} #{cursor_x}')"
# The shell records the modes just after its line, so they may be a moment behind.
stty_saved() { [ -s "$BW_WORK/stty" ]; }
bw_wait_until 30 stty_saved || bw_fail "the shell did not record the tty modes"
for mode in icanon echo icrnl opost isig; do
  tr ' ' '\n' <"$BW_WORK/stty" | grep -qx -- "$mode" || bw_fail "stty mode $mode not restored"
done
echo "config error screen: ok"
