#!/usr/bin/env bash
# bellwort --check-keys in a real terminal: each key pressed shows the bytes that arrived and
# the key they are read as, each key with its own bytes when several come at once, PuTTY's
# form of F1 with the setting that tells CTRL F1 apart; ESC twice ends it with status 0 and the
# terminal as it was.
source "$(dirname "$0")/lib.sh"
bw_init
cat >"$BW_WORK/run" <<EOF2
#!/usr/bin/env bash
stty -g >"$BW_WORK/stty.before"
bellwort --check-keys
echo \$? >"$BW_WORK/status"
stty -g >"$BW_WORK/stty.after"
exec sleep 600
EOF2
chmod +x "$BW_WORK/run"
bw_start "$BW_WORK" "$BW_WORK/run" BELLWORT_ESC_MS=300
bw_wait_text "ESC twice in a row" || bw_fail "no instructions"
check() {  # check KEY SHOWN
  bw_keys "$1"
  bw_wait_text "$2" || bw_fail "$1 did not show as: $2"
}
check F1 "ESC O P  ->  F1"
check C-F5 "ESC [ 1 5 ; 5 ~  ->  CTRL F5"
check S-F1 "ESC [ 1 ; 2 P  ->  SHIFT F1"
check PageDown "ESC [ 6 ~  ->  PAGE DOWN"
# Two keys in one write.
bw_bytes 1b 4f 51 1b 4f 52
bw_wait_text "ESC O Q  ->  F2" || bw_fail "F2 did not show with its own bytes"
bw_wait_text "ESC O R  ->  F3" || bw_fail "F3 did not show with its own bytes"
# F1 as PuTTY sends it by default, and as it sends CTRL F1.
bw_bytes 1b 5b 31 31 7e
bw_wait_text "ESC [ 1 1 ~  ->  F1" || bw_fail "PuTTY's F1 did not show"
bw_wait_text '(if you pressed CTRL F1: PuTTY sends CTRL F1..F10 as F1..F10;' ||
  bw_fail "no advice for PuTTY's F1"
bw_wait_text 'Terminal > Keyboard > Function keys and keypad to "Xterm 216+" (PuTTY' ||
  bw_fail "no advice for PuTTY's F1"
bw_type "x"
bw_wait_text "x  ->  x (character 120)" || bw_fail "x did not show"
bw_keys Escape
bw_wait_text "ESC  ->  ESC" || bw_fail "ESC did not show"
bw_keys Escape
bw_wait_until 30 test -f "$BW_WORK/status" || bw_fail "two ESC did not end it"
[ "$(cat "$BW_WORK/status")" = 0 ] || bw_fail "status $(cat "$BW_WORK/status"), not 0"
cmp -s "$BW_WORK/stty.before" "$BW_WORK/stty.after" || bw_fail "the tty modes were not restored"
echo "check keys: ok"
