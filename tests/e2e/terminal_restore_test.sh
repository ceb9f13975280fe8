#!/usr/bin/env bash
# Whatever signal ends the monitor (SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, a crash, ...),
# the terminal comes back as the shell had it: cooked mode with echo, cursor shown, auto-wrap
# on, colours reset; the signal still ends the program. An end from outside leaves the screen
# clear with the shell's line at the top, as ESC does (in the editors too); a crash leaves the
# last screen visible.
# SIGPIPE and SIGXFSZ end nothing. A bad setting never touches the terminal at all.
source "$(dirname "$0")/lib.sh"
bw_init

python3 "$BW_SOURCE/demo/generate.py" --quiet "$BW_WORK/board"
# The line stands in row 1, or below the word bash may give for the signal, and nothing after.
bw_at_top() {
  local row
  row=$(bw_screen | grep -n -x -F "$1" | head -1 | cut -d: -f1)
  [ -n "$row" ] && [ "$row" -le 3 ] && [ -z "$(bw_screen | sed -n "$((row + 1)),\$p" | tr -d ' \n')" ]
}
for signal in INT TERM HUP QUIT SEGV ABRT USR1 USR2 ALRM SYS TRAP VTALRM PROF XCPU IO PWR RTMIN; do
  rm -f "$BW_WORK/pid" "$BW_WORK/stty"
  bw_start "$BW_WORK/board/BELLWORT" \
    "sh -c 'echo \$\$ >\"$BW_WORK/pid\"; exec bellwort'; echo STATUS=\$?; stty -a >'$BW_WORK/stty'; sleep 600" \
    BELLWORT_DRIVE_C="$BW_WORK/board" BELLWORT_SOUND=off
  bw_wait_text '[ Status Window ]' || bw_fail "SIG$signal: the node monitor did not come up"
  kill -s "$signal" "$(cat "$BW_WORK/pid")"
  expected=$((128 + $(kill -l "$signal")))
  bw_wait_text "STATUS=$expected" || bw_fail "SIG$signal did not end the monitor by the signal"
  stty_saved() { [ -s "$BW_WORK/stty" ]; }
  bw_wait_until 30 stty_saved || bw_fail "SIG$signal: the shell did not record the tty modes"
  for mode in icanon echo icrnl opost isig; do
    tr ' ' '\n' <"$BW_WORK/stty" | grep -qx -- "$mode" || bw_fail "SIG$signal: stty $mode not restored"
  done
  modes=$(bw_format '#{cursor_flag} #{wrap_flag} #{alternate_on}')
  [ "$modes" = "1 1 0" ] || bw_fail "SIG$signal: cursor, wrap, alternate screen = $modes"
  case $signal in
    SEGV | ABRT | SYS | TRAP)
      bw_screen | grep -qF '[ Status Window ]' || bw_fail "SIG$signal: the last screen did not stay"
      ;;
    *)
      bw_screen | grep -qF 'Status Window' && bw_fail "SIG$signal: the screen was not cleared"
      # At the top, below the word bash may give for the signal ("Terminated", "Hangup").
      bw_at_top "STATUS=$expected" || bw_fail "SIG$signal: the shell's line is not at the top"
      ;;
  esac
  # The shell's line came where the program had its cursor, in the terminal's own colours.
  status_row=$(bw_screen | grep -n "STATUS=$expected" | cut -d: -f1)
  [ "$(bw_sgr_at "$status_row" 1 10)" = "d;d" ] || bw_fail "SIG$signal: colours not reset"
  bw_kill
done
# The editors end alike: their screen cleared, the shell's line at the top.
mkdir -p "$BW_WORK/editors"
cp "$BW_WORK/board/BELLWORT/BELLWORT.CFG" "$BW_WORK/editors/"
for editor in setwell findlst 'keyloom menu.def'; do
  for signal in TERM HUP INT; do
    rm -f "$BW_WORK/pid"
    bw_start "$BW_WORK/editors" \
      "sh -c 'echo \$\$ >\"$BW_WORK/pid\"; exec $editor'; echo STATUS=\$?; sleep 600" \
      BELLWORT_DRIVE_C="$BW_WORK/board" BELLWORT_SOUND=off
    bw_wait_text 'SHIFT F1 For Help' || bw_fail "$editor: the edit page did not come up"
    kill -s "$signal" "$(cat "$BW_WORK/pid")"
    expected=$((128 + $(kill -l "$signal")))
    bw_wait_text "STATUS=$expected" || bw_fail "$editor: SIG$signal did not end it"
    bw_at_top "STATUS=$expected" || bw_fail "$editor: after SIG$signal the shell's line is not at the top"
    bw_screen | grep -qF 'SHIFT F1' && bw_fail "$editor: SIG$signal left its screen"
    bw_kill
  done
done
# A broken pipe and the file size limit are failed writes, not the end of the monitor.
rm -f "$BW_WORK/pid"
bw_start "$BW_WORK/board/BELLWORT" \
  "sh -c 'echo \$\$ >\"$BW_WORK/pid\"; exec bellwort'; echo STATUS=\$?; sleep 600" \
  BELLWORT_DRIVE_C="$BW_WORK/board" BELLWORT_SOUND=off
bw_wait_text '[ Status Window ]' || bw_fail "the node monitor did not come up"
kill -s PIPE "$(cat "$BW_WORK/pid")"
kill -s XFSZ "$(cat "$BW_WORK/pid")"
sleep 0.5
bw_screen | grep -q 'STATUS=' && bw_fail "SIGPIPE or SIGXFSZ ended the monitor"
bw_keys Escape
bw_wait_text STATUS=0 || bw_fail "the monitor did not go on after SIGPIPE and SIGXFSZ"
bw_kill
# A bad setting is refused before the terminal is touched: the message and nothing else.
bw_start "$BW_WORK/board/BELLWORT" "echo BEFORE; bellwort; echo STATUS=\$?; sleep 600" \
  BELLWORT_DRIVE_C="$BW_WORK/board" BELLWORT_ESC_MS=soon
bw_wait_text STATUS=1 || bw_fail "a bad BELLWORT_ESC_MS did not end the program"
[ "$(bw_row 1 | sed 's/ *$//')" = BEFORE ] || bw_fail "the screen was cleared"
[ "$(bw_row 2 | sed 's/ *$//')" = "bellwort: BELLWORT_ESC_MS=soon is not a number of milliseconds from 0 to 10000" ] ||
  bw_fail "no clear message for a bad BELLWORT_ESC_MS"
echo "terminal restore: ok"
