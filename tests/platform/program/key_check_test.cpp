#include "platform/program/key_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/codecs/key_decoder.h"

namespace bellwort {
namespace {

// What --check-keys shows for the bytes real terminals send, decoded by the monitor's decoder.
TEST(KeyCheck, ShowsTheBytesAndTheKeyTheyAreReadAs) {
  struct Case {
    std::string bytes;
    std::string shown;
    std::string key;
  } cases[] = {
      {"\x1bOP", "ESC O P", "F1"},
      {"\x1b[1;2P", "ESC [ 1 ; 2 P", "SHIFT F1"},
      {"\x1bO2P", "ESC O 2 P", "SHIFT F1"},
      {"\x1b[11^", "ESC [ 1 1 ^", "CTRL F1"},
      {"\x1b[21;5~", "ESC [ 2 1 ; 5 ~", "CTRL F10"},
      {"\x1b[1;3P", "ESC [ 1 ; 3 P", "ALT F1"},
      {"\x1b[[A", "ESC [ [ A", "F1"},
      {"\x1b[6~", "ESC [ 6 ~", "PAGE DOWN"},
      {"\x1b[H", "ESC [ H", "HOME"},
      {"\r", "^M", "ENTER"},
      {"\t", "^I", "TAB"},
      {"a", "a", "a (character 97)"},
      {" ", "SPACE", "SPACE"},
      {"\xc3\xa9", "0xc3 0xa9", "\x82 (character 130)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(DescribeBytes(c.bytes), c.shown);
    KeyDecoder decoder;
    decoder.feed(c.bytes);
    decoder.endOfInput();
    const std::optional<Key> key = decoder.next();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(DescribeKey(*key), c.key);
  }
  EXPECT_EQ(DescribeKey(keys::Escape), "ESC");
  EXPECT_EQ(DescribeKey(Key::Extended(30)), "scan code 30");
  EXPECT_EQ(DescribeKey(keys::Backspace), "BACKSPACE");
}

std::string Shown(const std::vector<std::string>& reads, KeyCheckContext context = {}) {
  KeyDecoder decoder;
  std::string unshown;
  std::uint64_t shownUpTo = 0;
  std::string out;
  for (const std::string& read : reads) {
    unshown += read;
    decoder.feed(read);
    const std::uint64_t before = shownUpTo;
    out += DescribeDecodedKeys(unshown, decoder, shownUpTo, context).text;
    unshown.erase(0, static_cast<std::size_t>(shownUpTo - before));
  }
  decoder.endOfInput();
  out += DescribeDecodedKeys(unshown, decoder, shownUpTo, context).text;
  return out;
}

// Keys that come in one read (a paste, a terminal sending two at once, a slow link) each show
// their own bytes, and bytes that make no key are named too.
TEST(KeyCheck, EachKeyOfOneReadShowsItsOwnBytes) {
  EXPECT_EQ(
      Shown({"\x1bOP\x1b[15;5~x"}),
      "  ESC O P  ->  F1\r\n  ESC [ 1 5 ; 5 ~  ->  CTRL F5\r\n  x  ->  x (character 120)\r\n");
  EXPECT_EQ(Shown({"\x1b[1", "5~\r"}), "  ESC [ 1 5 ~  ->  F5\r\n  ^M  ->  ENTER\r\n");
  EXPECT_EQ(Shown({"\x1b"}), "  ESC  ->  ESC\r\n");
}

// A key that may have been another as the terminal sent it: the setting that tells them apart.
TEST(KeyCheck, AKeyThatMayBeAnotherNamesTheTerminalSettingToChange) {
  const auto putty = [](int key) {
    return "      (if you pressed CTRL F" + std::to_string(key) +
           ": PuTTY sends CTRL F1..F10 as F1..F10; set\r\n      Terminal > Keyboard > Function "
           "keys and keypad to \"Xterm 216+\" (PuTTY\r\n      0.77 and later))\r\n";
  };
  // PuTTY's default keys: F1 as ESC [ 11 ~; from then on F5..F10 may be CTRL ones too.
  EXPECT_EQ(Shown({"\x1b[11~", "\x1b[17~", "\x1b[17;5~"}),
            "  ESC [ 1 1 ~  ->  F1\r\n" + putty(1) + "  ESC [ 1 7 ~  ->  F6\r\n" + putty(6) +
                "  ESC [ 1 7 ; 5 ~  ->  CTRL F6\r\n");
  // xterm's keys tell CTRL apart: no advice.
  EXPECT_EQ(Shown({"\x1bOP", "\x1b[17~"}), "  ESC O P  ->  F1\r\n  ESC [ 1 7 ~  ->  F6\r\n");

  const std::string screen =
      "      (if you pressed ESC and then the key: GNU screen joins them into ALT and\r\n"
      "      the key when they come within 300 ms; put \"maptimeout 5\" in ~/.screenrc)\r\n";
  KeyCheckContext inScreen;
  inScreen.insideScreen = true;
  EXPECT_EQ(Shown({"\x1bx"}, inScreen), "  ESC x  ->  scan code 45\r\n" + screen);
  EXPECT_EQ(Shown({"\x1bx"}), "  ESC x  ->  scan code 45\r\n");
  EXPECT_EQ(Shown({"\x1b[1;3P", "\x1b"}, inScreen),
            "  ESC [ 1 ; 3 P  ->  ALT F1\r\n  ESC  ->  ESC\r\n");
}

// A wrong BELLWORT_ESC_MS ends the check with its message, as it ends every program.
TEST(KeyCheck, ABadEscWaitIsRefusedWithItsMessage) {
  ::setenv("BELLWORT_ESC_MS", "soon", 1);
  testing::internal::CaptureStderr();
  const int status = [] {
    try {
      return RunKeyCheck();
    } catch (...) {
      return -1;
    }
  }();
  const std::string told = testing::internal::GetCapturedStderr();
  ::unsetenv("BELLWORT_ESC_MS");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(told,
            "bellwort: BELLWORT_ESC_MS=soon is not a number of milliseconds from 0 to 10000\n");
}

}  // namespace
}  // namespace bellwort
