// bellwort --check-keys: the sysop presses keys and sees the bytes the terminal sent and the
// PC key they are read as, so a key that the terminal keeps for itself or sends in a form of
// its own is found in a minute instead of guessed at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codecs/key.h"
#include "platform/codecs/key_decoder.h"

namespace bellwort {

// The bytes as a sysop reads them: "ESC [ 1 ; 5 P", control bytes as "^M" or "0x9b".
std::string DescribeBytes(std::string_view bytes);

// The key by the names the help screens use: "F1", "SHIFT F1", "CTRL F10", "ALT F1", "UP",
// "PAGE DOWN", "ENTER", "ESC", "TAB", "BACKSPACE", "a", or "scan code 30" for other keys.
std::string DescribeKey(Key key);

// What the check knows of where it runs and what it has seen, for its advice.
struct KeyCheckContext {
  bool insideScreen = false;      // GNU screen (STY set, or TERM screen*)
  bool rxvtFunctionKeys = false;  // F1..F4 came as ESC [ 11~ .. 14~ (PuTTY's default, rxvt)
};

// For a key that may be another key as the terminal sent it, the terminal setting to change
// ("" when there is none); notes in context what the bytes tell of the terminal.
std::string KeyAdvice(std::string_view bytes, Key key, KeyCheckContext& context);

// The lines the check shows for the bytes of one read: one per key, each with its own bytes,
// and its advice on a line of its own. decoder has been fed the bytes; shownUpTo counts the
// bytes already shown and moves on.
struct DecodedKeys {
  std::string text;
  std::vector<Key> keys;
};
DecodedKeys DescribeDecodedKeys(std::string_view unshown, KeyDecoder& decoder,
                                std::uint64_t& shownUpTo, KeyCheckContext& context);

// Runs the check on the controlling terminal until ESC is pressed twice in a row (or Ctrl+C)
// and returns the exit status: 0, or 1 when there is no terminal. The terminal is left as it
// was found.
int RunKeyCheck();

}  // namespace bellwort
