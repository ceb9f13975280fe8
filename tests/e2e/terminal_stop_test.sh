#!/usr/bin/env bash
# A monitor stopped from outside (SIGTSTP, or SIGSTOP that no handler sees) while an
# interactive shell watches over it: the shell gets the terminal back with the cursor and
# auto-wrap on, and after "fg" the monitor takes raw mode again and draws its whole screen,
# although the shell reset the terminal and cleared it meanwhile. A stop that nobody can
# continue (no job control) is ignored and the monitor goes on as it was.
source "$(dirname "$0")/lib.sh"
bw_init

python3 "$BW_SOURCE/demo/generate.py" --quiet "$BW_WORK/board"
stty_has() { stty -a -F "$tty" | tr ' ;' '\n\n' | grep -qx -- "$1"; }
is_stopped() { [ "$(ps -o stat= -p "$pid" | cut -c1)" = T ]; }
started() { [ -s "$BW_WORK/pid" ] && bw_screen_has '[ Status Window ]'; }
for signal in TSTP STOP; do
  rm -f "$BW_WORK/pid"
  bw_start "$BW_WORK/board/BELLWORT" "bash --norc --noprofile -i" \
    BELLWORT_DRIVE_C="$BW_WORK/board" BELLWORT_SOUND=off PS1='$ '
  bw_type "sh -c 'echo \$\$ >\"$BW_WORK/pid\"; exec bellwort'"
  bw_keys Enter
  bw_wait_until 30 started || bw_fail "SIG$signal: the node monitor did not come up"
  pid=$(cat "$BW_WORK/pid")
  tty=$(bw_format '#{pane_tty}')
  kill -s "$signal" "$pid"
  bw_wait_until 30 is_stopped || bw_fail "SIG$signal did not stop the monitor"
  bw_wait_text 'Stopped' || bw_fail "SIG$signal: the shell did not take over"
  if [ "$signal" = TSTP ]; then
    [ "$(bw_format '#{cursor_flag} #{wrap_flag}')" = "1 1" ] ||
      bw_fail "SIGTSTP: cursor or auto-wrap not given back"
  fi
  bw_type "clear; stty sane; fg"
  bw_keys Enter
  bw_wait_text '[ Status Window ]' || bw_fail "SIG$signal: the screen was not drawn again"
  bw_expect_at 1 15 "[ Bellwort v4.0 Node Monitoring Utility Program ]"
  for mode in -icanon -echo; do
    stty_has "$mode" || bw_fail "SIG$signal: stty $mode not taken again"
  done
  bw_keys F1
  bw_wait_text '[ Help Screen ]' || bw_fail "SIG$signal: keys do not reach the monitor"
  bw_kill
done

# Without job control the stop is ignored; the monitor must not be left in cooked mode.
rm -f "$BW_WORK/pid"
bw_start "$BW_WORK/board/BELLWORT" "sh -c 'echo \$\$ >\"$BW_WORK/pid\"; exec bellwort'; sleep 600" \
  BELLWORT_DRIVE_C="$BW_WORK/board" BELLWORT_SOUND=off
bw_wait_until 30 started || bw_fail "no job control: the node monitor did not come up"
pid=$(cat "$BW_WORK/pid")
tty=$(bw_format '#{pane_tty}')
kill -s TSTP "$pid"
# Once the monitor has answered a key sent after the signal, it has dealt with the signal.
bw_keys F1
bw_wait_text '[ Help Screen ]' || bw_fail "no job control: keys do not reach the monitor"
for mode in -icanon -echo; do
  stty_has "$mode" || bw_fail "no job control: stty $mode lost after SIGTSTP"
done
echo "terminal stop: ok"
