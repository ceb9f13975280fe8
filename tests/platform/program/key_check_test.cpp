#include "platform/program/key_check.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bellwort
