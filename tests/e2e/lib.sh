# Helpers of the tmux tests: each test runs the real programs in a detached tmux session of
# 80 x 25 on a private tmux server, types keys into it and reads the screen back.
#
#   source "$(dirname "$0")/lib.sh"
#   bw_init                               # temp dir $BW_WORK, cleanup at exit, $BW_BIN
#   bw_start DIR 'bellwort; sleep 600' [NAME=VALUE ...]   # command run by bash in DIR
#   bw_wait_text "Status Window"          # until the screen shows it (at most 30 s by default)
#   bw_wait_until 30 some_check ARGS      # until the command succeeds (polled every 0.1 s)
#   bw_wait_until 30 bw_pane_ended        # until the program in the pane has ended
#   bw_keys F5                            # tmux key names: F1, S-F1, C-F5, M-F1, Escape, Down
#   bw_type 'JOHN'                        # literal text
#   bw_bytes 1b 5b 5b 41                  # raw bytes in hex, as some terminal sends them
#   bw_row 3                              # text of screen row 3 (rows and columns from 1)
#   bw_text_at 3 7 65                     # 65 characters of row 3 from column 7
#   bw_sgr_at 1 27 25                     # "93;40" when every cell of the run has those SGR
#                                         # colours ("d" for the default), else each cell's
#   bw_format '#{cursor_y}'               # a tmux format of the pane
#   bw_expect_at 3 7 'JOHN'               # the cells hold exactly that text, else bw_fail
#   bw_fail "message"                     # prints the screen and ends the test
#
# A wait ends as soon as what it waits for is there, so its limit only bounds how long a failure
# takes to show. The limits are generous: on a loaded machine with two cores, starting a program
# or a tmux client can take seconds.
#
# bw_row and friends read the screen through capture-pane (with -e for the colours, read by a
# short python3 script). The session is 80 x 25 whatever the outer terminal is.

# UTF-8 whatever the machine's locale (CI may have none): bash counts the characters of the
# box drawing text the tests compare, and python3 and the programs read and write it.
export LC_ALL=C.UTF-8

BW_BIN=${BELLWORT_BIN:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/release}
BW_SOURCE=${BELLWORT_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}

bw_init() {
  set -euo pipefail
  command -v tmux >/dev/null || { echo "FAIL: these tests need tmux" >&2; exit 1; }
  BW_WORK=$(mktemp -d)
  # Named after the test's own temp dir too: a server left by a killed run whose process id
  # came round again must not be taken for this test's.
  BW_SOCKET=bellwort-test-$$-${BW_WORK##*/}
  BW_SESSION=test
  trap bw_cleanup EXIT
}

# Every call goes to the test's own server, in UTF-8 whatever the locale says.
bw_tmux() { tmux -u -L "$BW_SOCKET" "$@"; }

bw_cleanup() {
  bw_tmux kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$BW_SOCKET"
  rm -rf "$BW_WORK"
}

# bw_start DIR COMMAND [NAME=VALUE ...]: COMMAND runs under bash -c in DIR, with the build
# directory first on PATH and the given environment settings. The test's own BELLWORT_BIN and
# BELLWORT_SOURCE are left out: the programs refuse names they do not know.
bw_start() {
  local dir=$1 command=$2
  shift 2
  # The pane stays after its command ends, so a test can still read what it left. The server
  # stays when its last session is killed: a new session started while it was shutting down
  # would fail with "server exited unexpectedly" (bw_cleanup ends it).
  bw_tmux -f /dev/null new-session -d -s "$BW_SESSION" -x 80 -y 25 -c "$dir" \
    env -u BELLWORT_BIN -u BELLWORT_SOURCE PATH="$BW_BIN:$PATH" "$@" bash -c "$command" \; set-option -g remain-on-exit on \; \
    set-option -g exit-empty off
}

bw_kill() { bw_tmux kill-session -t "$BW_SESSION" 2>/dev/null || true; }

bw_keys() { bw_tmux send-keys -t "$BW_SESSION" "$@"; }
bw_type() { bw_tmux send-keys -t "$BW_SESSION" -l "$1"; }
bw_bytes() { bw_tmux send-keys -t "$BW_SESSION" -H "$@"; }

bw_screen() { bw_tmux capture-pane -p -t "$BW_SESSION"; }
bw_screen_sgr() { bw_tmux capture-pane -p -e -t "$BW_SESSION"; }
bw_format() { bw_tmux display-message -p -t "$BW_SESSION" "$1"; }

# bw_text_at ROW COLUMN COUNT: the characters of the cells, blanks included.
bw_text_at() {
  bw_screen | python3 -c '
import sys
row, column, count = (int(a) for a in sys.argv[1:4])
lines = sys.stdin.read().split("\n")
line = (lines[row - 1] if row <= len(lines) else "").ljust(80)
print(line[column - 1:column - 1 + count])
' "$1" "$2" "$3"
}

# Text of row N, all 80 columns.
bw_row() { bw_text_at "$1" 1 80; }

# bw_sgr_at ROW COLUMN COUNT: the SGR colours of the cells as "FG;BG" (30-37/90-97,
# 40-47/100-107, or d for the terminal's default), once when all are the same.
bw_sgr_at() {
  bw_screen_sgr | python3 -c '
import re, sys
row, column, count = (int(a) for a in sys.argv[1:4])
lines = sys.stdin.read().split("\n")
fg, bg = "d", "d"
# capture-pane -e carries the colours from one line into the next.
for line in lines[:row]:
    cells = []
    for part in re.split(r"(\x1b\[[0-9;]*m)", line):
        if not part.startswith("\x1b["):
            cells.extend((fg, bg) for _ in part)
            continue
        codes = [int(c) if c else 0 for c in part[2:-1].split(";")]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                fg, bg = "d", "d"
            elif c == 39:
                fg = "d"
            elif c == 49:
                bg = "d"
            elif 30 <= c <= 37 or 90 <= c <= 97:
                fg = str(c)
            elif 40 <= c <= 47 or 100 <= c <= 107:
                bg = str(c)
            elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                if c == 38:
                    fg = "5:%d" % codes[i + 2]
                else:
                    bg = "5:%d" % codes[i + 2]
                i += 2
            i += 1
# Blanks that capture-pane leaves off the end of a line have the colours in force there.
cells.extend([(fg, bg)] * (80 - len(cells)))
run = ["%s;%s" % cell for cell in cells[column - 1:column - 1 + count]]
print(run[0] if len(set(run)) == 1 else " ".join(run))
' "$1" "$2" "$3"
}

bw_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen:" >&2
  bw_screen >&2 || true
  exit 1
}

# bw_wait_until SECONDS COMMAND [ARGS ...]: polls the command every 0.1 s until it succeeds;
# fails when the time is up.
bw_wait_until() {
  local timeout=$1
  shift
  local deadline=$((SECONDS + timeout))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

bw_screen_has() { bw_screen | grep -qF -- "$1"; }
bw_screen_lacks() { ! bw_screen_has "$1"; }
bw_pane_ended() { [ "$(bw_format '#{pane_dead}')" = 1 ]; }

# bw_wait_text TEXT [SECONDS]: until the screen shows TEXT.
bw_wait_text() { bw_wait_until "${2:-30}" bw_screen_has "$1"; }

# bw_wait_gone TEXT [SECONDS]: until the screen no longer shows TEXT.
bw_wait_gone() { bw_wait_until "${2:-30}" bw_screen_lacks "$1"; }

# bw_expect_at ROW COLUMN TEXT: the cells from there hold exactly TEXT.
bw_expect_at() {
  local got
  got=$(bw_text_at "$1" "$2" "${#3}")
  [ "$got" = "$3" ] || bw_fail "row $1 column $2: expected \"$3\", got \"$got\""
}
