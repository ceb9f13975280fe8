// bellwort --check-keys: the sysop presses keys and sees the bytes the terminal sent and the
// PC key they are read as, so a key that the terminal keeps for itself or sends in a form of
// its own is found in a minute instead of guessed at.
#pragma once

#include <string>
#include <string_view>

#include "platform/codecs/key.h"

namespace bellwort {

// The bytes as a sysop reads them: "ESC [ 1 ; 5 P", control bytes as "^M" or "0x9b".
std::string DescribeBytes(std::string_view bytes);

// The key by the names the help screens use: "F1", "SHIFT F1", "CTRL F10", "ALT F1", "UP",
// "PAGE DOWN", "ENTER", "ESC", "TAB", "BACKSPACE", "a", or "scan code 30" for other keys.
std::string DescribeKey(Key key);

// Runs the check on the controlling terminal until ESC is pressed twice in a row (or Ctrl+C)
// and returns the exit status: 0, or 1 when there is no terminal. The terminal is left as it
// was found.
int RunKeyCheck();

}  // namespace bellwort
