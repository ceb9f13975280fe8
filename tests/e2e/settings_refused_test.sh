#!/usr/bin/env bash
# A misspelt BELLWORT_ setting is refused by each of the four programs before it touches the
# terminal: one message naming the unknown name and the known settings, exit status 1, the
# tty modes as they were. --help still answers, listing the settings of its own program.
source "$(dirname "$0")/lib.sh"
bw_init

cat >"$BW_WORK/run" <<EOF2
#!/usr/bin/env bash
for program in bellwort setwell keyloom findlst; do
  stty -g >"$BW_WORK/stty.before"
  "\$program" menu.def 2>"$BW_WORK/\$program.err"
  echo "\$program \$?" >>"$BW_WORK/status"
  stty -g >"$BW_WORK/stty.after"
  cmp -s "$BW_WORK/stty.before" "$BW_WORK/stty.after" || echo "\$program" >>"$BW_WORK/modes"
  "\$program" --help >"$BW_WORK/\$program.help"
done
echo ALL-DONE
exec sleep 600
EOF2
chmod +x "$BW_WORK/run"
bw_start "$BW_WORK" "$BW_WORK/run" BELLWORT_SOUNDS=off BELLWORT_SOUND=off
bw_wait_text ALL-DONE || bw_fail "the programs did not all end"

known="the known settings are BELLWORT_DRIVE_X, BELLWORT_SOUND, BELLWORT_PRINTER"
for program in bellwort setwell keyloom findlst; do
  grep -qx "$program 1" "$BW_WORK/status" || bw_fail "$program: $(cat "$BW_WORK/status")"
  message=$(cat "$BW_WORK/$program.err")
  [ "$(wc -l <"$BW_WORK/$program.err")" = 1 ] || bw_fail "$program said more: $message"
  case $message in
    "$program: unknown setting BELLWORT_SOUNDS; $known"*"(see --help)") ;;
    *) bw_fail "$program: $message" ;;
  esac
  grep -q "BELLWORT_ESC_MS=N" "$BW_WORK/$program.help" || bw_fail "$program --help"
  # Each --help lists the settings its program reads: the printer only bellwort's.
  if [ "$program" = bellwort ]; then
    grep -q "BELLWORT_PRINTER=DEST" "$BW_WORK/$program.help" || bw_fail "$program --help"
  elif grep -q "BELLWORT_PRINTER\|BELLWORT_COMSPEC\|^  SHELL" "$BW_WORK/$program.help"; then
    bw_fail "$program --help lists bellwort's own settings"
  fi
done
[ ! -e "$BW_WORK/modes" ] || bw_fail "tty modes changed by $(cat "$BW_WORK/modes")"
bw_screen_lacks "Bellwort" || bw_fail "a program drew on the terminal"
echo "settings refused: ok"
