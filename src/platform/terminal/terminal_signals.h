// Gives the terminal back whenever a signal ends the program: every signal whose default
// action ends a process (SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, the real-time signals,
// ...) and a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT): the handlers restore the modes
// and the saved termios with async-signal-safe calls only, then let the signal take its
// course. An end from outside clears the screen and leaves the cursor at the top, as the
// monitor's ESC does; a crash leaves the screen it happened on, cursor where it was put. SIGPIPE
// and SIGXFSZ are ignored, so that such a write fails with EPIPE or EFBIG and is reported like any
// failed write. SIGWINCH is turned into a byte on a self-pipe for the terminal's poll(). A stop
// (SIGTSTP) gives the terminal back before the program stops, as an end does; the SIGCONT that
// follows comes through the same pipe, so that the terminal takes raw mode again and draws
// everything. Children still running when a signal ends the program are sent SIGTERM first, so that
// none is left behind.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <vector>

namespace bellwort {

// The signals that end the program after the terminal is given back.
std::vector<int> EndingSignals();
// Installs the handlers for the terminal fd; saved is the termios to put back.
void InstallTerminalSignals(int fd, const termios& saved);
// Puts the previous handlers back.
void RemoveTerminalSignals();
// Whether the terminal is in the program's hands now (not while a child has it).
void SetTerminalTaken(bool taken);
// Where the cursor is left if a crash ends the program (or a stop gives the terminal back).
void SetRestoreCursor(int row, int column);
// Whether the screen is cleared then instead (the too-small notice stands, which the shell's
// prompt would be written over).
void SetRestoreClears(bool clears);
// The read end of the SIGWINCH pipe (-1 before installing); Drain empties it and tells
// whether a resize came.
int ResizeDescriptor();
bool DrainResizes();
// Whether the program was continued after a stop since the last call (and forgets it).
bool TakeContinued();
// A child to send SIGTERM should an ending signal come while it runs, and its end.
void WatchChild(pid_t child);
void ForgetChild(pid_t child);

}  // namespace bellwort
