// Text on standard error never acts on the terminal: a bad setting is echoed escaped.
#include "platform/codecs/escaped_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/devices/linux_devices.h"
#include "platform/terminal/linux_terminal.h"

namespace bellwort {
namespace {

TEST(EscapedText, EveryByteButPrintableAsciiIsWrittenAsHex) {
  EXPECT_EQ(EscapedText("plain C:\\PCB 1-9 ~"), "plain C:\\PCB 1-9 ~");
  EXPECT_EQ(EscapedText("\x1b]0;title\a\x1b[2J"), "\\x1b]0;title\\x07\\x1b[2J");
  EXPECT_EQ(EscapedText(std::string("a\0b\x7f\x9b\xff", 6)), "a\\x00b\\x7f\\x9b\\xff");
  EXPECT_EQ(EscapedText("one\ntwo"), "one\\x0atwo");
  EXPECT_EQ(EscapedText("one\ntwo\r", true), "one\ntwo\\x0d");
}

// UTF-8 meant as such (glyphs, names shown as glyphs) keeps its printable characters; every
// other byte, the C1 controls and broken sequences among them, is escaped.
TEST(EscapedText, Utf8TextKeepsOnlyItsPrintableCharacters) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"C:\\\xc3\x9c\xc3\x9f.CAL \xe2\x96\x91\xf0\x9f\x98\x80",
       "C:\\\xc3\x9c\xc3\x9f.CAL \xe2\x96\x91\xf0\x9f\x98\x80"},
      {"\x1b]0;PWN\x07", "\\x1b]0;PWN\\x07"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b"
       "2J"},  // U+009B, the C1 CSI
      {"\x9b"
       "2J",
       "\\x9b"
       "2J"},                               // a bare 8-bit CSI
      {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong slash
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xe2\x96", "\\xe2\\x96"},           // cut short
      {"\xc2\xa0|\x7f", "\xc2\xa0|\\x7f"},
      {"one\ntwo", "one\\x0atwo"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapedUtf8Text(c.text), c.shown) << c.shown;
  EXPECT_EQ(EscapedUtf8Text("one\ntwo\r", true), "one\ntwo\\x0d");
}

class NoTerminal : public TerminalControl {
 public:
  void writeControl(std::string_view) override {}
  int ttyDescriptor() const override { return -1; }
};

TEST(EscapedText, ABadSettingIsEchoedEscaped) {
  const std::string hostile = "\x1b]0;owned\a\x1b[2J";
  const std::string shown = "\\x1b]0;owned\\x07\\x1b[2J";
  NoTerminal terminal;
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"BELLWORT_SOUND", [&] { MakeSpeaker(ReadSoundSetting(hostile), terminal); }},
      {"BELLWORT_PRINTER", [&] { MakePrinter(ReadPrinterSetting(hostile)); }},
      {"BELLWORT_ESC_MS", [&] { EscWaitMilliseconds(hostile.c_str()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.make();
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& refused) {
      const std::string message = refused.what();
      EXPECT_EQ(message.rfind(std::string(c.name) + "=" + shown + " is not ", 0), 0u) << message;
      EXPECT_EQ(message.find('\x1b'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace bellwort
